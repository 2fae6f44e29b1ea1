// The command-line options that gauss4 and its subcommands generate and
// check share, on CLI11: each Add function adds one option to a command, and
// what it read is taken after the parse.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/decimal_separator.h"
#include "core/names.h"

namespace gauss::batch {

// The names of table, in its order, for CLI::IsMember. Allocates them.
template <typename TValue, std::size_t N>
std::vector<std::string> Names(const TName<TValue> (&table)[N]) {
  std::vector<std::string> names;
  for (const TName<TValue>& name : table)
    names.emplace_back(name.Text);
  return names;
}

// An option that takes one of table's names into value, whose value before
// the parse is the default the help shows ("--variant TEXT:{kivo-pro,
// ternova}=kivo-pro"); value must outlive the parse.
template <typename TValue, std::size_t N>
CLI::Option* AddNamedOption(CLI::App& command, const std::string& name, TValue& value,
                            const TName<TValue> (&table)[N], const std::string& help) {
  return command
      .add_option_function<std::string>(
          name, [&value, &table](const std::string& text) { value = *ValueNamed(table, text); },
          help)
      ->check(CLI::IsMember(Names(table)))
      ->default_str(std::string(NameOf(table, value)));
}

// --separator CHAR as given, for TakeSeparator after the parse.
struct TSeparatorOption {
  std::string Text;
  CLI::Option* Option = nullptr;
};

// Adds --separator: exactly one character, and none that RefusedSeparator
// refuses without a delimiter (a digit, e, E, a sign, white space, a control
// character), which the parse refuses with the reason. The help names the
// delimiter too when withDelimiter, for a command that checks it after the
// parse.
void AddSeparatorOption(CLI::App& command, TSeparatorOption& separator, bool withDelimiter);

// RefusedSeparator's reason in the user's language, for a message; empty
// when separator can be used. Throws only std::bad_alloc.
std::string RefusedSeparatorText(const TDecimalSeparator& separator, std::optional<char> delimiter);

// The separator given, or else the locale's; when the locale the environment
// names is not installed, one warning to err ("<program>: warning: the
// locale ...") says which separator is used instead, since "10,5" would
// otherwise be rejected with no hint why. Throws only std::bad_alloc and
// what err throws.
TDecimalSeparator TakeSeparator(const TSeparatorOption& separator, std::string_view program,
                                std::ostream& err);

}  // namespace gauss::batch

/*
 * Checks the text of --separator while the command line is parsed and settles afterwards which
 * separator applies. The validator and TakeSeparator read the same stored text, so a
 * TSeparatorOption has to go through AddSeparatorOption and the parse before it is taken. Without
 * the option the locale decides, with a warning if that locale could not be loaded.
 */
#include "cli/options.h"

#include "batch/visible_text.h"
#include "core/messages.h"

namespace gauss::batch {

void AddSeparatorOption(CLI::App& command, TSeparatorOption& separator, bool withDelimiter) {
  const std::string help =
      withDelimiter ? Tr("decimal separator, exactly one character (default: the locale's); not a "
                         "digit, e, E, a sign, white space, a control or invisible character or "
                         "the delimiter")
                    : Tr("decimal separator, exactly one character (default: the locale's); not a "
                         "digit, e, E, a sign, white space or a control or invisible character");
  separator.Option = command.add_option("--separator", separator.Text, help)
                         ->check(CLI::Validator(
                             [](const std::string& text) {
                               // CLI11 takes an empty string from a validator as acceptance and
                               // other text as the error. No delimiter is passed here, so a clash
                               // with one is left to a later RefusedSeparatorText call.
                               const auto given = TDecimalSeparator::FromUtf8(text);
                               if (!given) return std::string(Tr("must be exactly one character"));
                               return RefusedSeparatorText(*given, std::nullopt);
                             },
                             ""))
                         ->type_name("CHAR");
}

TDecimalSeparator TakeSeparator(const TSeparatorOption& separator, std::string_view program,
                                std::ostream& err) {
  // The dereference relies on the validator: a parse that counted the option has already found
  // exactly one character in its text.
  if (separator.Option->count() > 0) return *TDecimalSeparator::FromUtf8(separator.Text);
  const TNumericLocale locale = ReadNumericLocale();
  if (!locale.Loaded) {
    err << program << ": "
        << Filled(Tr("warning: the locale \"%1\" (%2) is not installed; the decimal separator is "
                     "\"%3\" (give another with --separator)"),
                  {VisibleText(locale.Name), locale.Variable, locale.Separator.Utf8()})
        << '\n';
  }
  return locale.Separator;
}

std::string RefusedSeparatorText(const TDecimalSeparator& separator,
                                 std::optional<char> delimiter) {
  const std::string refused = RefusedSeparator(separator, delimiter);
  if (refused.empty()) return refused;
  // The one reason that names the delimiter; the others are the texts as
  // RefusedSeparator gives them.
  if (delimiter && separator.Utf8() == std::string_view(&*delimiter, 1)) {
    // With separator "," and delimiter ',' the message reads "the CSV delimiter ',' cannot also be
    // the decimal separator"; the character is filled in after translation, so one catalogue text
    // serves every delimiter.
    return Filled(Tr("the CSV delimiter '%1' cannot also be the decimal separator"),
                  {separator.Utf8()});
  }
  return Tr(refused.c_str());
}

}  // namespace gauss::batch

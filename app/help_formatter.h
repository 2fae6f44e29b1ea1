// The option list of gauss4's --help as a reader wants it: each option with
// its value's name (no validator's set of values, no "Excludes:"), its text
// wrapped at 79 columns and aligned after the names. Its own words (the
// headings, the names of values and of positional arguments) are in the
// user's language, as the texts the commands give it are.
#pragma once

#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "core/messages.h"

namespace gauss::app {

class THelpFormatter : public CLI::Formatter {
 public:
  THelpFormatter() {
    column_width(30);
    // CLI11's headings, then the names of the values and of the positional
    // arguments the commands give.
    for (const char* word :
         {Msgid("Usage"), Msgid("OPTIONS"), Msgid("SUBCOMMAND"), Msgid("Positionals"),
          Msgid("REQUIRED"), Msgid("TEXT"), Msgid("INT"), Msgid("FILE"), Msgid("DIR"),
          Msgid("NAME"), Msgid("CHAR"), Msgid("LIST"), Msgid("FORMAT"), Msgid("WORK")}) {
      label(word, Tr(word));
    }
  }

  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    return positional ? get_label(option->get_name(true, false)) : option->get_name(false, true);
  }

  std::string make_option_opts(const CLI::Option* option) const override {
    if (!option->get_option_text().empty()) return " " + option->get_option_text();
    if (option->get_type_size() == 0) return "";
    std::string text;
    // The value's name without what its validators append (":{a,b}").
    std::string type = option->get_type_name();
    type = type.substr(0, type.find(':'));
    if (!type.empty()) text += " " + get_label(type);
    if (!option->get_default_str().empty()) text += " (" + option->get_default_str() + ")";
    if (option->get_expected_max() == CLI::detail::expected_max_vector_size) text += " ...";
    return text;
  }

  std::string make_option(const CLI::Option* option, bool positional) const override {
    return Wrapped("  " + make_option_name(option, positional) + make_option_opts(option),
                   make_option_desc(option), get_column_width());
  }

  std::string make_subcommand(const CLI::App* command) const override {
    return Wrapped("  " + command->get_display_name(), command->get_description(),
                   get_column_width());
  }

  // The command's description at the top, wrapped at 79 columns too.
  std::string make_description(const CLI::App* command) const override {
    const std::string& description = command->get_description();
    return description.empty() ? std::string() : Wrapped("", description, 0);
  }

 private:
  // head, then description's words from the column indent on, wrapped at 79
  // columns; head on a line of its own when it reaches that column. A word
  // of one letter ("a", and the Czech prepositions "v", "s", "k") goes to
  // the next line with the word after it, never at a line's end.
  static std::string Wrapped(std::string head, const std::string& description, std::size_t indent) {
    std::string out;
    if (!head.empty() && Columns(head) + 1 > indent) {
      out = head + "\n";
      head.clear();
    }
    // The words of the description, wrapped at 79 columns after the indent.
    std::string line = head;
    line.append(indent - Columns(head), ' ');
    bool empty = true;
    std::size_t from = 0;
    while (from < description.size()) {
      std::size_t end = description.find(' ', from);
      if (end == std::string::npos) end = description.size();
      // A word of one letter with the word after it.
      if (Columns(std::string_view(description).substr(from, end - from)) == 1 &&
          end < description.size()) {
        end = description.find(' ', end + 1);
        if (end == std::string::npos) end = description.size();
      }
      const std::string_view word(description.data() + from, end - from);
      if (!empty && Columns(line) + 1 + Columns(word) > 79) {
        out += line + "\n";
        line.assign(indent, ' ');
        empty = true;
      }
      if (!empty) line += ' ';
      line += word;
      empty = false;
      from = end + 1;
    }
    return out + line + "\n";
  }

  // Terminal columns of UTF-8 text: one per character.
  static std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    return columns;
  }
};

}  // namespace gauss::app

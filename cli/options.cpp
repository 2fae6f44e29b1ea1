#include "cli/options.h"

#include "batch/visible_text.h"

namespace gauss::batch {

void AddSeparatorOption(CLI::App& command, TSeparatorOption& separator, bool withDelimiter) {
  const std::string help =
      withDelimiter ? "decimal separator, exactly one character (default: the locale's); not a "
                      "digit, e, E, a sign, white space, a control or invisible character or the "
                      "delimiter"
                    : "decimal separator, exactly one character (default: the locale's); not a "
                      "digit, e, E, a sign, white space or a control or invisible character";
  separator.Option = command.add_option("--separator", separator.Text, help)
                         ->check(CLI::Validator(
                             [](const std::string& text) {
                               const auto given = TDecimalSeparator::FromUtf8(text);
                               if (!given) return std::string("must be exactly one character");
                               return RefusedSeparator(*given, std::nullopt);
                             },
                             ""))
                         ->type_name("CHAR");
}

TDecimalSeparator TakeSeparator(const TSeparatorOption& separator, std::string_view program,
                                std::ostream& err) {
  if (separator.Option->count() > 0) return *TDecimalSeparator::FromUtf8(separator.Text);
  const TNumericLocale locale = ReadNumericLocale();
  if (!locale.Loaded) {
    err << program << ": warning: the locale \"" << VisibleText(locale.Name) << "\" ("
        << locale.Variable << ") is not installed; the decimal separator is \""
        << locale.Separator.Utf8() << "\" (give another with --separator)\n";
  }
  return locale.Separator;
}

}  // namespace gauss::batch

// The study protocol as one self-contained HTML page for all systems of a
// run: the system as typed, every step of the elimination with its pivot
// marked, the back substitution, the window's results and the exact ones
// beside them. No script, nothing fetched, the style inline; printed on A4, a
// system is kept on one page where it fits. Every text from the input is
// escaped, so a cell holding markup shows as typed and runs nothing.
//
// Each function appends to out, allocates only where out has to grow and
// throws nothing but std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

#include "core/decimal_separator.h"
#include "core/solver_variant.h"
#include "study/protocol_report.h"

namespace gauss::batch {

// Each appends its part of the page to out.
// The head of the page and its title block.
void AppendHtmlBegin(std::string& out, TSolverVariant variant, const TDecimalSeparator& separator);

// One system's section; report comes from RunStudy with every protocol
// option set. input and line name the system's first line, as "marks.tsv"
// and 5.
void AppendHtmlSystem(std::string& out, const TStudyReport& report, std::string_view input,
                      long line);

// The end of the page; failure, when not empty, is why the input could not be
// read to its end, shown after the last system.
void AppendHtmlEnd(std::string& out, std::string_view failure);

// The whole page: every system run with every part of the protocol; its
// head names the run's separator.
class THtmlProtocolWriter : public TReportWriter {
 public:
  THtmlProtocolWriter(TSolverVariant variant, const TDecimalSeparator& separator)
      : variant_(variant), separator_(separator) {}
  void AppendBegin(std::string& out) const override;
  bool AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                    std::string_view input, long line,
                    const TDecimalSeparator& separator) const override;
  void AppendEnd(std::string& out, std::string_view failure) const override;

 private:
  TSolverVariant variant_;
  TDecimalSeparator separator_;
};

}  // namespace gauss::batch

/*
 * Builds a separate string through AppendVisibleHtml, reserving the input's length first.
 */
#include "batch/html_page.h"

#include "batch/visible_text.h"

namespace gauss::batch {

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendVisibleHtml(escaped, text);
  return escaped;
}

}  // namespace gauss::batch

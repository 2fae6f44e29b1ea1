// What the fuzz targets ask of every text the batch tool writes for people:
// an HTML page made of its own elements only, and a report that nothing in
// it can steer a terminal or reorder a line.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"

namespace gauss::fuzz {

// The character at text[i] of well-formed UTF-8, and its length.
inline char32_t DecodeAt(std::string_view text, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k)
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return c;
}

// Why text could steer a terminal or hide what it shows: not UTF-8, a control
// character other than the line end (and TAB where tabs is true), or an
// invisible control (core/utf8.h) left raw. Empty when it cannot.
inline std::string ShownTextFault(std::string_view text, bool tabs = false) {
  if (const auto bad = FindInvalidUtf8(text)) return "not UTF-8 at " + std::to_string(*bad);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const char32_t c = DecodeAt(text, i, length);
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if ((control && c != '\n' && !(tabs && c == '\t')) || IsInvisibleControl(c))
      return "the character U+" + std::to_string(static_cast<unsigned long>(c)) + " raw at " +
             std::to_string(i);
    i += length;
  }
  return "";
}

// Why page is not a page as the writers make it; empty when it is. A page is
// "<!DOCTYPE html>" and then only the elements below, each closed in order
// (meta, col and wbr alone are empty), with only the attributes below, each
// value quoted and free of '<', '>' and '"'; a security policy under which
// nothing is fetched and no script runs comes before its title; its text
// (outside the one style element) has no '<' and no '&' but the five
// references the escaping writes; and it passes ShownTextFault.
inline std::string PageFault(std::string_view page) {
  static constexpr std::array<std::string_view, 27> kElements = {
      "html", "head", "meta", "title",   "style", "body",  "h1",    "h2",       "h3",
      "p",    "span", "div",  "section", "table", "thead", "tbody", "colgroup", "col",
      "tr",   "th",   "td",   "ul",      "li",    "i",     "sub",   "strong",   "wbr"};
  static constexpr std::array<std::string_view, 11> kAttributes = {
      "lang", "charset", "http-equiv", "content", "name", "class",
      "id",   "rowspan", "colspan",    "span",    "style"};
  static constexpr std::array<std::string_view, 5> kReferences = {"&amp;", "&lt;", "&gt;", "&quot;",
                                                                  "&#39;"};
  const auto known = [](const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  if (std::string fault = ShownTextFault(page); !fault.empty()) return fault;
  constexpr std::string_view kDoctype = "<!DOCTYPE html>\n";
  if (!page.starts_with(kDoctype)) return "no doctype";
  // Nothing fetched, no script, only the page's inline style, stated in the
  // head before anything from the input.
  constexpr std::string_view kPolicy =
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline';";
  const std::size_t policy = page.find(kPolicy);
  if (policy == std::string_view::npos || policy > page.find("<title>"))
    return "no security policy before the title";
  std::vector<std::string_view> open;
  std::size_t i = kDoctype.size();
  const auto at = [&](std::size_t k) { return " at " + std::to_string(k); };
  while (i < page.size()) {
    const char c = page[i];
    if (c == '&') {
      const bool reference =
          std::any_of(kReferences.begin(), kReferences.end(),
                      [&](std::string_view r) { return page.substr(i).starts_with(r); });
      if (!reference) return "a bare '&'" + at(i);
      i = page.find(';', i) + 1;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    const bool closing = i + 1 < page.size() && page[i + 1] == '/';
    std::size_t p = i + (closing ? 2 : 1);
    const std::size_t nameStart = p;
    while (p < page.size() &&
           ((page[p] >= 'a' && page[p] <= 'z') || (page[p] >= '0' && page[p] <= '9')))
      ++p;
    const std::string_view name = page.substr(nameStart, p - nameStart);
    if (!known(kElements, name)) return "an element <" + std::string(name) + ">" + at(i);
    if (closing) {
      if (p >= page.size() || page[p] != '>') return "a broken closing tag" + at(i);
      if (open.empty() || open.back() != name)
        return "</" + std::string(name) + "> out of order" + at(i);
      open.pop_back();
      i = p + 1;
      continue;
    }
    while (p < page.size() && page[p] == ' ') {
      ++p;
      const std::size_t attributeStart = p;
      while (p < page.size() && ((page[p] >= 'a' && page[p] <= 'z') || page[p] == '-'))
        ++p;
      const std::string_view attribute = page.substr(attributeStart, p - attributeStart);
      if (!known(kAttributes, attribute)) return "an attribute " + std::string(attribute) + at(p);
      if (page.substr(p, 2) != "=\"") return "an unquoted attribute" + at(p);
      const std::size_t end = page.find('"', p + 2);
      if (end == std::string_view::npos) return "an attribute not closed" + at(p);
      const std::string_view value = page.substr(p + 2, end - p - 2);
      if (value.find_first_of("<>") != std::string_view::npos)
        return "markup in an attribute" + at(p);
      p = end + 1;
    }
    if (p >= page.size() || page[p] != '>') return "a broken tag" + at(i);
    i = p + 1;
    if (name == "meta" || name == "col" || name == "wbr") continue;
    if (name == "style") {
      const std::size_t end = page.find("</style>", i);
      if (end == std::string_view::npos) return "a style not closed";
      if (page.substr(i, end - i).find('<') != std::string_view::npos) return "markup in the style";
      i = end + 8;
      continue;
    }
    open.push_back(name);
  }
  if (!open.empty()) return "<" + std::string(open.back()) + "> not closed";
  if (!page.ends_with("</html>\n")) return "no end of the page";
  return "";
}

}  // namespace gauss::fuzz

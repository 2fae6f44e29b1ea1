// Names of an enumeration's values, as a command line or a file writes them:
// one table per enumeration, read both ways.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace gauss {

template <typename TValue>
struct TName {
  std::string_view Text;
  TValue Value;
};

// The name of value in table; "" when the table has none. Neither throws nor
// allocates.
template <typename TValue, std::size_t N>
constexpr std::string_view NameOf(const TName<TValue> (&table)[N], TValue value) noexcept {
  for (const TName<TValue>& name : table)
    if (name.Value == value) return name.Text;
  return {};
}

// The value named text in table; nothing when the table has no such name.
// Neither throws nor allocates.
template <typename TValue, std::size_t N>
constexpr std::optional<TValue> ValueNamed(const TName<TValue> (&table)[N],
                                           std::string_view text) noexcept {
  for (const TName<TValue>& name : table)
    if (name.Text == text) return name.Value;
  return std::nullopt;
}

}  // namespace gauss

// What Emscripten 3.1.6's C++ library (libc++ 13) lacks of C++20 and the
// sources use, given to every file of the web build (cmake/web.cmake): the
// type-punning std::bit_cast; std::to_chars of a double with a precision,
// which the standard defines as printf's conversion in the C locale (the C
// library's printf converts exactly, so the digits are the same);
// std::from_chars of a double, strtod's exact conversion of the longest text
// the general format allows (no blanks, no "+", no hexadecimal); and
// std::jthread, a thread joined when it is destroyed (gauss4 for Node has no
// threads to start, but its driver is compiled with them).
#pragma once

#include <version>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace std {

#ifndef __cpp_lib_bit_cast
template <typename TTo, typename TFrom>
requires(sizeof(TTo) == sizeof(TFrom) && is_trivially_copyable_v<TTo> &&
         is_trivially_copyable_v<TFrom>) constexpr TTo bit_cast(const TFrom& from) noexcept {
  return __builtin_bit_cast(TTo, from);
}
#endif

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* pattern = format == chars_format::scientific ? "%.*e"
                        : format == chars_format::fixed    ? "%.*f"
                                                           : "%.*g";
  const long room = last - first;
  const int written =
      std::snprintf(first, static_cast<std::size_t>(room), pattern, precision, value);
  if (written < 0 || written >= room) return {last, errc::value_too_large};
  return {first + written, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const auto digits = [last](const char* p) {
    while (p != last && *p >= '0' && *p <= '9')
      ++p;
    return p;
  };
  const auto word = [last](const char* p, const char* w) {
    const std::size_t n = std::strlen(w);
    if (static_cast<std::size_t>(last - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    return true;
  };
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  if (word(p, "infinity")) {
    end = p + 8;
  } else if (word(p, "inf") || word(p, "nan")) {
    end = p + 3;
  } else {
    const char* integer = digits(p);
    const char* fraction = integer;
    if (fraction != last && *fraction == '.') fraction = digits(fraction + 1);
    if (integer == p && fraction <= integer + 1) return {first, errc::invalid_argument};
    end = fraction;
    if (end != last && (*end == 'e' || *end == 'E')) {
      const char* exponent = end + 1;
      if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
      const char* exponentEnd = digits(exponent);
      if (exponentEnd != exponent) end = exponentEnd;
    }
  }
  const string text(first, end);
  errno = 0;
  const double parsed = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
    return {end, errc::result_out_of_range};
  value = parsed;
  return {end, errc{}};
}

#ifndef __cpp_lib_jthread
class jthread {
 public:
  template <typename TFunction, typename... TArguments>
  explicit jthread(TFunction&& function, TArguments&&... arguments)
      : thread_(std::forward<TFunction>(function), std::forward<TArguments>(arguments)...) {}
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&& other) noexcept {
    if (thread_.joinable()) thread_.join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~jthread() {
    if (thread_.joinable()) thread_.join();
  }
  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }

 private:
  thread thread_;
};
#endif

}  // namespace std

#endif

// What Emscripten 3.1.6's C++ library (libc++ 13) lacks of C++20 and the
// sources use, given to every file of the web build (cmake/web.cmake): the
// type-punning std::bit_cast; std::to_chars of a double with a precision,
// which the standard defines as printf's conversion in the C locale (the C
// library's printf converts exactly, so the digits are the same); and
// std::jthread, a thread joined when it is destroyed (gauss4 for Node has no
// threads to start, but its driver is compiled with them).
#pragma once

#include <version>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <charconv>
#include <cstdio>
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

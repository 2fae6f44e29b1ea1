#include "app/startup_memory.h"

#include <exception>
#include <unistd.h>

namespace gauss::app {

namespace {

// Before main nothing of gauss4 can fail but an allocation: the message and
// the status of an out-of-memory run, written without allocating.
[[noreturn]] void OutOfMemoryBeforeMain() noexcept {
  static constexpr char kText[] = "gauss4: out of memory\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  ::_exit(4);
}

struct TStartupMemoryGuard {
  TStartupMemoryGuard() noexcept : Previous(std::set_terminate(OutOfMemoryBeforeMain)) {}
  std::terminate_handler Previous;
};

// The first of the program's static objects (the lowest priority that is not
// reserved for the implementation).
__attribute__((init_priority(101))) TStartupMemoryGuard guard;

}  // namespace

void EndStartupMemoryGuard() noexcept {
  std::set_terminate(guard.Previous);
}

}  // namespace gauss::app

// gauss4's start before main: the C++ libraries' own static objects (the
// command-line library's validators among them) allocate before any of
// gauss4's code runs, and where that allocation fails the runtime ends the
// program with std::terminate (an abort, status 134). The guard here turns
// that into what every later lack of memory is: "gauss4: out of memory" and
// status 4. It is set before every other static object of the program and
// taken back as main begins, so that a terminate of any other cause keeps the
// runtime's own handler.
#pragma once

namespace gauss::app {

// Restores the terminate handler that was in place before the guard.
void EndStartupMemoryGuard() noexcept;

}  // namespace gauss::app

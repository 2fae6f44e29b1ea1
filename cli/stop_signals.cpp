#include "cli/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace gauss::batch {

namespace {

// The state a signal handler may touch: set once, read by the run.
volatile std::sig_atomic_t received = 0;
int wakeRead = -1, wakeWrite = -1;

extern "C" void NoteStopSignal(int signal) {
  const int saved = errno;
  if (received == 0) received = signal;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
  errno = saved;
}

}  // namespace

bool CatchStopSignals() noexcept {
  if (wakeRead >= 0) return true;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read that waits returns with EINTR, and the reader
  // looks at the wake descriptor again.
  action.sa_flags = SA_RESETHAND;
  return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

int StopSignal() noexcept {
  return received;
}

int StopWakeFd() noexcept {
  return wakeRead;
}

}  // namespace gauss::batch

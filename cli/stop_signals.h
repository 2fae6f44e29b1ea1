// SIGINT and SIGTERM as a request to stop: gauss4 then ends on a whole
// record, with everything it read solved and written, instead of being cut
// off in the middle of a line.
#pragma once

namespace gauss::batch {

// Installs the handlers of SIGINT and SIGTERM for the process, once (its
// state is the process's, as a signal's disposition is). The first of them
// is noted and wakes StopWakeFd; the handler then goes back to the default,
// so that a second one ends the process at once. Returns false when the
// handlers or their pipe could not be set up (the signals then end the
// process as before).
bool CatchStopSignals() noexcept;

// The signal that asked to stop, SIGINT or SIGTERM; 0 while none has.
// Neither fails nor allocates.
int StopSignal() noexcept;

// A descriptor that becomes readable once a stop signal has come, for a
// reader waiting in poll(2); -1 before CatchStopSignals.
int StopWakeFd() noexcept;

}  // namespace gauss::batch

// stop_signals.h - SIGINT, SIGTERM and SIGHUP during a run: the program
// stops, and the capture is finished all the same.
//
//   StopSignals::catch_them();     // before the program starts
//   StopSignals::program_ended();  // it returned on its own: a signal now cuts the finish short
//   StopSignals::cutting();        // the signal that cut the finish short, or nullptr
//
// The first signal asks the program to stop (Machine::request_stop). Another
// within grace_seconds of the first is the same request again, and is let
// be: GNU timeout sends its SIGTERM twice, to the process and to its group,
// and a person presses Ctrl-C twice. One later than that cuts the finish
// short: the printed pages not yet written are left out, and the index says
// so. After the program ended on its own, the first signal cuts the finish
// short at once. They stay caught until the process exits: one that comes
// after the index is written finds nothing left to stop, and the run ends
// with the status its index gives. Only SIGKILL ends the process without an
// index.
#pragma once

namespace pc::StopSignals {

constexpr double grace_seconds = 2.0;

void catch_them();
// The program returned on its own (not stopped by a signal).
void program_ended();

// The first signal's number, 0 while none came.
int first();
// The name of the signal that cut the finish short ("SIGTERM"), or nullptr.
const char* cutting();
// "SIGINT", "SIGTERM", "SIGHUP" for those, nullptr for any other.
const char* name(int signal_number);

}  // namespace pc::StopSignals

#pragma once

namespace host {

// SIGTERM (the desktop session ending, a service manager stopping the program), SIGHUP (its terminal going) and
// SIGINT (Ctrl+C) end the main loop as the program's own quit does, so everything goes down in its order. A
// second such signal, once the first has been taken, ends the process at once. Call once, with the application
// made.
void quitOnTerminationSignals();

}  // namespace host

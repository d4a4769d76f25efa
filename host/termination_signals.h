#pragma once

namespace host {

// The program quits once. The first request (the main window closed, SIGTERM as the desktop session ends, SIGHUP as
// its terminal goes, SIGINT as Ctrl+C, QCoreApplication::quit) ends the main loop, and everything goes down in its
// order; once quitting has begun, any further request or signal changes nothing, so that the closing writes, which
// run in loops of their own after the main loop, end by their own bounded waits (a session's end sends SIGTERM and
// SIGHUP one after the other, a logout closes the window and then sends SIGTERM). Call once, with the application
// made.
void quitOnTerminationSignals();

// Quits the application, unless it has begun to quit already (or its display's end was taken).
void requestQuit();

// Whether quitting has begun. Any thread.
bool quitting();

}  // namespace host

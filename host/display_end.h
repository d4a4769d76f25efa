#pragma once

namespace host {

// The display going away (the X server ended, as a desktop session's end ends it) is one more way of ending, taken
// once, by whichever thread meets it first: Xlib's I/O error (often on the scene graph's render thread, inside GLX)
// or the xcb plugin's "The X11 connection broke" on the main thread, before either can call exit(1) while the
// other thread tears the program down. A thread other than the main thread tells the main thread and parks, never
// to touch Qt or Xlib again. The main thread runs no event loop from then on (each would meet the broken
// connection again): it lets the closing writes still under way finish by delivering queued calls only, within
// their bounds, and ends the process with _exit: no static teardown touches the dead display or races the parked
// thread. The status is 0 when quitting had begun, else 1. Should the main thread never take over (it waits for
// the parked render thread), or never finish, the process ends all the same after a bounded wait.
// Call once, on the main thread, with the application made.
void endWithTheDisplay();

// Whether the display's end has been taken.
bool displayEnded();

// The main loop and the closing writes after it are over: an end from here on has nothing left to deliver.
void closingWritesDone();

}  // namespace host

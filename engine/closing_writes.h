#pragma once

namespace engine {

// The writes the program finishes on its way out: a finished download's record, the closes of its notifications.
// Each holds a ClosingWrite while it is under way, so that an end that can run no more event loops (the display
// gone) can still let them finish: it delivers queued calls only, and hurries the ones that wait on a timer.
// The count is one for the process, whether held by the program or by App (each links its own copy of engine).
class ClosingWrite {
public:
    ClosingWrite();
    ~ClosingWrite();
    ClosingWrite(const ClosingWrite &) = delete;
    ClosingWrite &operator=(const ClosingWrite &) = delete;

    // How many are held now, on any thread.
    static int pending();

    // `hurry` is called on the main thread by such an end before it waits: it must queue, not wait for, the next
    // step of a closing write that waits on a timer (timers no longer fire then). Up to a few; each added once.
    static void addHurry(void (*hurry)());
    static void hurryAll();
};

}  // namespace engine

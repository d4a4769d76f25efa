#pragma once

#include <array>
#include <atomic>

namespace engine {

// What the count and the hurries share, one for the process whether held by the program or by App (each links a
// copy of engine): the program defines it once, exported and unmangled as `zen_closing_writes`, and every copy
// finds it by that name. A process without it (a test program) counts in each copy on its own.
struct ClosingWritesState {
    std::atomic<int> held{0};
    std::array<std::atomic<void (*)()>, 4> hurries{};
};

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

/*
 * Keeps the process-wide count of closing writes and the list of hurries in one
 * ClosingWritesState, which is looked up once by symbol and cached.
 */
#include "closing_writes.h"

#include <dlfcn.h>

namespace engine {

namespace {

// The program's state (see ClosingWritesState), else this copy's own (a test program that links no program).
ClosingWritesState &shared() {
    static ClosingWritesState own;
    static ClosingWritesState *const found = [] {
        auto *symbol = static_cast<ClosingWritesState *>(::dlsym(RTLD_DEFAULT, "zen_closing_writes"));
        return symbol ? symbol : &own;
    }();
    return *found;
}

}  // namespace

ClosingWrite::ClosingWrite() { shared().held.fetch_add(1); }

ClosingWrite::~ClosingWrite() { shared().held.fetch_sub(1); }

int ClosingWrite::pending() { return shared().held.load(); }

void ClosingWrite::addHurry(void (*hurry)()) {
    for (auto &slot : shared().hurries) {
        void (*expected)() = nullptr;
        // The compare-exchange claims an empty slot without a lock. The search also stops when the
        // slot already holds this hurry, or when another thread has just put it there. If every
        // slot holds another hurry, this one is not kept.
        if (slot.load() == hurry || slot.compare_exchange_strong(expected, hurry) || expected == hurry) return;
    }
}

void ClosingWrite::hurryAll() {
    for (auto &slot : shared().hurries)
        if (void (*hurry)() = slot.load()) hurry();
}

}  // namespace engine

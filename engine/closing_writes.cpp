#include "closing_writes.h"

#include <array>
#include <atomic>
#include <dlfcn.h>

struct __attribute__((visibility("default"))) ZenClosingWrites {
    std::atomic<int> held{0};
    std::array<std::atomic<void (*)()>, 4> hurries{};
};

// The first copy in the process's global scope is the one every copy uses: the program's (it exports its
// symbols), else App's when it is linked in rather than loaded.
extern "C" __attribute__((visibility("default"))) ZenClosingWrites zen_closing_writes;
ZenClosingWrites zen_closing_writes;

namespace engine {

namespace {

ZenClosingWrites &shared() {
    static ZenClosingWrites *const found = [] {
        auto *symbol = static_cast<ZenClosingWrites *>(::dlsym(RTLD_DEFAULT, "zen_closing_writes"));
        return symbol ? symbol : &zen_closing_writes;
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
        if (slot.load() == hurry || slot.compare_exchange_strong(expected, hurry) || expected == hurry) return;
    }
}

void ClosingWrite::hurryAll() {
    for (auto &slot : shared().hurries)
        if (void (*hurry)() = slot.load()) hurry();
}

}  // namespace engine

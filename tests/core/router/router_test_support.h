/*
 * StubBloc counts its constructions in a static counter and handles two events. Each handler
 * copies the current state, changes the copy and emits it. A request is appended to requests,
 * while a wait first suspends on the event's gate and only then bumps afterWait. StubFace holds a
 * shared StubBloc through a HolderBinding tied to itself and hands out a reference to it.
 */
#pragma once
// A small state holder standing in for the per-page and application-wide holders, with its face.

#include "core/bloc/bloc.h"
#include "core/bloc/holder_face.h"
#include "holder_probes.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace routertest {

struct StubRequested {
    qint64 id = 0;
    QString type;
};
struct StubWaits {
    Gate *gate = nullptr;
};
using StubEvent = std::variant<StubRequested, StubWaits>;

struct StubState {
    std::vector<StubRequested> requests;
    int afterWait = 0;
};

class StubBloc : public Bloc<StubEvent, StubState> {
public:
    StubBloc() : Bloc(StubState{}) {
        ++made;
        on<StubRequested>(&StubBloc::_onRequested);
        on<StubWaits>(&StubBloc::_onWaits);
    }
    static inline int made = 0;

private:
    void _onRequested(const StubRequested &event) {
        StubState next = state();
        next.requests.push_back(event);
        emit(next);
    }
    Handler _onWaits(StubWaits event) {
        co_await event.gate->wait();
        // The state is read after resuming, so requests emitted while the gate was closed are kept
        // in the copy.
        StubState next = state();
        ++next.afterWait;
        emit(next);
    }
};

class StubFace : public StateFace {
public:
    explicit StubFace(std::shared_ptr<StubBloc> bloc) : bloc_(this, std::move(bloc)) {}
    StubBloc &bloc() const { return bloc_.holder(); }

private:
    HolderBinding<StubBloc> bloc_;
};

}  // namespace routertest

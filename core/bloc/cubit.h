#pragma once

#include "core/bloc/holder_task.h"
#include "core/bloc/state_holder.h"

#include <utility>

// A state holder driven by its own methods instead of events. Its methods emit; the asynchronous ones are
// coroutines returning HolderTask<T>, which callers may co_await or drop (it runs on by itself):
//
//   class AdCubit : public Cubit<QList<AdLinkModel>> {
//   public:
//       explicit AdCubit(std::shared_ptr<AdRepository> repository);
//       HolderTask<> fetchAds() { emit(co_await _repository->getAdLinks()); }
//   };
template<typename State>
class Cubit : public StateHolder<State> {
protected:
    explicit Cubit(State initial, QObject *parent = nullptr) : StateHolder<State>(std::move(initial), parent) {}
};

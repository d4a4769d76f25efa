#pragma once

#include "core/bloc/state_holder.h"

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

// How QML sees a state holder: a small QObject per feature (derived from StateFace, so QML tooling knows it as
// a QObject) whose properties read the holder's current state and notify with stateChanged(), and whose
// invokable methods add events or call the holder's methods. A HolderBinding member ties it to its holder:
//
//   class SettingsFace : public StateFace {
//       Q_OBJECT
//       QML_ELEMENT
//       QML_UNCREATABLE("Made by the root view")
//       Q_PROPERTY(QString theme READ theme NOTIFY stateChanged)
//   public:
//       explicit SettingsFace(std::shared_ptr<SettingsBloc> bloc, QObject *parent = nullptr)
//           : StateFace(parent), bloc_(this, std::move(bloc)) {}
//       QString theme() const { return bloc_.state().theme; }
//       Q_INVOKABLE void setTheme(const QString &theme) { bloc_.holder().add(SettingsThemeChanged{theme}); }
//   private:
//       HolderBinding<SettingsBloc> bloc_;
//   };
//
// A face with rows keeps KeyedListModels (declared before the binding), fills them from state() in its
// constructor and refreshes them from the binding's callback.
class StateFace : public QObject {
    Q_OBJECT
public:
    ~StateFace() override;

signals:
    // After every state the holder emits, also one equal to the previous.
    void stateChanged();

protected:
    explicit StateFace(QObject *parent = nullptr);
};

// Holds a face's holder, calls `onState` with every state it emits and then notifies the face's
// stateChanged(). Unless told otherwise it closes the holder when destroyed, as the holder's owner.
template<typename Holder>
class HolderBinding {
public:
    using State = typename Holder::StateType;

    HolderBinding(StateFace *face, std::shared_ptr<Holder> holder,
                  std::function<void(const State &)> onState = {}, bool closesHolder = true)
        : m_holder(std::move(holder)), m_closesHolder(closesHolder) {
        m_subscription = m_holder->listen([face, onState = std::move(onState)](const State &state) {
            if (onState) onState(state);
            Q_EMIT face->stateChanged();
        });
    }
    HolderBinding(const HolderBinding &) = delete;
    HolderBinding &operator=(const HolderBinding &) = delete;

    ~HolderBinding() {
        m_subscription.cancel();
        if (m_closesHolder) m_holder->close();
    }

    Holder &holder() const { return *m_holder; }
    const std::shared_ptr<Holder> &pointer() const { return m_holder; }
    const State &state() const { return m_holder->state(); }

private:
    std::shared_ptr<Holder> m_holder;
    bool m_closesHolder;
    Subscription m_subscription;
};

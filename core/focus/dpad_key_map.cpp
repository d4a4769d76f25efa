/*
 * Maps key codes to focus actions through a list of bindings. DpadKeySet holds and searches the
 * list. DpadKeyMap wraps one set as a QObject that starts from the application table and emits
 * changed after every edit.
 */
#include "core/focus/dpad_key_map.h"

namespace {

constexpr DpadKeyBinding kApplicationKeys[] = {
    {Qt::Key_Up, DpadFocus::Up},
    {Qt::Key_Down, DpadFocus::Down},
    {Qt::Key_Left, DpadFocus::Left},
    {Qt::Key_Right, DpadFocus::Right},
    {Qt::Key_Select, DpadFocus::Select},
    {Qt::Key_Return, DpadFocus::Select},
    {Qt::Key_Enter, DpadFocus::Select},
    {Qt::Key_Space, DpadFocus::Select},
    {DpadFocus::GamepadButtonA, DpadFocus::Select},
    {Qt::Key_Escape, DpadFocus::Back},
    {Qt::Key_Back, DpadFocus::Back},
    {DpadFocus::GamepadButtonB, DpadFocus::Back},
    {Qt::Key_Menu, DpadFocus::Menu},
};

} // namespace

DpadKeySet DpadKeySet::application() {
    DpadKeySet set;
    for (const DpadKeyBinding &binding : kApplicationKeys) set.m_bindings.append(binding);
    return set;
}

DpadFocus::Action DpadKeySet::actionFor(int key, Qt::KeyboardModifiers modifiers) const {
    // Any modifier besides keypad and group switch yields NoAction, so Shift+Up moves nothing.
    if (modifiers & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier)) return DpadFocus::NoAction;
    for (const DpadKeyBinding &binding : m_bindings)
        if (binding.key == key) return binding.action;
    return DpadFocus::NoAction;
}

void DpadKeySet::bind(int key, DpadFocus::Action action) {
    // Removing first leaves the key with only the new binding, and binding NoAction just removes
    // the key.
    unbind(key);
    if (action != DpadFocus::NoAction) m_bindings.append({key, action});
}

void DpadKeySet::unbind(int key) {
    m_bindings.removeIf([key](const DpadKeyBinding &binding) { return binding.key == key; });
}

DpadKeyMap::DpadKeyMap(QObject *parent) : QObject(parent), m_keySet(DpadKeySet::application()) {}

void DpadKeyMap::setKeySet(const DpadKeySet &keySet) {
    m_keySet = keySet;
    emit changed();
}

DpadFocus::Action DpadKeyMap::actionFor(int key, int modifiers) const {
    return m_keySet.actionFor(key, Qt::KeyboardModifiers(modifiers));
}

void DpadKeyMap::bind(int key, DpadFocus::Action action) {
    m_keySet.bind(key, action);
    // changed is emitted on every call, even when the binding was already the same.
    emit changed();
}

void DpadKeyMap::unbind(int key) {
    m_keySet.unbind(key);
    emit changed();
}

// Goes through setKeySet so that listeners get changed as well.
void DpadKeyMap::reset() { setKeySet(DpadKeySet::application()); }

#pragma once

namespace tidwick {

// Stores a property's new value and emits its change signal, only when the
// value differs. True when it changed, so the caller can redraw or relayout.
template <typename Object, typename T>
bool changeProperty(Object *object, T &member, const T &value, void (Object::*changed)())
{
    if (member == value)
        return false;
    member = value;
    (object->*changed)();
    return true;
}

} // namespace tidwick

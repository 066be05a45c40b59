#pragma once

namespace tidwick {

// The process-wide objects that QML reaches as singletons (`Updater`,
// `WindowOpener`, and `AppState`). main creates each once, sets it here
// before the first window loads, and keeps it for the life of the process;
// the module's singleton factories hand these out and never create one.
template <class T>
class QmlInstance
{
public:
    static T *get() { return s_instance; }
    static void set(T *instance) { s_instance = instance; }

private:
    static inline T *s_instance = nullptr;
};

} // namespace tidwick

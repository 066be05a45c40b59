#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

// Why no window can open, as one sentence, when the start leaves no doubt:
// every window system Qt would try (the `-platform` argument, else
// QT_QPA_PLATFORM, else the desktop's: X11 or Wayland) needs a display that
// nothing names. None where a window may open; Qt then has the last word.
std::optional<QString> missingDisplay(const QStringList &arguments, const QProcessEnvironment &environment);

// The sentence for a start whose window system Qt could not bring up
// although a display seemed to be named.
QString unreachableDisplay(const QStringList &arguments, const QProcessEnvironment &environment);

// The arguments without the options every Qt application takes for itself
// (`-platform NAME`, `-display NAME`, `-style NAME`, `-reverse`...), which
// Qt removes once it starts; for reading the rest before it does.
QStringList withoutQtOptions(const QStringList &arguments);

// While it lives, what Qt says while it starts its window system is held
// back. Qt failing to start it (which Qt ends with an abort) ends the
// process instead with `sentence` alone on standard error and exit status
// 1; once the start is over, what was held back is said after all.
class WindowSystemStart
{
public:
    explicit WindowSystemStart(const QString &sentence);
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart &) = delete;
    WindowSystemStart &operator=(const WindowSystemStart &) = delete;
};

} // namespace tidwick

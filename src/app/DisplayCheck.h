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

// The arguments without the two that choose the window system and its
// display (`-platform NAME`, `-display NAME`), which Qt takes for itself
// once it starts; for reading the rest before it does.
QStringList withoutWindowSystemOptions(const QStringList &arguments);

// While it lives, Qt failing to start its window system (which Qt ends with
// an abort) ends the process instead with `sentence` on standard error and
// exit status 1. Qt's own warnings before it still show.
class WindowSystemStart
{
public:
    explicit WindowSystemStart(const QString &sentence);
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart &) = delete;
    WindowSystemStart &operator=(const WindowSystemStart &) = delete;
};

} // namespace tidwick

/*
 * Reads the `-platform` and `-display` arguments and the environment before Qt starts, to decide
 * whether a window surely cannot open and to phrase why, and strips Qt's own options from the
 * argument list. WindowSystemStart swaps Qt's message handler for one that holds messages back and
 * turns a fatal start error into the prepared sentence and exit status 1. Its destructor restores
 * the previous handler and replays what was held. The handler is a plain function, so the
 * sentence, the held messages and the previous handler live in function-local statics shared by
 * the whole process.
 */
#include "app/DisplayCheck.h"

#include <QtGlobal>
#include <QList>
#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstdlib>

namespace tidwick {
namespace {

// Qt's own options: those that take the next argument as their value, those
// written with their value after "=", and those that stand alone.
const QStringList qtValueOptions{
    QStringLiteral("style"),           QStringLiteral("stylesheet"),    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),         QStringLiteral("qmljsdebugger"), QStringLiteral("display"),
    QStringLiteral("geometry"),        QStringLiteral("title"),         QStringLiteral("icon"),
    QStringLiteral("name")};
// "style" and "stylesheet" are in both lists: `-style fusion` drops two arguments, `-style=fusion`
// drops one.
const QStringList qtJoinedOptions{QStringLiteral("style"), QStringLiteral("stylesheet"),
                                  QStringLiteral("qmljsdebugger"), QStringLiteral("dialogs"),
                                  QStringLiteral("fontengine")};
const QStringList qtFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("testability")};

// `-name` or `--name` (Qt reads both).
bool isOption(const QString &argument, const QString &name)
{
    return argument == QLatin1Char('-') + name || argument == QStringLiteral("--") + name;
}

// The value after `-name`, or none.
std::optional<QString> argumentValue(const QStringList &arguments, const QString &name)
{
    // Starts after the program name and needs a following argument, so a trailing `-platform` with
    // no value gives none; nothing after "--" is read.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--"))
            break;
        if (isOption(arguments.at(i), name))
            return arguments.at(i + 1);
    }
    return std::nullopt;
}

// The window systems Qt will try in turn; empty for the desktop's own choice.
QStringList windowSystems(const QStringList &arguments, const QProcessEnvironment &environment)
{
    // An argument wins over the environment, even when its value is empty.
    const QString asked = argumentValue(arguments, QStringLiteral("platform"))
                              .value_or(environment.value(QStringLiteral("QT_QPA_PLATFORM")));
    QStringList names;
    // "wayland;xcb:opt=1" gives ["wayland", "xcb"]; empty entries and empty names are dropped.
    for (const QString &entry : asked.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "name:option=value,..." carries options after the name.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool isX11(const QString &system)
{
    return system == QLatin1String("xcb");
}

QString xDisplay(const QStringList &arguments, const QProcessEnvironment &environment)
{
    return argumentValue(arguments, QStringLiteral("display")).value_or(environment.value(QStringLiteral("DISPLAY")));
}

QByteArray &pendingSentence()
{
    static QByteArray sentence;
    return sentence;
}

// A message Qt gave while its window system started.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> held;
    return held;
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Passes a message on to the handler that was installed before, else prints it in Qt's log format
// on standard error.
void say(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void endOnFailedStart(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        // The sentence was converted to local 8-bit in the constructor, so this path only writes
        // bytes.
        std::fprintf(stderr, "%s\n", pendingSentence().constData());
        std::fflush(stderr);
        // Nothing is open or half-written yet; a plain exit could run the
        // destructors of an application object still being built.
        std::_Exit(1);
    }
    // The category is copied into the held message; file, line and function are not kept, so
    // replayed messages carry the category alone.
    heldMessages().append({type, QByteArray(context.category), message});
}

} // namespace

std::optional<QString> missingDisplay(const QStringList &arguments, const QProcessEnvironment &environment)
{
    const bool x11 = !xDisplay(arguments, environment).isEmpty();
    const QStringList systems = windowSystems(arguments, environment);
    // With no system named, the desktop may pick X11 or Wayland, so either variable is enough.
    if (systems.isEmpty()) {
        if (x11 || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
            return std::nullopt;
        return QStringLiteral("Tidwick needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.");
    }
    // Only X11 is sure to fail without its variable: Wayland has a usual
    // socket, and the other window systems need no display.
    for (const QString &system : systems) {
        // Returns at the first system that is not X11, or is X11 with a display named:
        // "xcb;wayland" without DISPLAY passes, "xcb" alone does not.
        if (!isX11(system) || x11)
            return std::nullopt;
    }
    return QStringLiteral("Tidwick needs a graphical display: DISPLAY is not set, and X11 (xcb) was asked for.");
}

QString unreachableDisplay(const QStringList &arguments, const QProcessEnvironment &environment)
{
    const QString display = xDisplay(arguments, environment);
    const QStringList systems = windowSystems(arguments, environment);
    // An empty list counts as trying X11, since the desktop's choice may be X11.
    const bool triesX11 = systems.isEmpty() || std::any_of(systems.cbegin(), systems.cend(), isX11);
    if (triesX11 && !display.isEmpty())
        return QStringLiteral("Tidwick needs a graphical display: the display “%1” does not answer.").arg(display);
    // ["wayland", "offscreen"] is named as the window system “wayland”, “offscreen”.
    const QString named = systems.isEmpty() ? QStringLiteral("the desktop’s window system")
                                            : QStringLiteral("the window system “%1”")
                                                      .arg(systems.join(QStringLiteral("”, “")));
    return QStringLiteral("Tidwick needs a graphical display: %1 could not start.").arg(named);
}

QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // "--" and everything after it are kept unread.
        if (argument == QLatin1String("--")) {
            kept.append(arguments.mid(i));
            break;
        }
        const auto named = [&argument](const QString &name) { return isOption(argument, name); };
        const auto joined = [&argument](const QString &name) {
            return argument.startsWith(QLatin1Char('-') + name + QLatin1Char('='))
                || argument.startsWith(QStringLiteral("--") + name + QLatin1Char('='));
        };
        // A value option drops its value too; a value option that comes last has no value and is
        // kept.
        if (std::any_of(qtValueOptions.cbegin(), qtValueOptions.cend(), named) && i + 1 < arguments.size())
            ++i;
        else if (std::none_of(qtFlags.cbegin(), qtFlags.cend(), named)
                 && std::none_of(qtJoinedOptions.cbegin(), qtJoinedOptions.cend(), joined))
            kept.append(argument);
    }
    return kept;
}

WindowSystemStart::WindowSystemStart(const QString &sentence)
{
    // Converted now so the fatal path in the handler needs no conversion; messages left from an
    // earlier start are cleared.
    pendingSentence() = sentence.toLocal8Bit();
    heldMessages().clear();
    previousHandler() = qInstallMessageHandler(endOnFailedStart);
}

WindowSystemStart::~WindowSystemStart()
{
    // The previous handler goes back first, so the replayed messages are not held again.
    qInstallMessageHandler(previousHandler());
    // The list is emptied before the replay, leaving nothing for a later start.
    const QList<HeldMessage> held = std::exchange(heldMessages(), {});
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         message.category.isEmpty() ? nullptr : message.category.constData());
        say(message.type, context, message.text);
    }
    previousHandler() = nullptr;
}

} // namespace tidwick

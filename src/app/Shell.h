#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QGuiApplication;

namespace tidwick {

class SingleInstance;
class Updater;
class WindowOpener;

// Name and version of the program, all that --help and --version need.
void describeProgram();
// Name, version, desktop entry and window icon of the application.
void describeApplication(QGuiApplication &app);

// Whether the arguments only ask for something printed (--help, --version,
// --list-scenes), which is answered before any window system is loaded, so
// also where there is no display.
bool printsOnly(const QStringList &arguments);

// How the application was started. Without options it opens the main window;
// `--scene NAME --grab FILE` photographs one scene and quits (scripts/screenshots);
// `--list-scenes` prints the scene names.
struct LaunchOptions {
    QString scene;
    QString grab;
    bool listScenes = false;
    QString error;  // set when the options make no sense

    // Both print and end the process for --help, --version and an unknown
    // option; `arguments` start with the program's name.
    static LaunchOptions parse(const QCoreApplication &app);
    static LaunchOptions parse(const QStringList &arguments);
    // Whether the arguments hold a mistake (an unknown option, a value
    // missing or out of place) that parse() would answer; prints nothing.
    static bool hasMistake(const QStringList &arguments);
};

// Opens the update dialog whenever the updater has something to show.
void showUpdateOutcomes(Updater &updater, WindowOpener &windows);

// Brings the main window forward (opening it again when it was closed)
// whenever another start or the desktop asks for Tidwick.
void comeForwardWhenAsked(SingleInstance &instance, WindowOpener &windows);

// Where the lock file and its socket go when there is no session bus: the
// runtime folder, else a private folder in the user's state folder.
QString lockFolder();

} // namespace tidwick

/*
 * Prepares the application around its first window: it names the program, builds a window icon in
 * several sizes, and reads the command line. One private parser type holds the options and their
 * consistency checks, and both parse() and hasMistake() build it afresh. The remaining functions
 * connect the updater's and the single-instance guard's signals to the window opener. The last one
 * picks the folder the lock file uses when there is no session bus.
 */
#include "app/Shell.h"

#include "app/BuildSettings.h"
#include "app/Scenes.h"
#include "app/SingleInstance.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"
#include "design/ArtworkPainter.h"
#include "platform/Environment.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace tidwick {
namespace {

QIcon logoIcon()
{
    QIcon icon;
    // One pixmap per common size lets the platform choose a sharp one instead of scaling. The last
    // argument is true only from 48 pixels up, so it is false for 16, 24 and 32.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        // A new QPixmap holds undefined contents, so it is cleared first to keep the corners the
        // logo leaves bare see-through.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintAppLogo(painter, QRectF(0, 0, size, size), size >= 48);
        // The painter has to release the pixmap before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void describeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tidwick"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(build::version));
    QCoreApplication::setOrganizationName(QStringLiteral("Tidwick"));
}

void describeApplication(QGuiApplication &app)
{
    describeProgram();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tidwick"));
    QGuiApplication::setDesktopFileName(ownBundleIdentifier);
    app.setWindowIcon(logoIcon());
}

bool printsOnly(const QStringList &arguments)
{
    static const QStringList printing{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-?"),
                                      QStringLiteral("--help-all"), QStringLiteral("-v"),
                                      QStringLiteral("--version"), QStringLiteral("--list-scenes")};
    // mid(1) skips the program's name, and the scan stops at "--", so in "tidwick -- --help" the
    // help flag is not a print request.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        // Only exact matches count, so a form such as "--version=1" is not taken for printing
        // here.
        if (printing.contains(argument))
            return true;
    }
    return false;
}

LaunchOptions LaunchOptions::parse(const QCoreApplication &app)
{
    return parse(app.arguments());
}

namespace {

struct LaunchParser {
    QCommandLineParser parser;
    const QCommandLineOption scene{QStringLiteral("scene"), QStringLiteral("Show one scene (see --list-scenes)."),
                                   QStringLiteral("name")};
    const QCommandLineOption grab{QStringLiteral("grab"), QStringLiteral("Write the scene's picture to this PNG and quit."),
                                  QStringLiteral("file")};
    const QCommandLineOption list{QStringLiteral("list-scenes"), QStringLiteral("Print the scene names.")};

    LaunchParser()
    {
        parser.setApplicationDescription(QStringLiteral("Tidwick finds what can go and sweeps it away."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({scene, grab, list});
    }

    // The values are meaningful only after process() or parse() has run on the parser.
    LaunchOptions options() const
    {
        LaunchOptions options;
        options.scene = parser.value(scene);
        options.grab = parser.value(grab);
        options.listScenes = parser.isSet(list);
        // The inequality holds when exactly one of the two options is given, for example --scene
        // alone; giving both or neither passes this check.
        if (options.scene.isEmpty() != options.grab.isEmpty())
            options.error = QStringLiteral("--scene and --grab go together");
        else if (!options.scene.isEmpty() && !sceneNames().contains(options.scene))
            options.error = QStringLiteral("no scene is called \"%1\"").arg(options.scene);
        return options;
    }
};

} // namespace

LaunchOptions LaunchOptions::parse(const QStringList &arguments)
{
    LaunchParser launch;
    // QCommandLineParser::process() prints and ends the process for help, version and unknown
    // options, so options() is reached only for a usable command line.
    launch.parser.process(arguments);
    return launch.options();
}

bool LaunchOptions::hasMistake(const QStringList &arguments)
{
    LaunchParser launch;
    // parse() reports unknown options and missing values without printing or exiting; a wrong
    // combination that options() finds counts as a mistake too.
    return !launch.parser.parse(arguments) || !launch.options().error.isEmpty();
}

void showUpdateOutcomes(Updater &updater, WindowOpener &windows)
{
    // `windows` is the connection's context, so the lambda stops running once the opener is
    // destroyed.
    QObject::connect(&updater, &Updater::outcomeChanged, &windows, [&updater, &windows] {
        if (updater.showsOutcome())
            windows.open(QStringLiteral("update"));
    });
}

void comeForwardWhenAsked(SingleInstance &instance, WindowOpener &windows)
{
    QObject::connect(&instance, &SingleInstance::activationRequested, &windows,
                     [&windows] { windows.open(QStringLiteral("main")); });
}

QString lockFolder()
{
    // Without a runtime folder: one in the user's state folder, beside the
    // history that one Tidwick at a time should write.
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME is used. A relative or empty value, for example "state",
    // falls back to the home folder plus "/.local/state".
    const QString state = configured.startsWith(QLatin1Char('/'))
                              ? configured
                              : QDir::homePath() + QStringLiteral("/.local/state");
    // The runtime location wins when instanceFolder accepts it; otherwise the Tidwick/instance
    // folder under the state folder is created. An empty result means no lock folder at all.
    return instanceFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                          state + QStringLiteral("/Tidwick/instance"));
}

} // namespace tidwick

// One Tidwick per session: the real program started twice at once leaves
// one running, a second start brings the first's window back, the desktop
// starts it through its D-Bus service, and scenes stay out of it all. Each
// on a private bus, or without any bus through the lock file. Starts where
// no display answers print what they can and otherwise say what is missing.

#include "ShellFixture.h"
#include "app/Shell.h"
#include "app/SingleInstance.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;
using namespace tidwick::testing;

namespace {

const QString applicationId = QStringLiteral("app.tidwick.Tidwick");
constexpr int startLimitMs = 20'000;

// A home, settings, runtime folder and (unless there is none) a bus of
// their own for the programs a test starts, so none meets the user's.
class Sandbox
{
public:
    explicit Sandbox(bool withBus, const QString &serviceFolder = {})
    {
        for (const char *folder : {"home", "config", "data", "cache", "runtime", "root"})
            QDir().mkpath(path(folder));
        ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
        if (withBus)
            bus = std::make_unique<PrivateBus>(serviceFolder);
    }

    QString path(const char *folder) const { return m_dir.filePath(QLatin1String(folder)); }
    bool isValid() const { return m_dir.isValid() && (!bus || bus->isValid()); }

    // No bus: an address where none listens, so the program finds none at once.
    QString busAddress() const
    {
        return bus ? bus->address() : QStringLiteral("unix:path=") + path("no-bus");
    }

    // The connection this test process uses where the program would use
    // the session bus; without a bus, one that never connected.
    QDBusConnection connection(const QString &name) const
    {
        return bus ? bus->connect(name) : QDBusConnection(QStringLiteral("no bus"));
    }

    QMap<QString, QString> variables() const
    {
        QMap<QString, QString> own = {{QStringLiteral("HOME"), path("home")},
                {QStringLiteral("XDG_CONFIG_HOME"), path("config")},
                {QStringLiteral("XDG_DATA_HOME"), path("data")},
                {QStringLiteral("XDG_CACHE_HOME"), path("cache")},
                {QStringLiteral("XDG_RUNTIME_DIR"), path("runtime")},
                {QStringLiteral("TIDWICK_ROOT"), path("root")},
                {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress()},
                {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
        own.insert(overrides);
        return own;
    }

    // The program, started with `arguments` inside the sandbox.
    std::unique_ptr<QProcess> start(const QStringList &arguments = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QMap<QString, QString> own = variables();
        for (auto it = own.begin(); it != own.end(); ++it)
            environment.insert(it.key(), it.value());
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(TIDWICK_EXECUTABLE), arguments);
        return process;
    }

    std::unique_ptr<PrivateBus> bus;
    QMap<QString, QString> overrides;  // over the variables above

private:
    QTemporaryDir m_dir;
};

// Ends a program that is still running; the test's sandbox goes with it.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10'000))
        process.kill();
    process.waitForFinished();
}

using Variables = QMap<QString, QString>;

// Starts the program in the sandbox where no variable names a display and
// Qt picks its window system itself, unless `variables` say otherwise.
void runWithoutDisplay(QProcess &program, const Sandbox &sandbox, const QStringList &arguments,
                       const Variables &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Variables own = sandbox.variables();
    for (auto it = own.begin(); it != own.end(); ++it)
        environment.insert(it.key(), it.value());
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    for (auto it = variables.begin(); it != variables.end(); ++it)
        environment.insert(it.key(), it.value());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(sandbox.path("home"));
    program.start(QStringLiteral(TIDWICK_EXECUTABLE), arguments);
}

bool endedWell(const QProcess &process)
{
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

bool nameHasOwner(const QDBusConnection &bus)
{
    return bus.interface()->isServiceRegistered(applicationId).value();
}

// A folder that this test, running as root, gives to another user.
constexpr uid_t otherUser = 65534;

bool giveAway(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), otherUser, otherUser) == 0;
}

int modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void addRoads()
{
    QTest::addColumn<bool>("withBus");
    QTest::newRow("session bus") << true;
    QTest::newRow("lock file, no bus") << false;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qDBusRegisterMetaType<QMap<QString, QString>>(); }

    void twoStartsAtOnceLeaveOneRunning_data() { addRoads(); }

    void twoStartsAtOnceLeaveOneRunning()
    {
        QFETCH(bool, withBus);
        const Sandbox sandbox(withBus);
        QVERIFY(sandbox.isValid());
        std::unique_ptr<QProcess> starts[] = {sandbox.start(), sandbox.start()};
        for (const auto &start : starts)
            QVERIFY2(start->waitForStarted(), qPrintable(start->errorString()));

        QTRY_VERIFY_WITH_TIMEOUT(starts[0]->state() == QProcess::NotRunning
                                     || starts[1]->state() == QProcess::NotRunning,
                                 startLimitMs);
        QProcess &second = starts[0]->state() == QProcess::NotRunning ? *starts[0] : *starts[1];
        QProcess &first = &second == starts[0].get() ? *starts[1] : *starts[0];
        // The second ends well only once the first answered that it came forward.
        QVERIFY2(endedWell(second), second.readAllStandardError().constData());
        QCOMPARE(first.state(), QProcess::Running);
        if (withBus) {
            const QDBusConnection observer = sandbox.connection(QStringLiteral("observer"));
            QCOMPARE(observer.interface()->servicePid(applicationId).value(), uint(first.processId()));
        }
        stop(first);
    }

    void aSecondStartBringsTheWindowBack_data() { addRoads(); }

    void aSecondStartBringsTheWindowBack()
    {
        QFETCH(bool, withBus);
        const Sandbox sandbox(withBus);
        QVERIFY(sandbox.isValid());
        ShellFixture shell;
        QVERIFY(shell.openMain());
        // Closed to the menu-bar extra, say: the second start opens it again.
        shell.windows->closeWindow(QStringLiteral("main"));
        QTRY_VERIFY(!shell.windows->window(QStringLiteral("main")));

        SingleInstance instance(applicationId);
        QCOMPARE(instance.claim(sandbox.connection(QStringLiteral("first")), sandbox.path("runtime")),
                 SingleInstance::Claim::running);
        comeForwardWhenAsked(instance, *shell.windows);
        QSignalSpy asked(&instance, &SingleInstance::activationRequested);

        const std::unique_ptr<QProcess> second = sandbox.start();
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, startLimitMs);
        QVERIFY2(endedWell(*second), second->readAllStandardError().constData());
        QCOMPARE(asked.count(), 1);
        QQuickWindow *main = shell.windows->window(QStringLiteral("main"));
        QVERIFY(main);
        QVERIFY(main->isVisible());
    }

    void aRunningOneThatNeverAnswersEndsTheSecondStart_data() { addRoads(); }

    void aRunningOneThatNeverAnswersEndsTheSecondStart()
    {
        QFETCH(bool, withBus);
        const Sandbox sandbox(withBus);
        QVERIFY(sandbox.isValid());
        SingleInstance instance(applicationId);
        QCOMPARE(instance.claim(sandbox.connection(QStringLiteral("first")), sandbox.path("runtime")),
                 SingleInstance::Claim::running);

        // This process never gets back to its event loop while the other waits.
        SingleInstance other(applicationId, 300);
        QCOMPARE(other.claim(sandbox.connection(QStringLiteral("second")), sandbox.path("runtime")),
                 SingleInstance::Claim::failed);
        QVERIFY(other.problem().contains(QLatin1String("already running")));
    }

    // The lock goes where no one else can put or take it: the runtime folder
    // when it is ours alone, else a private folder made for it; never "/"
    // (where a user can make nothing, so two would run).
    void theLockFolderIsTheUsersOwn_data()
    {
        QTest::addColumn<QString>("runtime");   // what the runtime folder is
        QTest::addColumn<QString>("fallback");  // what the fallback is beforehand
        QTest::addColumn<QString>("chosen");    // "runtime", "fallback" or ""
        QTest::newRow("runtime folder of our own") << "own" << "missing" << "runtime";
        QTest::newRow("no runtime folder") << "none" << "missing" << "fallback";
        QTest::newRow("runtime folder of another user") << "other owner" << "missing" << "fallback";
        QTest::newRow("runtime folder open to others") << "open" << "missing" << "fallback";
        QTest::newRow("runtime folder is a link") << "link" << "missing" << "fallback";
        QTest::newRow("fallback of our own, open") << "none" << "open" << "fallback";
        QTest::newRow("fallback of another user") << "none" << "other owner" << "";
        QTest::newRow("fallback is a link") << "none" << "link" << "";
    }
    void theLockFolderIsTheUsersOwn()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, fallback);
        QFETCH(QString, chosen);
        if ((runtime == QLatin1String("other owner") || fallback == QLatin1String("other owner")) && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ownFolder = dir.filePath(QStringLiteral("own"));
        QVERIFY(QDir().mkdir(ownFolder));
        QVERIFY(::chmod(QFile::encodeName(ownFolder).constData(), 0755) == 0);
        // Sets up `path` as `what` says; false when it could not.
        const auto make = [&](const QString &path, const QString &what) {
            if (what == QLatin1String("link"))
                return QFile::link(ownFolder, path);
            if (what == QLatin1String("none") || what == QLatin1String("missing"))
                return true;
            return QDir().mkpath(path)
                   && ::chmod(QFile::encodeName(path).constData(), what == QLatin1String("open") ? 0755 : 0700) == 0
                   && (what != QLatin1String("other owner") || giveAway(path));
        };
        const QString runtimePath = dir.filePath(QStringLiteral("runtime"));
        const QString fallbackPath = dir.filePath(QStringLiteral("state/Tidwick/instance"));
        QVERIFY(make(runtimePath, runtime));
        if (fallback != QLatin1String("missing"))  // else its parents are missing too
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("state/Tidwick"))));
        QVERIFY(make(fallbackPath, fallback));

        const QString folder =
            instanceFolder(runtime == QLatin1String("none") ? QString() : runtimePath, fallbackPath);
        const QString expected = chosen == QLatin1String("runtime")    ? runtimePath
                                 : chosen == QLatin1String("fallback") ? fallbackPath
                                                                       : QString();
        QCOMPARE(folder, expected);
        if (chosen == QLatin1String("fallback"))
            QCOMPARE(modeOf(fallbackPath), 0700);
        if (runtime == QLatin1String("open"))
            QCOMPARE(modeOf(runtimePath), 0755);  // the user's folder is not ours to change
        QCOMPARE(modeOf(ownFolder), 0755);  // nothing reached through a link
    }

    // No bus and a runtime folder that cannot be used: the second start
    // still finds the first through the private folder and hands over.
    void withoutARuntimeFolderTheLockIsInTheUsersOwn()
    {
        if (::geteuid() != 0)
            QSKIP("giving the runtime folder to another user needs root");
        Sandbox sandbox(false);
        QVERIFY(sandbox.isValid());
        QVERIFY(giveAway(sandbox.path("runtime")));
        // Where Qt looks next: $TMPDIR/runtime-<user>, made unusable too.
        const passwd *user = ::getpwuid(::geteuid());
        QVERIFY(user);
        QVERIFY(QDir().mkpath(sandbox.path("tmp")));
        QFile blocker(sandbox.path("tmp") + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        sandbox.overrides.insert(QStringLiteral("TMPDIR"), sandbox.path("tmp"));
        const QString folder = sandbox.path("home") + QStringLiteral("/.local/state/Tidwick/instance");
        // Made once the first holds the lock and listens.
        const QString socket = folder + QLatin1Char('/') + applicationId + QStringLiteral(".socket");

        const std::unique_ptr<QProcess> first = sandbox.start();
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || first->state() == QProcess::NotRunning, startLimitMs);
        QVERIFY2(first->state() == QProcess::Running, first->readAllStandardError().constData());
        QVERIFY(QFile::exists(folder + QLatin1Char('/') + applicationId + QStringLiteral(".lock")));
        QCOMPARE(modeOf(folder), 0700);

        const std::unique_ptr<QProcess> second = sandbox.start();
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, startLimitMs);
        QVERIFY2(endedWell(*second), second->readAllStandardError().constData());
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void theDesktopStartsItThroughItsService()
    {
        Sandbox sandbox(true, QStringLiteral(TIDWICK_SERVICE_FOLDER));
        QVERIFY(sandbox.isValid());
        QDBusConnection desktop = sandbox.connection(QStringLiteral("desktop"));
        QDBusMessage environment = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        environment << QVariant::fromValue(sandbox.variables());
        QCOMPARE(desktop.call(environment).type(), QDBusMessage::ReplyMessage);

        // What a desktop does to open a DBusActivatable entry.
        QDBusMessage activate = QDBusMessage::createMethodCall(
            applicationId, QStringLiteral("/app/tidwick/Tidwick"), QStringLiteral("org.freedesktop.Application"),
            QStringLiteral("Activate"));
        activate << QVariantMap();
        const QDBusMessage reply = desktop.call(activate, QDBus::Block, startLimitMs);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));

        const uint pid = desktop.interface()->servicePid(applicationId).value();
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!nameHasOwner(desktop), 10'000);
    }

    // A scene is a picture for the screenshots, taken while the user's own
    // Tidwick may run on the same bus: it neither hands over nor answers.
    // What only prints is answered where no window system can load: the
    // X platform with no display aborts a program that reaches for it.
    void printingOptionsNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << QStringLiteral("--list-scenes");
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QStringLiteral("Usage:");
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << QStringLiteral("Tidwick ");
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << QStringLiteral("Tidwick ");
        QTest::newRow("--list-scenes") << QStringList{QStringLiteral("--list-scenes")} << QStringLiteral("about\n");
        QTest::newRow("after another option") << QStringList{QStringLiteral("--scene"), QStringLiteral("about"),
                                                             QStringLiteral("--version")}
                                              << QStringLiteral("Tidwick ");
    }

    void printingOptionsNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        Sandbox sandbox(false);
        QVERIFY(sandbox.isValid());
        QProcess program;
        runWithoutDisplay(program, sandbox, arguments, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}});
        QVERIFY(program.waitForFinished(startLimitMs));
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        QVERIFY2(endedWell(program), qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
        QVERIFY2(output.contains(printed), qPrintable(output));
    }

    // Any other start without a display ends with a sentence saying what is
    // missing and a failing status, never with Qt's abort or its own lines
    // before it; a mistyped option is named as such, first and alone, on any
    // display.
    void otherStartsWithoutADisplaySaySo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QString>("said");
        const QString neither = QStringLiteral("Tidwick needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.");
        const QString unknown = QStringLiteral("Tidwick: Unknown option 'bogus'.");
        // No server listens on a display of that number here.
        const Variables deaf{{QStringLiteral("DISPLAY"), QStringLiteral(":9871")}};
        QTest::newRow("plain") << QStringList() << Variables() << neither;
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("--bogus")} << Variables() << unknown;
        QTest::newRow("an unknown option, X11 asked for by argument")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--bogus")} << Variables()
            << unknown;
        QTest::newRow("a scene") << QStringList{QStringLiteral("--scene"), QStringLiteral("about"), QStringLiteral("--grab"),
                                                QStringLiteral("about.png")}
                                 << Variables() << neither;
        QTest::newRow("X11 asked for") << QStringList() << Variables{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}
                                       << QStringLiteral("Tidwick needs a graphical display: DISPLAY is not set, and X11 (xcb) was asked for.");
        QTest::newRow("a display that does not answer")
            << QStringList() << deaf << QStringLiteral("Tidwick needs a graphical display: the display “:9871” does not answer.");
        QTest::newRow("Qt's own options, a display that does not answer")
            << QStringList{QStringLiteral("-reverse"), QStringLiteral("-style"), QStringLiteral("fusion")} << deaf
            << QStringLiteral("Tidwick needs a graphical display: the display “:9871” does not answer.");
        QTest::newRow("an unknown option, a display that does not answer")
            << QStringList{QStringLiteral("--bogus")} << deaf << unknown;
    }

    void otherStartsWithoutADisplaySaySo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Variables, variables);
        QFETCH(QString, said);
        Sandbox sandbox(false);
        QVERIFY(sandbox.isValid());
        QProcess program;
        runWithoutDisplay(program, sandbox, arguments, variables);
        QVERIFY(program.waitForFinished(startLimitMs));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 1, qPrintable(errors));
        QCOMPARE(errors.trimmed(), said);
    }

    void scenesStayOutOfIt()
    {
        const Sandbox sandbox(true);
        QVERIFY(sandbox.isValid());
        const QString picture = sandbox.path("about.png");
        QDBusConnection bus = sandbox.connection(QStringLiteral("user"));

        // With nothing running: the scene never takes the name.
        std::unique_ptr<QProcess> scene = sandbox.start({QStringLiteral("--scene"), QStringLiteral("about"),
                                                         QStringLiteral("--grab"), picture});
        QVERIFY(scene->waitForStarted());
        while (scene->state() != QProcess::NotRunning) {
            QVERIFY(!nameHasOwner(bus));
            scene->waitForFinished(20);
        }
        QVERIFY2(endedWell(*scene), scene->readAllStandardError().constData());
        QVERIFY(QFile::remove(picture));

        // With the user's running: the scene is taken all the same, and the
        // user's is left alone.
        SingleInstance users(applicationId);
        QCOMPARE(users.claim(bus, sandbox.path("runtime")), SingleInstance::Claim::running);
        QSignalSpy asked(&users, &SingleInstance::activationRequested);
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("--list-scenes")},
              QStringList{QStringLiteral("--scene"), QStringLiteral("about"), QStringLiteral("--grab"), picture}}) {
            scene = sandbox.start(arguments);
            QTRY_VERIFY_WITH_TIMEOUT(scene->state() == QProcess::NotRunning, startLimitMs);
            QVERIFY2(endedWell(*scene), scene->readAllStandardError().constData());
        }
        QVERIFY(QFile::exists(picture));
        QCOMPARE(asked.count(), 0);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

/*
 * Checks how the app decides that a handler for trash: URIs is registered, and how it opens the
 * Trash through the desktop's file manager. Registration comes from mimeapps.list groups and
 * mimeinfo.cache entries plus the desktop file they name. These are looked up in config and
 * applications folders derived from the XDG variables. Opening goes over a private D-Bus bus to a
 * fake org.freedesktop.FileManager1 served from its own thread. The outcome is reported through a
 * callback.
 */
#include "platform/TrashView.h"
#include "support/FakeFileManager.h"
#include "support/PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace tidwick;
using tidwick::testing::FakeFileManager;
using tidwick::testing::PrivateBus;

namespace {

using Files = QMap<QString, QByteArray>;

// Creates parent folders first. A failed QVERIFY here returns from this helper only, though the
// test is still marked failed.
void write(const QString &path, const QByteArray &text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestTrashView : public QObject
{
    Q_OBJECT
private slots:
    // Files relative to a fixture with config/ (the user's), xdg/ (the
    // system's config), apps/ and sysapps/ (applications folders).
    void handlerRegistration_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<bool>("registered");
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Files\nExec=files %U\n";
        // Rows cover each source of an association and the ways one is voided.
        QTest::newRow("nothing") << Files{} << false;
        QTest::newRow("user's default")
            << Files{{"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/trash=files.desktop\n"},
                     {"sysapps/files.desktop", entry}}
            << true;
        QTest::newRow("system's added association")
            << Files{{"xdg/mimeapps.list", "[Added Associations]\nx-scheme-handler/trash=files.desktop;\n"},
                     {"apps/files.desktop", entry}}
            << true;
        QTest::newRow("mimeinfo.cache")
            << Files{{"sysapps/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/trash=files.desktop;\n"},
                     {"sysapps/files.desktop", entry}}
            << true;
        // The id kde-files.desktop names kde/files.desktop, because desktop file ids replace
        // subfolder separators with -.
        QTest::newRow("entry in a subfolder")
            << Files{{"sysapps/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/trash=kde-files.desktop;\n"},
                     {"sysapps/kde/files.desktop", entry}}
            << true;
        // An association whose desktop file cannot be found does not count.
        QTest::newRow("entry gone")
            << Files{{"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/trash=files.desktop\n"}}
            << false;
        // Only the exact x-scheme-handler/trash key matters; trashy and inode/directory do not.
        QTest::newRow("another scheme")
            << Files{{"sysapps/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/trashy=files.desktop;\n"
                                                "inode/directory=files.desktop;\n"},
                     {"sysapps/files.desktop", entry}}
            << false;
        QTest::newRow("in another group")
            << Files{{"config/mimeapps.list", "[Other]\nx-scheme-handler/trash=files.desktop\n"},
                     {"sysapps/files.desktop", entry}}
            << false;
        // Removed Associations in the user's config cancels the association the cache offers.
        QTest::newRow("removed by the user")
            << Files{{"config/mimeapps.list", "[Removed Associations]\nx-scheme-handler/trash=files.desktop;\n"},
                     {"sysapps/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/trash=files.desktop;\n"},
                     {"sysapps/files.desktop", entry}}
            << false;
    }

    void handlerRegistration()
    {
        QFETCH(Files, files);
        QFETCH(bool, registered);
        QTemporaryDir dir;
        for (auto it = files.begin(); it != files.end(); ++it)
            write(dir.filePath(it.key()), it.value());
        // An empty environment, not the system one, so nothing outside the fixture leaks in.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("xdg")));
        // Data folders hold applications/: the fixture's apps/ and sysapps/ stand in for them.
        const HandlerFolders folders{
            HandlerFolders::fromEnvironment(environment).configFolders,
            {dir.filePath(QStringLiteral("apps")), dir.filePath(QStringLiteral("sysapps"))}};
        QCOMPARE(trashHandlerRegistered(folders), registered);
    }

    void foldersFollowTheEnvironment()
    {
        QProcessEnvironment environment;
        // With XDG_CONFIG_HOME and XDG_CONFIG_DIRS unset, the config folders fall back to
        // ~/.config and /etc/xdg.
        environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ann"));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/opt/share:/usr/share"));
        const HandlerFolders folders = HandlerFolders::fromEnvironment(environment);
        QCOMPARE(folders.configFolders, (QStringList{QStringLiteral("/home/ann/.config"), QStringLiteral("/etc/xdg")}));
        // Applications folders are the data home (~/.local/share by default) followed by each
        // XDG_DATA_DIRS entry in order. Each has applications appended.
        QCOMPARE(folders.applicationFolders,
                 (QStringList{QStringLiteral("/home/ann/.local/share/applications"),
                              QStringLiteral("/opt/share/applications"), QStringLiteral("/usr/share/applications")}));
    }

    void fileManagerShowsTheTrash()
    {
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        QDBusConnection client = bus.connect(QStringLiteral("client"));
        // No file manager on the bus: a refusal, later.
        int refused = 0;
        // Weights tell the outcomes apart: a refusal adds 1 and a success 100. So exactly 1 means
        // one refusal and nothing else.
        showTrashInFileManager(client, [&refused](bool shown) { refused += shown ? 100 : 1; });
        // The callback has not run yet, so the answer must come later, from the event loop.
        QCOMPARE(refused, 0);
        // QTRY_COMPARE spins the event loop until the reply arrives or its timeout passes.
        QTRY_COMPARE(refused, 1);

        QThread managerThread;
        managerThread.start();
        FakeFileManager manager;
        // The fake lives in managerThread and answers there while this thread waits inside
        // QTRY_COMPARE.
        manager.moveToThread(&managerThread);
        QVERIFY(bus.serve(QStringLiteral("manager"), &manager, QStringLiteral("org.freedesktop.FileManager1"),
                          QStringLiteral("/org/freedesktop/FileManager1")));
        int shown = 0;
        // Weights are reversed here: 1 now counts a success.
        showTrashInFileManager(client, [&shown](bool answer) { shown += answer ? 1 : 100; });
        QTRY_COMPARE(shown, 1);
        QCOMPARE(manager.shown(), QList<QStringList>{{QStringLiteral("trash:///")}});

        // The thread is stopped before the locals go, since destroying a running QThread aborts.
        managerThread.quit();
        managerThread.wait();
    }
};

QTEST_GUILESS_MAIN(TestTrashView)
#include "tst_trashview.moc"

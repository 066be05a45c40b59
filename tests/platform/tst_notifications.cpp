/*
 * Tests how the application's notifications behave: the wording of the ready-to-sweep reminder,
 * the mapping from a notification centre's authorization to a permission status, and the D-Bus
 * backend running against a fake notification service. The recording centre covers text and
 * mapping without a bus. The bus tests start a private dbus-daemon through PrivateBus and serve
 * FakeNotificationServer on a worker thread. The client connection stays on the test thread, so
 * its blocking calls get answers. A SettingsStore backed by a temporary plist carries the granted
 * request and the last notification id from one centre instance to the next.
 */
#include "platform/FreedesktopNotifications.h"
#include "platform/SettingsStore.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace tidwick;
using tidwick::testing::PrivateBus;

// These registrations let QTest::addColumn and QFETCH carry the two enum types in data-driven
// rows; without them those columns would not compile.
Q_DECLARE_METATYPE(tidwick::NotificationAuthorization)
Q_DECLARE_METATYPE(tidwick::PermissionStatus)

namespace {

// Holds one Notify call as the fake service received it, so the tests can inspect every argument
// the client sent.
struct Shown {
    QString app;
    uint replaces = 0;
    QString summary;
    QString body;
    QString icon;
    QStringList actions;
    QVariantMap hints;
};

// A notification service on its own thread, so the blocking calls of the
// code under test can be answered.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Returns a copy taken under the mutex, because Notify appends on the server thread while the
    // test thread reads.
    QList<Shown> shown() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_shown;
    }

public slots:
    // Records the call and returns an id the way a real service does. A nonzero replaces is echoed
    // back; otherwise the id is 40 plus the count after appending. For example, the first fresh
    // notification makes the count 1 and returns 41, and a second call with replaces 41 returns 41
    // again. This is why the tests expect 41.
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(timeout);
        const QMutexLocker lock(&m_mutex);
        m_shown.append({app, replaces, summary, body, icon, actions, hints});
        return replaces != 0 ? replaces : uint(40 + m_shown.size());
    }
    // The answer goes in the return value and the three reference parameters, which QtDBus sends
    // back as extra output arguments.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    // Mutable so the const shown() can lock it.
    mutable QMutex m_mutex;
    QList<Shown> m_shown;
};

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT
private slots:
    void readyNotificationTexts_data()
    {
        QTest::addColumn<bool>("alwaysUseTrash");
        QTest::addColumn<double>("megabytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");

        // 6200 MB appears as "6.2 GB" with one decimal. The alwaysUseTrash flag changes only the
        // second sentence of the body.
        QTest::newRow("to the Trash") << true << 6200.0 << QStringLiteral("6.2 GB is ready to sweep")
                                      << QStringLiteral("Open Tidwick to review it. Everything goes to the Trash first.");
        QTest::newRow("deleting") << false << 6200.0 << QStringLiteral("6.2 GB is ready to sweep")
                                  << QStringLiteral("Open Tidwick to review it before anything is deleted.");
        // Below a gigabyte the size is written in whole megabytes, so 512.4 becomes "512 MB".
        QTest::newRow("megabytes") << true << 512.4 << QStringLiteral("512 MB is ready to sweep")
                                   << QStringLiteral("Open Tidwick to review it. Everything goes to the Trash first.");
    }

    void readyNotificationTexts()
    {
        QFETCH(bool, alwaysUseTrash);
        QFETCH(double, megabytes);
        QFETCH(QString, title);
        QFETCH(QString, body);

        RecordingNotifications centre(NotificationAuthorization::authorized);
        postReadyNotification(centre, alwaysUseTrash, megabytes);
        // Exactly one request must be posted, with the fixed identifier "ready-to-sweep" together
        // with the expected title and body.
        QCOMPARE(centre.posted(), (QList<NotificationRequest>{{QStringLiteral("ready-to-sweep"), title, body}}));
    }

    void permissionMapping_data()
    {
        QTest::addColumn<NotificationAuthorization>("authorization");
        QTest::addColumn<PermissionStatus>("expected");
        QTest::newRow("not determined") << NotificationAuthorization::notDetermined << PermissionStatus::notDetermined;
        QTest::newRow("denied") << NotificationAuthorization::denied << PermissionStatus::denied;
        QTest::newRow("authorized") << NotificationAuthorization::authorized << PermissionStatus::granted;
        // Provisional and ephemeral authorizations count as granted, the same as a full
        // authorization.
        QTest::newRow("provisional") << NotificationAuthorization::provisional << PermissionStatus::granted;
        QTest::newRow("ephemeral") << NotificationAuthorization::ephemeral << PermissionStatus::granted;
        // A value outside the enumerators maps to notDetermined rather than to granted or denied.
        QTest::newRow("unknown value") << NotificationAuthorization(42) << PermissionStatus::notDetermined;
    }

    void permissionMapping()
    {
        QFETCH(NotificationAuthorization, authorization);
        QFETCH(PermissionStatus, expected);
        RecordingNotifications centre(authorization);
        QCOMPARE(notificationPermission(centre), expected);
    }

    void desktopServiceAnswers()
    {
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");

        // The thread is started before the server moves onto it. QtDBus then delivers incoming
        // calls to the server's thread, where an event loop is running.
        QThread serverThread;
        serverThread.start();
        FakeNotificationServer server;
        server.moveToThread(&serverThread);
        QVERIFY(bus.serve(QStringLiteral("server"), &server, QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications")));

        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("defaults.plist")));
        {
            FreedesktopNotifications centre(bus.connect(QStringLiteral("client")), &store);
            // Before any request, the backend reports notDetermined even though a service is
            // present.
            QCOMPARE(notificationPermission(centre), PermissionStatus::notDetermined);
            centre.requestAuthorization();
            QCOMPARE(notificationPermission(centre), PermissionStatus::granted);

            // Two reminders are posted through the same centre. The first sets no replaces id; the
            // second carries the 41 the fake returned for the first.
            postReadyNotification(centre, true, 6200.0);
            postReadyNotification(centre, false, 7000.0);
            const QList<Shown> shown = server.shown();
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.at(0).app, QStringLiteral("Tidwick"));
            QCOMPARE(shown.at(0).summary, QStringLiteral("6.2 GB is ready to sweep"));
            QCOMPARE(shown.at(0).body, QStringLiteral("Open Tidwick to review it. Everything goes to the Trash first."));
            QCOMPARE(shown.at(0).replaces, 0u);
            // The second reminder replaces the first instead of stacking.
            QCOMPARE(shown.at(1).replaces, 41u);
            QCOMPARE(shown.at(1).summary, QStringLiteral("7.0 GB is ready to sweep"));
        }
        // The request is remembered across a restart.
        FreedesktopNotifications restarted(bus.connect(QStringLiteral("client2")), &store);
        QCOMPARE(notificationPermission(restarted), PermissionStatus::granted);

        // Without a service the request is answered with a refusal.
        bus.connect(QStringLiteral("server")).unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QCOMPARE(notificationPermission(restarted), PermissionStatus::denied);
        // add reports failure with false when the service is gone.
        QVERIFY(!restarted.add(readyNotification(true, 6200.0)));

        // The thread is stopped and joined before the QThread is destroyed; destroying a running
        // QThread aborts the program.
        serverThread.quit();
        serverThread.wait();
    }

    // The reminder replaces the one shown before the application restarted,
    // but never a notification of another service instance, whose ids
    // started over and may belong to someone else.
    void replacesItsNotificationAcrossRestarts()
    {
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        QThread serverThread;
        serverThread.start();
        // Both fakes hand out 41 for their first notification. The client therefore cannot tell
        // the instances apart by id alone.
        FakeNotificationServer first;
        FakeNotificationServer second;
        first.moveToThread(&serverThread);
        second.moveToThread(&serverThread);
        const QString service = QStringLiteral("org.freedesktop.Notifications");
        const QString path = QStringLiteral("/org/freedesktop/Notifications");
        QVERIFY(bus.serve(QStringLiteral("first"), &first, service, path));

        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("defaults.plist"));
        // Each call builds a new store and centre on a new connection name, which simulates a
        // separate run of the application.
        const auto postOnce = [&](const QString &connection) {
            SettingsStore store(settings);  // read back from the file each time
            FreedesktopNotifications centre(bus.connect(connection), &store);
            QVERIFY(centre.add(readyNotification(true, 6200.0)));
        };
        postOnce(QStringLiteral("run1"));
        postOnce(QStringLiteral("run2"));
        QCOMPARE(first.shown().size(), 2);
        QCOMPARE(first.shown().at(0).replaces, 0u);
        // The second run replaces id 41, which the first run stored in the settings file.
        QCOMPARE(first.shown().at(1).replaces, 41u);

        bus.connect(QStringLiteral("first")).unregisterService(service);
        QVERIFY(bus.serve(QStringLiteral("second"), &second, service, path));
        // The new service instance also starts its ids at 41. Even so, run3 must send replaces 0
        // and not reuse the stored 41.
        postOnce(QStringLiteral("run3"));
        postOnce(QStringLiteral("run4"));
        QCOMPARE(second.shown().size(), 2);
        QCOMPARE(second.shown().at(0).replaces, 0u);
        // From run4 onward, replacing works against the new instance.
        QCOMPARE(second.shown().at(1).replaces, 41u);

        serverThread.quit();
        serverThread.wait();
    }

    // The notification can be clicked: it names the application's icon and
    // entry and offers the default action, and a click on it (and only on
    // it, as the service reports it) asks for the window.
    void clickOnTheNotificationOpensTheWindow()
    {
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        QThread serverThread;
        serverThread.start();
        FakeNotificationServer server;
        server.moveToThread(&serverThread);
        const QString path = QStringLiteral("/org/freedesktop/Notifications");
        const QString interface = QStringLiteral("org.freedesktop.Notifications");
        QVERIFY(bus.serve(QStringLiteral("server"), &server, interface, path));
        QDBusConnection serverBus = bus.connect(QStringLiteral("server"));

        // No SettingsStore is passed here, so this centre is built with its one-argument
        // constructor.
        FreedesktopNotifications centre(bus.connect(QStringLiteral("client")));
        int opened = 0;
        centre.setOpenRequested([&opened] { ++opened; });
        QVERIFY(centre.add(readyNotification(true, 6200.0)));
        // constFirst is safe here because the add above returned true, and this fake records every
        // Notify call.
        const Shown shown = server.shown().constFirst();
        QCOMPARE(shown.icon, QStringLiteral("app.tidwick.Tidwick"));
        QCOMPARE(shown.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("app.tidwick.Tidwick"));
        // Actions form a flat list of key and label pairs, so the label for "default" sits just
        // after its key.
        QVERIFY(shown.actions.size() % 2 == 0);
        QVERIFY(shown.actions.contains(QStringLiteral("default")));
        QCOMPARE(shown.actions.at(shown.actions.indexOf(QStringLiteral("default")) + 1), QStringLiteral("Open Tidwick"));
        // The first notification on a fresh fake always gets id 41, as worked out at Notify.
        const uint ours = 41;

        // Each signal is sent from the given connection, so the client can check which bus name it
        // came from.
        const auto invoke = [&](QDBusConnection from, uint id, const QString &action) {
            QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("ActionInvoked"));
            signal << id << action;
            QVERIFY(from.send(signal));
            // A round trip on the same connection: the bus has routed the
            // signal before it answers, so signals arrive in this order.
            QVERIFY(from.interface()->isServiceRegistered(interface).isValid());
        };
        // Someone else's notification, another action, and a sender that is
        // not the notification service: none of them opens anything.
        invoke(serverBus, ours + 1, QStringLiteral("default"));
        // The id matches, but an action other than "default" must not open the window.
        invoke(serverBus, ours, QStringLiteral("snooze"));
        // This signal comes from a connection that does not own the notification service name.
        invoke(bus.connect(QStringLiteral("stranger")), ours, QStringLiteral("default"));
        invoke(serverBus, ours, QStringLiteral("default"));
        // QTRY_COMPARE spins the event loop until the client's signal handler has run, or times
        // out.
        QTRY_COMPARE(opened, 1);
        // Once more, so that a stray earlier signal would show up as a second opening.
        invoke(serverBus, ours, QStringLiteral("default"));
        QTRY_COMPARE(opened, 2);

        serverThread.quit();
        serverThread.wait();
    }

    void noBusMeansDenied()
    {
        // The socket path does not exist, so the connection is never established. The name
        // "nowhere" still registers it with QtDBus.
        FreedesktopNotifications centre(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                      QStringLiteral("nowhere")));
        QCOMPARE(notificationPermission(centre), PermissionStatus::notDetermined);
        centre.requestAuthorization();
        // With no bus, asking for authorization resolves to denied rather than staying
        // undetermined.
        QCOMPARE(notificationPermission(centre), PermissionStatus::denied);
        QVERIFY(!centre.add(readyNotification(true, 6200.0)));
        // Removes the named connection from QtDBus's registry, so it does not outlive the test.
        QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
    }
};

// Creates a QCoreApplication without a GUI, which is enough for QtDBus and event-loop waits. The
// moc include below is needed because the Q_OBJECT classes are declared in this .cpp file.
QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"

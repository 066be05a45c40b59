/*
 * Runs chooseFoldersThroughPortal against a fake FileChooser portal on a private D-Bus daemon.
 * Each test starts a PrivateBus, publishes FakePortal through servePortal, and calls choose on a
 * separate client connection; choose turns the chooser's two callbacks into counts in an Outcome.
 * FakePortal records each OpenFile and derives the request path the chooser listens on, so a test
 * can then send Response signals there from the portal or from another peer. Tests skip when no
 * dbus-daemon starts.
 */
#include "platform/FolderChooser.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using tidwick::testing::PrivateBus;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's side: records each OpenFile and answers when the test says.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    // The fallback test sets 2 and expects OpenFile never to be called; the default 4 lets it be
    // called.
    uint portalVersion = 4;
    QStringList titles;
    QList<QVariantMap> options;
    QString requestPath;

    uint version() const { return portalVersion; }

signals:
    void opened();

public slots:
    // Derives the path the way the portal does: the caller's unique name without its colon, with
    // dots made underscores, then the handle_token. A caller ':1.42' with token 't7' gets
    // '.../request/1_42/t7'. opened is emitted after recording, so a woken spy sees every field
    // set.
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &title, const QVariantMap &given)
    {
        Q_UNUSED(parentWindow);
        titles.append(title);
        options.append(given);
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        requestPath = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/')
                      + given.value(QStringLiteral("handle_token")).toString();
        emit opened();
        return QDBusObjectPath(requestPath);
    }
};

// A signal has no destination: the chooser can tell the portal's Response from another only by the
// connection that sends it.
QDBusMessage response(const QString &path, uint code, const QStringList &uris)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    signal << code << QVariantMap{{QStringLiteral("uris"), uris}};
    return signal;
}

// Its third value must reach the portal as current_folder, checked below as the path bytes plus a
// trailing NUL.
const FolderChoice choice{QStringLiteral("Pick folders to leave alone."), QStringLiteral("Ignore"),
                          QStringLiteral("/home/ann")};

// What the chooser handed back.
struct Outcome {
    // Counts, not flags, so a callback that fires twice shows up; picked keeps the last answer.
    int answers = 0;
    std::optional<QStringList> picked;
    int noPortal = 0;
};

} // namespace

class TestFolderChooser : public QObject
{
    Q_OBJECT
private slots:
    void thePortalsResponseIsTheAnswer_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<std::optional<QStringList>>("picked");
        const QStringList two{QStringLiteral("file:///home/ann/Old%20Projects"), QStringLiteral("file:///srv/media")};
        QTest::newRow("chosen") << 0u << std::optional(two);
        // Non-zero codes send an empty list and expect no value at all, not an empty one.
        QTest::newRow("cancelled") << 1u << std::optional<QStringList>();
        QTest::newRow("ended otherwise") << 2u << std::optional<QStringList>();
    }

    void thePortalsResponseIsTheAnswer()
    {
        QFETCH(uint, code);
        QFETCH(std::optional<QStringList>, picked);
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        FakePortal portal;
        QDBusConnection portalBus = servePortal(bus, portal);

        Outcome outcome;
        QSignalSpy opened(&portal, &FakePortal::opened);
        choose(bus.connect(QStringLiteral("client")), outcome);
        QVERIFY(opened.wait(5000));
        QCOMPARE(portal.titles, QStringList{choice.message});
        const QVariantMap options = portal.options.value(0);
        QCOMPARE(options.value(QStringLiteral("directory")).toBool(), true);
        QCOMPARE(options.value(QStringLiteral("multiple")).toBool(), true);
        QCOMPARE(options.value(QStringLiteral("accept_label")).toString(), choice.acceptLabel);
        QCOMPARE(options.value(QStringLiteral("current_folder")).toByteArray(), QByteArray("/home/ann\0", 10));
        // The user is still choosing: nothing is answered yet.
        QTest::qWait(50);
        QCOMPARE(outcome.answers, 0);

        // Sent from the portal's connection, so the sender owns the portal name; value_or gives
        // the cancelled rows an empty list.
        QVERIFY(portalBus.send(response(portal.requestPath, code, picked.value_or(QStringList{}))));
        QTRY_COMPARE(outcome.answers, 1);
        QCOMPARE(outcome.picked, picked);
        QCOMPARE(outcome.noPortal, 0);
        // A second Response for the same request is not a second answer.
        QVERIFY(portalBus.send(response(portal.requestPath, 0, {QStringLiteral("file:///etc")})));
        QTest::qWait(100);
        QCOMPARE(outcome.answers, 1);
    }

    // Only the portal answers for the portal: a Response another peer sends
    // on the request's path chooses nothing.
    void aResponseFromAnotherPeerIsIgnored()
    {
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        FakePortal portal;
        QDBusConnection portalBus = servePortal(bus, portal);
        // Another connection on the same bus: only its unique name sets its Response apart from
        // the portal's.
        QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
        Outcome outcome;
        QSignalSpy opened(&portal, &FakePortal::opened);
        choose(bus.connect(QStringLiteral("client")), outcome);
        QVERIFY(opened.wait(5000));
        QVERIFY(impostor.send(response(portal.requestPath, 0, {QStringLiteral("file:///")})));
        QTest::qWait(200);
        QCOMPARE(outcome.answers, 0);
        QVERIFY(portalBus.send(response(portal.requestPath, 0, {QStringLiteral("file:///home/ann/a")})));
        QTRY_COMPARE(outcome.answers, 1);
        QCOMPARE(outcome.picked, std::optional(QStringList{QStringLiteral("file:///home/ann/a")}));
    }

    void withoutAPortalThatChoosesFoldersTheFallbackRuns_data()
    {
        QTest::addColumn<bool>("portalThere");
        QTest::addColumn<uint>("version");
        QTest::newRow("no portal") << false << 0u;
        QTest::newRow("portal without folders") << true << 2u;
    }

    void withoutAPortalThatChoosesFoldersTheFallbackRuns()
    {
        QFETCH(bool, portalThere);
        QFETCH(uint, version);
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        FakePortal portal;
        portal.portalVersion = version;
        if (portalThere)
            servePortal(bus, portal);
        Outcome outcome;
        choose(bus.connect(QStringLiteral("client")), outcome);
        // Never inside the call: the bus is not waited for.
        QCOMPARE(outcome.noPortal, 0);
        // The fallback then arrives through the event loop, exactly once.
        QTRY_COMPARE(outcome.noPortal, 1);
        QCOMPARE(outcome.answers, 0);
        QVERIFY(portal.titles.isEmpty());
    }

    void withoutABusTheFallbackRuns()
    {
        Outcome outcome;
        choose(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("none")),
               outcome);
        // No wait: a connection that never reached a bus falls back inside the call.
        QCOMPARE(outcome.noPortal, 1);
        QCOMPARE(outcome.answers, 0);
        // Frees the connection name so it can be used again.
        QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    }

private:
    // Exports OpenFile and version at the portal path, then claims the name; a Response counts as
    // the portal's only when sent on the returned connection.
    static QDBusConnection servePortal(PrivateBus &bus, FakePortal &portal)
    {
        QDBusConnection portalBus = bus.connect(QStringLiteral("portal"));
        portalBus.registerObject(portalPath, &portal,
                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        portalBus.registerService(portalService);
        return portalBus;
    }

    static void choose(const QDBusConnection &client, Outcome &outcome)
    {
        // The lambdas hold outcome by reference, so it must outlive every wait in which they might
        // run.
        chooseFoldersThroughPortal(
            client, choice,
            [&outcome](std::optional<QStringList> picked) {
                ++outcome.answers;
                outcome.picked = std::move(picked);
            },
            [&outcome] { ++outcome.noPortal; });
    }
};

QTEST_GUILESS_MAIN(TestFolderChooser)
#include "tst_folderchooser.moc"

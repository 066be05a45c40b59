/*
 * Tests revealInFileManager, which asks the org.freedesktop.FileManager1 service on a D-Bus
 * connection to show an item, then reports through a callback. A private bus serves a fake file
 * manager that records the URIs and startup ids it gets. Tests skip when no bus daemon can start.
 * Cases cover the encoded URI, a bus with no such service, and a bus that cannot be reached.
 */
#include "platform/FileManagerReveal.h"
#include "support/FakeFileManager.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using tidwick::testing::FakeFileManager;
using tidwick::testing::PrivateBus;

class TestFileManagerReveal : public QObject
{
    Q_OBJECT
private slots:
    void fileManagerShowsTheItem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::newRow("folder") << QStringLiteral("/home/ann/Library/Caches/com.example")
                                << QStringLiteral("file:///home/ann/Library/Caches/com.example");
        // Spaces, a hash and non-ASCII letters must reach the file manager as
        // one encoded URI, not as a fragment or a second item.
        QTest::newRow("awkward name") << QStringLiteral("/home/ann/Big #1 Café.mov")
                                      << QStringLiteral("file:///home/ann/Big%20%231%20Caf%C3%A9.mov");
        // Doubled slashes and "/./" are removed before encoding.
        QTest::newRow("untidy path") << QStringLiteral("/home/ann//Downloads/./setup.dmg")
                                     << QStringLiteral("file:///home/ann/Downloads/setup.dmg");
    }

    void fileManagerShowsTheItem()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        FakeFileManager manager;
        // The fake is registered under the well-known service name and object path the reveal call
        // targets.
        QVERIFY(bus.serve(QStringLiteral("manager"), &manager, QStringLiteral("org.freedesktop.FileManager1"),
                          QStringLiteral("/org/freedesktop/FileManager1")));

        QList<bool> answers;
        QSignalSpy called(&manager, &FakeFileManager::called);
        revealInFileManager(path, bus.connect(QStringLiteral("client")), [&](bool shown) { answers.append(shown); });
        QVERIFY(called.wait(5000));
        QCOMPARE(manager.shown(), (QList<QStringList>{{uri}}));
        // One call with an empty startup id.
        QCOMPARE(manager.startupIds(), QStringList{QString()});
        // The callback fires once, with true, after the reply arrives.
        QTRY_COMPARE(answers, QList<bool>{true});
    }

    void withoutAFileManagerNothingShowsIt()
    {
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        QList<bool> answers;
        revealInFileManager(QStringLiteral("/home/ann/Downloads/setup.dmg"), bus.connect(QStringLiteral("client")),
                            [&](bool shown) { answers.append(shown); });
        // Nothing has been answered yet: the call does not wait for the bus.
        QVERIFY(answers.isEmpty());
        // With no service registered, the answer arrives later and is false.
        QTRY_COMPARE(answers, QList<bool>{false});
    }

    void withoutABusNothingShowsIt()
    {
        QList<bool> answers;
        revealInFileManager(QStringLiteral("/home/ann/Music/Song.mp3"),
                            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                          QStringLiteral("none")),
                            [&](bool shown) { answers.append(shown); });
        // An unreachable bus is answered false at once, before the call returns.
        QCOMPARE(answers, QList<bool>{false});
        // Removes the named connection so it does not linger for later tests.
        QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(TestFileManagerReveal)
#include "tst_filemanagerreveal.moc"

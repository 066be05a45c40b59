#include "platform/FileManagerReveal.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using tidwick::testing::PrivateBus;

namespace {

// The file manager's side of the call, answering in this thread's loop.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
    QStringList startupIds;

signals:
    void called();

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
        emit called();
    }
};

} // namespace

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
        QDBusConnection serverBus = bus.connect(QStringLiteral("manager"));
        QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        QList<QUrl> opened;
        QSignalSpy called(&manager, &FakeFileManager::called);
        revealInFileManager(path, bus.connect(QStringLiteral("client")), [&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QVERIFY(called.wait(5000));
        QCOMPARE(manager.shown, (QList<QStringList>{{uri}}));
        QCOMPARE(manager.startupIds, QStringList{QString()});
        // The answer arrives later; it must not open the folder as well.
        QTest::qWait(100);
        QVERIFY(opened.isEmpty());
    }

    void withoutAFileManagerTheFolderOpens()
    {
        PrivateBus bus;
        if (!bus.isValid())
            QSKIP("dbus-daemon is not available");
        QList<QUrl> opened;
        revealInFileManager(QStringLiteral("/home/ann/Downloads/setup.dmg"), bus.connect(QStringLiteral("client")),
                            [&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        // Nothing has been opened yet: the call does not wait for the bus.
        QVERIFY(opened.isEmpty());
        QTRY_COMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/ann/Downloads"))}));
    }

    void withoutABusTheFolderOpens()
    {
        QList<QUrl> opened;
        revealInFileManager(QStringLiteral("/home/ann/Music/Song.mp3"),
                            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                          QStringLiteral("none")),
                            [&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/ann/Music"))}));
        QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(TestFileManagerReveal)
#include "tst_filemanagerreveal.moc"

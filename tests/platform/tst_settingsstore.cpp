/*
 * Tests the settings store and its file helpers. settingsSaveProblem is checked against what
 * stands where the settings folder goes. The store is checked against a FIFO, folder or link at
 * the settings path, and against a link to a real file. The tests also cover data values taken out
 * before the size-capped parser, and whole-file replacement by rename on every write. Each test
 * builds its own FixtureHome, so no row sees another's files.
 */
#include "platform/FileInfo.h"
#include "platform/PropertyList.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsStore.h"
#include "support/FileFaults.h"
#include "support/FixtureHome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

using namespace tidwick;
using tidwick::testing::FixtureHome;
using tidwick::testing::ImmutableFlag;

namespace {

// Returns the marker "<missing>" when the file can't be opened, so a later startsWith or
// comparison fails instead of matching an empty read.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Reads the file back the way a new store would; when readSettingsFile gives no values the map is
// empty, so lookups yield invalid QVariants rather than dereferencing nothing.
QVariantMap saved(const QString &path)
{
    const auto values = readSettingsFile(path).values;
    return values ? *values : QVariantMap();
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    // Whether the settings can be saved is found by trying, and the answer
    // names the place; the try leaves nothing behind.
    void saveProblemIsFoundByTrying_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");  // what follows the folder in the answer; empty: no problem
        // An empty expected text means settingsSaveProblem must answer with an empty string.
        QTest::newRow("writable") << "none" << QString();
        // A folder not yet made is no problem: the row expects an empty answer, as for a writable
        // folder.
        QTest::newRow("folder not made yet") << "missing" << QString();
        QTest::newRow("a file where the folder goes") << "file" << " is not a folder";
        QTest::newRow("immutable folder") << "immutable" << " can’t be written to";
    }
    void saveProblemIsFoundByTrying()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        FixtureHome fx;
        const QString folder = fx.homePath(QStringLiteral(".config/Tidwick"));
        const QString path = folder + QStringLiteral("/app.plist");
        // For "file" a plain file takes the folder's place; every other row except "missing" gets
        // a real folder first.
        if (fault == QLatin1String("file"))
            fx.writeText(folder, "not a folder");
        else if (fault != QLatin1String("missing"))
            QVERIFY(QDir().mkpath(folder));
        // Held in a unique_ptr so the flag lives until the test ends, past the settingsSaveProblem
        // call.
        std::unique_ptr<ImmutableFlag> flag;
        if (fault == QLatin1String("immutable")) {
            flag = std::make_unique<ImmutableFlag>(folder);
            // Setting the flag can fail without root or on a file system lacking it; the row is
            // skipped then, since otherwise the folder would simply be writable.
            if (!flag->isSet())
                QSKIP("the immutable flag needs root and a file system that has it");
        }
        const QString problem = settingsSaveProblem(path);
        if (said.isEmpty()) {
            QCOMPARE(problem, QString());
            // Hidden and system entries are listed too, so a leftover probe file of any name fails
            // the check.
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList());
        } else {
            // The answer is the folder path with the row's text appended, e.g. folder + " is not a
            // folder".
            QCOMPARE(problem, folder + said);
        }
    }

    // Something other than a plain file at the path: the store opens at once
    // (a FIFO must not block the start), works from memory, and never
    // replaces or writes into what is there.
    void otherThingsAtThePathAreLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("link to a FIFO") << "fifo link";
    }
    void otherThingsAtThePathAreLeftAlone()
    {
        QFETCH(QString, kind);
        FixtureHome fx;
        const QString path = fx.homePath(QStringLiteral(".config/Tidwick/app.plist"));
        // The parent folder exists first, so each kind is made at the settings file's own place.
        QDir().mkpath(fx.homePath(QStringLiteral(".config/Tidwick")));
        if (kind == QLatin1String("fifo"))
            fx.makeFifo(path);
        else if (kind == QLatin1String("folder"))
            fx.makeFolder(path);
        else if (kind == QLatin1String("dangling"))
            fx.makeSymlink(path, fx.homePath(QStringLiteral("nowhere.plist")));
        else
            fx.makeSymlink(path, fx.makeFifo(fx.homePath(QStringLiteral("pipe"))));
        // lstat, not stat: the entry at the path itself is recorded, so for links it is the link,
        // not what it leads to.
        const auto before = lstatPath(path);
        QVERIFY(before);
        {
            // The inner scope ends the store before the after-checks, so anything its destruction
            // would write has happened.
            SettingsStore store(path);
            // Every kind counts as a failed read, yet the store still answers: a value set is read
            // back even after flush.
            QVERIFY(store.readFailed());
            QVERIFY(!store.value(QStringLiteral("hasOnboarded")).isValid());
            store.setValue(QStringLiteral("hasOnboarded"), true);
            store.flush();
            QCOMPARE(store.value(QStringLiteral("hasOnboarded")), QVariant(true));
        }
        const auto after = lstatPath(path);
        QVERIFY(after);
        // Same inode and same type bits: nothing was renamed over the entry.
        QCOMPARE(after->st_ino, before->st_ino);
        QCOMPARE(after->st_mode, before->st_mode);
        // No ".unreadable" copy appears beside the path, so the store did not move the entry
        // aside.
        QVERIFY(!exists(path + QStringLiteral(".unreadable")));
        // Writing did not create the dangling link's target.
        QVERIFY(!exists(fx.homePath(QStringLiteral("nowhere.plist"))));
        const QDir folder(fx.homePath(QStringLiteral(".config/Tidwick")));
        // Only app.plist remains in the folder: no temporary file is left from a flush that
        // couldn't complete.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("app.plist")});
    }

    // A link to a plain file is the user's arrangement: read through it, and
    // written to the file it names, the link kept.
    void aLinkToAFileIsKept()
    {
        FixtureHome fx;
        const QString real = fx.writePlist(fx.homePath(QStringLiteral("dotfiles/app.plist")),
                                           {{QStringLiteral("scanSchedule"), QStringLiteral("Off")}});
        // makeSymlink returns the link's path; the store is given the link, not the real file.
        const QString path = fx.makeSymlink(fx.homePath(QStringLiteral(".config/app.plist")), real);
        {
            SettingsStore store(path);
            QVERIFY(!store.readFailed());
            QCOMPARE(store.value(QStringLiteral("scanSchedule")), QVariant(QStringLiteral("Off")));
            store.setValue(QStringLiteral("hasOnboarded"), true);
        }
        // After the store closed and saved, the path is still a link, and the values are read from
        // the file it names.
        QVERIFY(isSymlink(path));
        // Both the key read at opening and the one set afterwards are in the saved file: the write
        // kept what was read.
        const QVariantMap values = saved(real);
        QCOMPARE(values.value(QStringLiteral("hasOnboarded")), QVariant(true));
        QCOMPARE(values.value(QStringLiteral("scanSchedule")), QVariant(QStringLiteral("Off")));
    }

    // Data values are read outside the parser's size cap: a settings file
    // that a large history pushed over it still gives every small setting.
    void largeDataDoesNotCostTheSmallSettings()
    {
        FixtureHome fx;
        // A 20 MiB data value makes the written file larger than propertyListSizeCap.
        QByteArray history(20 * 1024 * 1024, 'h');
        history[0] = '[';
        const QVariantMap values{{QStringLiteral("hasOnboarded"), true},
                                 {QStringLiteral("ignoredFolders"), QStringList{QStringLiteral("/a")}},
                                 {QStringLiteral("sweepHistory"), history},
                                 {QStringLiteral("small"), QByteArray("\x01\x02", 2)}};
        const QString path = fx.writeText(fx.homePath(QStringLiteral("app.plist")), toXmlPropertyList(values));
        // Confirms the precondition: without a file over the cap the test would pass trivially.
        QVERIFY(QFileInfo(path).size() > propertyListSizeCap);
        SettingsStore store(path);
        QVERIFY(!store.readFailed());
        QCOMPARE(store.value(QStringLiteral("hasOnboarded")), QVariant(true));
        QCOMPARE(store.value(QStringLiteral("ignoredFolders")).toStringList(), QStringList{QStringLiteral("/a")});
        // The large value comes back byte for byte, as well as the small settings around it.
        QCOMPARE(store.value(QStringLiteral("sweepHistory")).toByteArray(), history);
        QCOMPARE(store.value(QStringLiteral("small")).toByteArray(), QByteArray("\x01\x02", 2));
    }

    // takeRootData removes only data values directly under the root dictionary and returns them. A
    // nested data value stays, and so does a string whose text looks like a data element. An empty
    // data value is still taken.
    void rootDataIsTakenOutExactly()
    {
        QByteArray xml = toXmlPropertyList(QVariantMap{
            {QStringLiteral("a"), QByteArray("one")},
            {QStringLiteral("b"), QVariantMap{{QStringLiteral("nested"), QByteArray("stays")}}},
            {QStringLiteral("c"), QStringLiteral("<data>not data</data>")},
            {QStringLiteral("d"), QByteArray()}});
        // xml is changed in place: parsing it afterwards finds only the keys that were not taken.
        const QVariantMap taken = takeRootData(xml);
        QCOMPARE(taken, (QVariantMap{{QStringLiteral("a"), QByteArray("one")}, {QStringLiteral("d"), QByteArray()}}));
        const auto rest = parsePropertyList(xml);
        QVERIFY(rest);
        // Keys come back sorted from QVariantMap, so the order b, c is fixed.
        QCOMPARE(rest->toMap().keys(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(rest->toMap().value(QStringLiteral("b")).toMap().value(QStringLiteral("nested")),
                 QVariant(QByteArray("stays")));
    }

    // Every change replaces the whole file by a rename; the store that reads
    // it next finds each value with its type.
    void writesReplaceTheFileWhole()
    {
        FixtureHome fx;
        // None of these folders exist yet; the store opens without a read failure and the flush
        // makes them.
        const QString path = fx.homePath(QStringLiteral("new/folder/app.plist"));
        {
            SettingsStore store(path);
            QVERIFY(!store.readFailed());
            store.setValue(QStringLiteral("flag"), false);
            store.setValue(QStringLiteral("list"), QStringList{QStringLiteral("x")});
            store.flush();
            // The inode of the first written file; after a removal and a flush the path holds a
            // different inode, so the file was replaced by rename, not rewritten in place.
            const ino_t first = lstatPath(path)->st_ino;
            // The settings file's permission bits are 0600.
            QCOMPARE(lstatPath(path)->st_mode & 0777, 0600u);
            store.remove(QStringLiteral("list"));
            store.flush();
            QVERIFY(lstatPath(path)->st_ino != first);
        }
        SettingsStore again(path);
        QCOMPARE(again.value(QStringLiteral("flag")), QVariant(false));
        QVERIFY(!again.value(QStringLiteral("list")).isValid());
        // Only app.plist is in the folder, so no temporary file is left from either write.
        QCOMPARE(QDir(fx.homePath(QStringLiteral("new/folder"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("app.plist")});
        // The saved file is an XML property list.
        QVERIFY(contents(path).startsWith("<?xml"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"

#include "platform/FileInfo.h"
#include "platform/HistoryStore.h"
#include "support/FixtureHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace tidwick;
using tidwick::testing::FixtureHome;

namespace {

using Pairs = QMap<QString, QString>;

HistoryEntry entry(const QString &summary, const Pairs &trashed, bool restored = false)
{
    static int minutes = 0;
    return {QUuid::createUuid(), QDateTime(QDate(2026, 6, 15), QTime(9, minutes++ % 60), Qt::UTC), summary,
            trashed, restored};
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

std::pair<ino_t, qint64> identity(const QString &path)
{
    const auto st = lstatPath(path);
    return st ? std::pair(st->st_ino, qint64(st->st_mtim.tv_nsec) + qint64(st->st_mtim.tv_sec) * 1'000'000'000)
              : std::pair(ino_t(0), qint64(0));
}

QString folderIn(FixtureHome &fx)
{
    return fx.rootPath(QStringLiteral("state/history"));
}

// A removal's journal left the way a process that dies leaves it: written,
// never let go.
void journalInChild(const QString &folder, const QUuid &id, const Pairs &moves)
{
    const pid_t child = ::fork();
    if (child == 0) {
        HistoryStore store(folder);
        const auto journal = store.openJournal(id, QDateTime(QDate(2026, 6, 14), QTime(8, 0), Qt::UTC));
        for (auto it = moves.begin(); it != moves.end(); ++it)
            journal->append(it.key(), it.value());
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT
private slots:
    void nothingStoredYet()
    {
        FixtureHome fx;
        HistoryStore store(folderIn(fx));
        QCOMPARE(store.load(10), std::nullopt);
        HistoryStore memory{QString()};
        memory.save({entry("a", {})});
        QCOMPARE(memory.load(10), std::nullopt);
    }

    // Pairs are written when an entry's pairs change, never for a change of
    // its other fields; files no entry refers to go.
    void writesOnlyWhatChanged()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        HistoryEntry moved = entry("3 items · 1 MB", {{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/b"}});
        HistoryEntry deleted = entry("2 items · 2 MB", {});
        HistoryEntry other = entry("1 item · 1 KB", {{"/h/c", "/t/files/c"}});
        HistoryStore store(folder);
        store.save({moved, deleted, other});
        store.flush();
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 2);
        const QString movedFile = folder + QLatin1Char('/') + filesIn(folder, idText(moved.id) + QLatin1Char('*')).value(0);
        const QString otherFile = folder + QLatin1Char('/') + filesIn(folder, idText(other.id) + QLatin1Char('*')).value(0);
        const auto before = identity(movedFile);

        moved.restored = true;
        other.trashed.remove(QStringLiteral("/h/c"));
        other.trashed.insert(QStringLiteral("/h/d"), QStringLiteral("/t/files/d"));
        store.save({moved, deleted, other});
        store.flush();
        QCOMPARE(identity(movedFile), before);
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 2);
        QVERIFY(!exists(otherFile));
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{moved, deleted, other}));

        store.save({deleted});
        store.flush();
        QVERIFY(filesIn(folder, QStringLiteral("*.pairs")).isEmpty());
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{deleted}));
        QCOMPARE(filesIn(folder, QStringLiteral(".*")), QStringList());
    }

    // What was read is not written again, and stays whole while the store
    // replaces and removes the files it came from.
    void entriesReadOutliveTheirFiles()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const Pairs pairs{{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/b"}};
        HistoryStore store(folder);
        store.save({entry("moved", pairs)});
        store.flush();
        const auto loaded = store.load(10);
        QVERIFY(loaded && loaded->size() == 1);
        const QString file = folder + QLatin1Char('/') + filesIn(folder, QStringLiteral("*.pairs")).value(0);
        const auto before = identity(file);
        store.save(*loaded);
        store.flush();
        QCOMPARE(identity(file), before);

        HistoryEntry changed = loaded->first();
        changed.trashed.remove(QStringLiteral("/h/a"));
        store.save({changed});
        store.save({});
        store.flush();
        QVERIFY(filesIn(folder, QStringLiteral("*.pairs")).isEmpty());
        QCOMPARE(loaded->first().trashed.toMap(), pairs);
        QCOMPARE(changed.trashed.toMap(), (Pairs{{"/h/b", "/t/files/b"}}));
    }

    void readsBackWhatItWrote()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        Pairs many;
        for (int i = 0; i < 100'000; ++i)
            many.insert(QStringLiteral("/Users/ann/Library/Logs/app/%1.log").arg(i),
                        QStringLiteral("/Users/ann/.local/share/Trash/files/%1.log").arg(i));
        QList<HistoryEntry> entries;
        for (int i = 0; i < 12; ++i)
            entries.append(entry(QString::number(i), i == 0 ? many : Pairs{{"/h/x", "/t/files/x"}}, i == 3));
        {
            HistoryStore store(folder);
            store.save(entries);
        }
        const auto loaded = HistoryStore(folder).load(10);
        QVERIFY(loaded);
        QCOMPARE(*loaded, entries.first(10));
        QCOMPARE(loaded->first().trashed.size(), 100'000);
        // The two past the cap are gone with the next start's tidying.
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 10);
    }

    // Files that do not read give an empty history, as one undecodable entry
    // always has; nothing outside the folder is read.
    void damagedFilesGiveAnEmptyHistory_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("index not JSON") << "index";
        QTest::newRow("pairs file missing") << "missing";
        QTest::newRow("pairs file of another kind") << "magic";
        QTest::newRow("pairs file cut short") << "short";
        QTest::newRow("count does not match") << "count";
        QTest::newRow("pairs file outside the folder") << "outside";
        QTest::newRow("date out of range") << "date";
    }
    void damagedFilesGiveAnEmptyHistory()
    {
        QFETCH(QString, damage);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const HistoryEntry moved = entry("moved", {{"/h/a", "/t/files/a"}});
        {
            HistoryStore store(folder);
            store.save({entry("deleted", {}), moved});
        }
        const QString index = folder + QStringLiteral("/index.json");
        const QString pairs = folder + QLatin1Char('/') + filesIn(folder, QStringLiteral("*.pairs")).value(0);
        QJsonObject root = QJsonDocument::fromJson(contents(index)).object();
        QJsonArray list = root.value(QStringLiteral("entries")).toArray();
        QJsonObject second = list.at(1).toObject();
        if (damage == QLatin1String("index"))
            fx.writeText(index, "{\"entries\":[");
        else if (damage == QLatin1String("missing"))
            QFile::remove(pairs);
        else if (damage == QLatin1String("magic"))
            fx.writeText(pairs, "XXPAIRS1");
        else if (damage == QLatin1String("short"))
            fx.writeText(pairs, contents(pairs).chopped(1));
        else if (damage == QLatin1String("count"))
            second.insert(QStringLiteral("count"), 2);
        else if (damage == QLatin1String("outside"))
            second.insert(QStringLiteral("pairs"), QStringLiteral("../") + fileName(pairs));
        else
            second.insert(QStringLiteral("date"), 1e15);
        if (second != list.at(1).toObject()) {
            list.replace(1, second);
            root.insert(QStringLiteral("entries"), list);
            fx.writeText(index, QJsonDocument(root).toJson());
        }
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>()));
    }

    // A journal is read back only when its process died with it; one whose
    // entry was recorded after all just goes.
    void journalsLeftBehind()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const QUuid cut = QUuid::createUuid();
        const QUuid recorded = QUuid::createUuid();
        journalInChild(folder, cut, {{"/h/b", "/t/files/b"}, {"/h/a", "/t/files/a"}});
        journalInChild(folder, recorded, {{"/h/c", "/t/files/c"}});
        HistoryStore store(folder);
        const auto live = store.openJournal(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
        live->append(QStringLiteral("/h/d"), QStringLiteral("/t/files/d"));
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), 3);

        const QList<LeftJournal> left = store.leftJournals({recorded});
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id, cut);
        QCOMPARE(left.first().started, QDateTime(QDate(2026, 6, 14), QTime(8, 0), Qt::UTC));
        QCOMPARE(left.first().moves.toMap(), (Pairs{{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/b"}}));
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), 2);
        store.dropJournal(cut);
        store.flush();
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), 1);
    }

    // The record of moves goes with the last owner, after the saves before it.
    void aJournalGoesWithItsLastOwner()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        HistoryStore store(folder);
        auto journal = store.openJournal(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
        const Pairs moves{{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/b"}};
        for (auto it = moves.begin(); it != moves.end(); ++it)
            journal->append(it.key(), it.value());
        QVERIFY(journal->matches(moves));
        QVERIFY(!journal->matches({{"/h/a", "/t/files/a"}}));
        QVERIFY(!journal->matches({{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/c"}}));
        store.save({entry("moved", moves)});
        journal.reset();
        store.flush();
        QVERIFY(filesIn(folder, QStringLiteral("*.journal")).isEmpty());
        QCOMPARE(HistoryStore(folder).load(10)->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"

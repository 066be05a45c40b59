/*
 * Exercises HistoryStore: a history kept as index.json plus a .pairs file for each entry that has
 * trashed pairs, and the journals a removal writes before its moves. Tests build entries with
 * entry, save and flush (or let the store go out of scope), inspect the folder with filesIn,
 * identity and contents, and read back through a fresh store. Damage is made by editing the files
 * or the index directly. Journals are left by forked children that exit without closing them, and
 * two tests trace the writer through runTraced to watch locking and sync order at each system
 * call. Tests that need a private mount namespace, loop devices or tracing skip without them.
 */
#include "platform/AtomicFile.h"
#include "platform/FileInfo.h"
#include "platform/FreedesktopTrash.h"
#include "platform/HistoryStore.h"
#include "platform/MountTable.h"
#include "platform/TrashVolumes.h"
#include "support/FileFaults.h"
#include "support/FixtureHome.h"
#include "support/FoundTargets.h"
#include "support/HistoryIndex.h"
#include "support/TracedChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtEndian>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tidwick;
using tidwick::testing::changeHistoryIndex;
using tidwick::testing::FixtureHome;
using tidwick::testing::runTraced;
using tidwick::testing::SyscallStop;

namespace {

using Pairs = QMap<QString, QString>;
using tidwick::testing::TmpfsMount;

// Set once in initTestCase: true when this process has its own mount namespace, which the
// full-disk and drive tests need; they skip otherwise.
bool g_privateMounts = false;

// Each call gives a fresh id and a date one minute after the previous call's, wrapping after sixty
// calls. The counter is static, so it runs on across tests; tests whose outcome depends on order
// among entries set dates themselves.
HistoryEntry entry(const QString &summary, const Pairs &trashed, bool restored = false)
{
    static int minutes = 0;
    return {QUuid::createUuid(), QDateTime(QDate(2026, 6, 15), QTime(9, minutes++ % 60), Qt::UTC), summary,
            trashed, restored};
}

// An unreadable or missing file gives empty bytes, the same as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Upper case, no braces: the form each entry's files start with, so filesIn finds them by this
// prefix.
QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QStringList filesIn(const QString &folder, const QString &pattern)
{
    // Hidden is included so dot-files the store might leave behind are listed too; names come
    // sorted.
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Inode and modification time in nanoseconds. An unchanged pair shows a file was neither replaced
// by a new one (new inode) nor written over in place (new time). A missing file gives (0, 0).
std::pair<ino_t, qint64> identity(const QString &path)
{
    const auto st = lstatPath(path);
    return st ? std::pair(st->st_ino, qint64(st->st_mtim.tv_nsec) + qint64(st->st_mtim.tv_sec) * 1'000'000'000)
              : std::pair(ino_t(0), qint64(0));
}

// The entries whose pairs read whole, once every entry's pairs are read
// (as the application reads them just after start).
QList<HistoryEntry> readWhole(const QList<HistoryEntry> &entries)
{
    QList<HistoryEntry> whole;
    for (const HistoryEntry &entry : entries) {
        // size() forces the lazily read pairs in; only after that does isDamaged tell whether they
        // read whole.
        entry.trashed.size();
        if (!entry.trashed.isDamaged())
            whole.append(entry);
    }
    return whole;
}

QString folderIn(FixtureHome &fx)
{
    return fx.rootPath(QStringLiteral("state/history"));
}

QSet<QUuid> idsOf(const QList<HistoryEntry> &entries)
{
    QSet<QUuid> ids;
    for (const HistoryEntry &entry : entries)
        ids.insert(entry.id);
    return ids;
}

// A removal's journal left the way a process that dies leaves it: written,
// never let go.
void journalInChild(const QString &folder, const QUuid &id, const Pairs &moves)
{
    // The child makes the store and journal and writes the moves; _exit then skips destructors and
    // exit handlers, so the journal is never closed or dropped and stays as a dead process leaves
    // it. The parent waits, so the file is complete when this returns.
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

QString journalPath(const QString &folder, const QUuid &id)
{
    // The journal file for an id: '<ID>.journal' in the folder, with ID as idText writes it.
    return folder + QLatin1Char('/') + idText(id) + QStringLiteral(".journal");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when every byte was written after truncating.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Whether another process holds the store's folder locked (making a journal, saving).
bool folderBusy(const QString &folder)
{
    // Tries a non-blocking exclusive flock on a descriptor of its own: it fails only while another
    // open file description holds a lock on the folder, and closing releases the probe's own lock
    // at once. A folder that can't be opened counts as not busy.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool busy = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0)
        ::close(fd);
    return busy;
}

// What a traced process's descriptor names.
QString descriptorTarget(pid_t pid, long fd)
{
    // Each /proc/<pid>/fd entry is a link to the path its descriptor was opened on.
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd));
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_privateMounts = tidwick::testing::enterPrivateMountNamespace(); }

    // A folder never written loads as nullopt, not an empty list. A store given an empty path
    // keeps nothing: even after a save, a load finds nothing.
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
        // Two, not three: the entry with no pairs gets no pairs file.
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 2);
        const QString movedFile = folder + QLatin1Char('/') + filesIn(folder, idText(moved.id) + QLatin1Char('*')).value(0);
        const QString otherFile = folder + QLatin1Char('/') + filesIn(folder, idText(other.id) + QLatin1Char('*')).value(0);
        const auto before = identity(movedFile);

        // Only restored changes for moved, and the identity check below shows its pairs file
        // untouched; other's changed pairs get a new file and its old one goes, keeping the count
        // at two.
        moved.restored = true;
        other.trashed.remove(QStringLiteral("/h/c"));
        other.trashed.insert(QStringLiteral("/h/d"), QStringLiteral("/t/files/d"));
        store.save({moved, deleted, other});
        store.flush();
        QCOMPARE(identity(movedFile), before);
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 2);
        QVERIFY(!exists(otherFile));
        // A fresh store reads back all three with their new values.
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{moved, deleted, other}));

        store.save({deleted});
        store.flush();
        // Only the entry without pairs is left, so no pairs file remains, nor any hidden file, as
        // checked below.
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
        // Saving exactly what was loaded leaves the file's inode and time as they were: nothing is
        // rewritten.
        store.save(*loaded);
        store.flush();
        QCOMPARE(identity(file), before);

        HistoryEntry changed = loaded->first();
        changed.trashed.remove(QStringLiteral("/h/a"));
        store.save({changed});
        store.save({});
        store.flush();
        // Both saves were flushed together and every pairs file is gone, yet the loaded map still
        // gives every pair, and the edit made to the copy did not reach the original.
        QVERIFY(filesIn(folder, QStringLiteral("*.pairs")).isEmpty());
        QCOMPARE(loaded->first().trashed.toMap(), pairs);
        QCOMPARE(changed.trashed.toMap(), (Pairs{{"/h/b", "/t/files/b"}}));
    }

    void readsBackWhatItWrote()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        Pairs many;
        // One entry of 100,000 pairs checks that a large file writes and reads back whole.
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
        // The store went out of scope before this load, so its files were written without an
        // explicit flush.
        const auto loaded = HistoryStore(folder).load(10);
        QVERIFY(loaded);
        QCOMPARE(*loaded, entries.first(10));
        QCOMPARE(loaded->first().trashed.size(), 100'000);
        // The two past the cap stay until the next save, in case one of the
        // ten turns out damaged, and are gone with it.
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 12);
        {
            HistoryStore store(folder);
            // Saving the ten loaded removes the two files past the cap.
            store.save(*store.load(10));
        }
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 10);
        QCOMPARE(HistoryStore(folder).load(10), std::optional(entries.first(10)));
    }

    // Damage stays with its own entry: the others load and keep their
    // files, the damaged one is left out and its file set aside, never
    // deleted; nothing outside the folder is read. A load looks at each
    // file without reading its pairs, so some damage shows only once the
    // pairs are read (`whenRead`).
    void damageStaysWithItsEntry_data()
    {
        // setAside: the damaged file is renamed with a .damaged suffix rather than deleted.
        // whenRead: the load still returns the damaged entry, three in all, and only reading its
        // pairs shows the damage. Rows with setAside false either have no file of the entry's own
        // in the folder or fault only the index.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("setAside");
        QTest::addColumn<bool>("whenRead");
        QTest::newRow("pairs file missing") << "missing" << false << false;
        QTest::newRow("pairs file of another kind") << "magic" << true << false;
        QTest::newRow("pairs file cut short") << "short" << true << false;
        QTest::newRow("pairs file emptied") << "empty" << true << false;
        QTest::newRow("pairs file rewritten, same size") << "rewritten" << true << false;
        QTest::newRow("pairs file rewritten, same size and time") << "sametime" << true << true;
        QTest::newRow("pairs file grown") << "grown" << true << false;
        QTest::newRow("pairs file a folder") << "folder" << true << false;
        QTest::newRow("pairs file over the cap") << "cap" << true << false;
        QTest::newRow("count does not match") << "count" << true << true;
        QTest::newRow("pairs file outside the folder") << "outside" << false << false;
        QTest::newRow("pairs file of another entry") << "another" << false << false;
        QTest::newRow("date out of range") << "date" << false << false;
    }
    void damageStaysWithItsEntry()
    {
        QFETCH(QString, damage);
        QFETCH(bool, setAside);
        QFETCH(bool, whenRead);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const HistoryEntry intact = entry("intact", {{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/b"}});
        const HistoryEntry deleted = entry("deleted", {});
        // Its keys sort '/h/cc' before '/h/d'. Replacing '/h/c' with '/h/e' below turns '/h/cc'
        // into '/h/ec', which sorts after '/h/d', so the file falls out of order at the same
        // length.
        const HistoryEntry damaged = entry("damaged", {{"/h/cc", "/t/files/cc"}, {"/h/d", "/t/files/d"}});
        {
            HistoryStore store(folder);
            store.save({intact, deleted, damaged});
        }
        const QString index = folder + QStringLiteral("/index.json");
        const QString intactFile = folder + QLatin1Char('/') + filesIn(folder, idText(intact.id) + QLatin1Char('*')).value(0);
        const QString pairs = folder + QLatin1Char('/') + filesIn(folder, idText(damaged.id) + QLatin1Char('*')).value(0);
        const QByteArray bytes = contents(pairs);
        QJsonObject root = QJsonDocument::fromJson(contents(index)).object();
        QJsonArray list = root.value(QStringLiteral("entries")).toArray();
        // Index entries follow save order, so element 2 is the damaged entry's.
        QJsonObject third = list.at(2).toObject();
        // Lowered only in the cap row, to the intact file's size; the damaged entry's pairs hold
        // two characters more, so its file alone is over.
        qint64 cap = HistoryStore::defaultPairsCap;
        if (damage == QLatin1String("missing")) {
            QFile::remove(pairs);
        } else if (damage == QLatin1String("magic")) {
            // Swaps the leading eight bytes for another eight, leaving the rest as written.
            fx.writeText(pairs, "XXPAIRS1" + bytes.mid(8));
        } else if (damage == QLatin1String("short")) {
            fx.writeText(pairs, bytes.chopped(1));
        } else if (damage == QLatin1String("empty")) {
            fx.writeText(pairs, "");
        } else if (damage == QLatin1String("rewritten") || damage == QLatin1String("sametime")) {
            QByteArray swapped = bytes;
            swapped.replace("/h/c", "/h/e");  // out of order now, same length
            const auto before = lstatPath(pairs);
            QVERIFY(before);
            fx.writeText(pairs, swapped);
            // As a copy that keeps times does.
            const struct timespec times[2] = {before->st_atim, before->st_mtim};
            // Only the sametime row puts size and time back as they were, so only the contents can
            // show the change.
            if (damage == QLatin1String("sametime"))
                QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(pairs).constData(), times, 0), 0);
        } else if (damage == QLatin1String("grown")) {
            // Appends the body again after its header, so the file grows.
            fx.writeText(pairs, bytes + bytes.mid(8));
        } else if (damage == QLatin1String("folder")) {
            QFile::remove(pairs);
            QDir().mkpath(pairs);
        } else if (damage == QLatin1String("cap")) {
            cap = contents(intactFile).size();  // the intact file fits, the damaged one's longer
        } else if (damage == QLatin1String("count")) {
            // The index claims three pairs where the file holds two.
            third.insert(QStringLiteral("count"), 3);
        } else if (damage == QLatin1String("another")) {
            // Copied whole from the intact entry's, but for the count.
            third = list.at(0).toObject();
            third.insert(QStringLiteral("id"), idText(damaged.id));
            third.insert(QStringLiteral("summary"), damaged.summary);
            // Count 1 against the two pairs the intact entry's file holds.
            third.insert(QStringLiteral("count"), 1);
        } else if (damage == QLatin1String("outside")) {
            // A copy of the file in the folder's parent, reached through '../' in the index, with
            // the original removed.
            fx.writeText(folderIn(fx) + QStringLiteral("/../") + fileName(pairs), bytes);
            third.insert(QStringLiteral("pairs"), QStringLiteral("../") + fileName(pairs));
            QFile::remove(pairs);
        } else {
            third.insert(QStringLiteral("date"), 1e15);
        }
        // The index is rewritten only when the entry's object changed, so rows that damage only
        // the file keep the index as saved.
        if (third != list.at(2).toObject()) {
            list.replace(2, third);
            root.insert(QStringLiteral("entries"), list);
            fx.writeText(index, QJsonDocument(root).toJson());
        }
        const QByteArray intactBytes = contents(intactFile);
        {
            HistoryStore store(folder, cap);
            const auto loaded = store.load(10);
            QVERIFY(loaded);
            // Rows whose damage shows only on reading still load three entries.
            QCOMPARE(loaded->size(), whenRead ? 3 : 2);
            QCOMPARE(readWhole(*loaded), (QList<HistoryEntry>{intact, deleted}));
            QCOMPARE(contents(intactFile), intactBytes);
            QCOMPARE(exists(pairs + QStringLiteral(".damaged")), setAside);
            // A later save leaves the damaged entry out and the set-aside file alone.
            store.save(*loaded);
            store.flush();
        }
        // After that save, even the whenRead rows load just the two: the damaged entry was left
        // out.
        QCOMPARE(HistoryStore(folder, cap).load(10), std::optional(QList<HistoryEntry>{intact, deleted}));
        QCOMPARE(exists(pairs + QStringLiteral(".damaged")), setAside);
        QCOMPARE(contents(intactFile), intactBytes);
    }

    // Entries whose files don't hold what the index says, in front of whole
    // ones, never take the places of the ten kept: those that show at load
    // are passed over; those that show only once their pairs are read give
    // way to the next whole ones behind, and a save made before anything
    // was read keeps those whole ones on disk.
    void damagedEntriesTakeNoPlace_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("loadedWhole");  // of the ten the load gives
        QTest::addColumn<bool>("saveFirst");
        // loadedWhole is how many of the ten loaded read whole. toomany, missing, summary and
        // sameid show at load, so the 25 crafted are passed over and all ten loaded are whole.
        // onemore, onefewer and sametime show only on reading, so the ten loaded are all crafted
        // and none reads whole. shared gives 9: crafted 0 keeps its own file but claims three
        // pairs, loading and then reading damaged, while the other 24 name its file and are passed
        // over.
        const QList<std::tuple<const char *, const char *, int>> kinds{
            {"count past what the file could hold", "toomany", 10},
            {"count one more than the file holds", "onemore", 0},
            {"count one fewer", "onefewer", 0},
            {"pairs file missing", "missing", 10},
            {"pairs file of the entry before", "shared", 9},
            {"pairs file rewritten, same size and time", "sametime", 0},
            {"summary not text", "summary", 10},
            {"id of a whole entry behind, no pairs", "sameid", 10},
        };
        for (const auto &[name, damage, loadedWhole] : kinds) {
            QTest::addRow("%s, read first", name) << damage << loadedWhole << false;
            QTest::addRow("%s, saved first", name) << damage << loadedWhole << true;
        }
    }
    void damagedEntriesTakeNoPlace()
    {
        QFETCH(QString, damage);
        QFETCH(int, loadedWhole);
        QFETCH(bool, saveFirst);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        QList<HistoryEntry> crafted, whole;
        // 25 crafted entries of two pairs each, ahead of 12 whole ones of one pair: more crafted
        // than the ten kept.
        for (int i = 0; i < 25; ++i)
            crafted.append(entry(QStringLiteral("crafted %1").arg(i),
                                 {{QStringLiteral("/h/c%1").arg(i), QStringLiteral("/t/files/c%1").arg(i)},
                                  {QStringLiteral("/h/d%1").arg(i), QStringLiteral("/t/files/d%1").arg(i)}}));
        for (int i = 0; i < 12; ++i)
            whole.append(entry(QStringLiteral("whole %1").arg(i),
                               {{QStringLiteral("/h/w%1").arg(i), QStringLiteral("/t/files/w%1").arg(i)}}));
        // Newest first, as a history is.
        const QDateTime newest(QDate(2026, 7, 1), QTime(9, 0), Qt::UTC);
        // Dates fall a minute per place in list order: crafted i gets newest minus i minutes and
        // whole j newest minus 25 + j, so every crafted entry is newer than every whole one.
        for (qsizetype i = 0; i < crafted.size() + whole.size(); ++i)
            (i < crafted.size() ? crafted[i] : whole[i - crafted.size()]).date = newest.addSecs(-60 * i);
        {
            HistoryStore store(folder);
            store.save(crafted + whole);
        }
        // Edits the 25 crafted objects, which come first in the index as saved.
        changeHistoryIndex(folder, [&](QJsonArray &entries) {
            for (qsizetype i = 0; i < crafted.size(); ++i) {
                QJsonObject object = entries.at(i).toObject();
                const QString file = folder + QLatin1Char('/') + object.value(QStringLiteral("pairs")).toString();
                // The size the index records for the file.
                const qint64 bytes = qint64(object.value(QStringLiteral("bytes")).toDouble());
                if (damage == QLatin1String("toomany")) {
                    // Half the file's byte count as the count: more pairs than a file of that size
                    // could hold.
                    object.insert(QStringLiteral("count"), double(bytes / 2));
                } else if (damage == QLatin1String("onemore") || (damage == QLatin1String("shared") && i == 0)) {
                    object.insert(QStringLiteral("count"), 3);
                } else if (damage == QLatin1String("onefewer")) {
                    object.insert(QStringLiteral("count"), 1);
                } else if (damage == QLatin1String("missing")) {
                    QFile::remove(file);
                } else if (damage == QLatin1String("shared")) {
                    // Entries after the first take crafted 0's file name, size and time, so they
                    // all name its file.
                    for (const char *key : {"pairs", "bytes", "modified"})
                        object.insert(QLatin1String(key), entries.at(0).toObject().value(QLatin1String(key)));
                } else if (damage == QLatin1String("sametime")) {
                    const auto before = lstatPath(file);
                    QVERIFY(before);
                    // '/h/cN' keys become '/h/zN', sorting after '/h/dN': same length, out of
                    // order; the times are then put back.
                    fx.writeText(file, QByteArray(contents(file)).replace("/h/c", "/h/z"));  // out of order now
                    const struct timespec times[2] = {before->st_atim, before->st_mtim};
                    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
                } else if (damage == QLatin1String("sameid")) {
                    // Takes the id of one of the whole entries, cycling through the 12, and drops
                    // the pairs field.
                    object.insert(QStringLiteral("id"), idText(whole.at(i % whole.size()).id));
                    object.remove(QStringLiteral("pairs"));
                } else {
                    // A number where text is expected.
                    object.insert(QStringLiteral("summary"), 5);
                }
                entries.replace(i, object);
            }
        });
        // The first ten whole entries: what every row must end with on disk.
        const QList<HistoryEntry> kept = whole.first(10);

        HistoryStore store(folder);
        const auto loaded = store.load(10);
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), 10);
        // Saving before any pairs are read still leaves the ten whole on disk, even in rows where
        // the ten loaded are all crafted.
        if (saveFirst) {
            // As a sweep recorded just after start would, before any pairs are read.
            store.save(*loaded);
            store.flush();
            QCOMPARE(HistoryStore(folder).load(10), std::optional(kept));
        }
        const QList<HistoryEntry> read = readWhole(*loaded);
        QCOMPARE(read, whole.first(loadedWhole));
        // Given the loaded ids and how many places are free, it returns entries from further back
        // to fill them; with nothing read whole that is all ten whole ones.
        const QList<HistoryEntry> behind = store.entriesBehind(idsOf(*loaded), 10 - read.size());
        QCOMPARE(read + behind, kept);
        store.save(read + behind);
        store.flush();
        QCOMPARE(HistoryStore(folder).load(10), std::optional(kept));
        // Exactly ten pairs files remain, one per kept entry.
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 10);
    }

    // An index that does not read leaves an empty history; it and every
    // pairs file are set aside, none deleted.
    void aDamagedIndexIsSetAside()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        {
            HistoryStore store(folder);
            store.save({entry("one", {{"/h/a", "/t/files/a"}}), entry("two", {{"/h/b", "/t/files/b"}})});
        }
        const QStringList pairs = filesIn(folder, QStringLiteral("*.pairs"));
        QCOMPARE(pairs.size(), 2);
        // Cut inside the array, so the index no longer parses.
        fx.writeText(folder + QStringLiteral("/index.json"), "{\"entries\":[");
        // An empty list rather than nullopt: a history was there, but none of it reads.
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>()));
        QStringList aside{QStringLiteral("index.json.damaged")};
        for (const QString &name : pairs)
            aside.append(name + QStringLiteral(".damaged"));
        aside.sort();
        // Nothing remains but the renamed index and pairs files.
        QCOMPARE(filesIn(folder, QStringLiteral("*")), aside);
    }

    // Pairs read stay whole while another program cuts their files short or
    // writes over them in place (as a sync tool restoring the folder does);
    // pairs not read yet then read as damaged, and their file is set aside.
    void filesChangedUnderAReadHistory_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("cut to nothing") << "truncate";
        QTest::newRow("copied over") << "copy";
    }
    void filesChangedUnderAReadHistory()
    {
        QFETCH(QString, change);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        Pairs many;
        for (int i = 0; i < 20'000; ++i)
            many.insert(QStringLiteral("/home/ann/.cache/app/%1").arg(i), QStringLiteral("/t/files/%1").arg(i));
        {
            HistoryStore store(folder);
            store.save({entry("many", many), entry("other", {{"/h/x", "/t/files/x"}})});
        }
        HistoryStore store(folder);
        const auto loaded = store.load(10);
        QVERIFY(loaded && loaded->size() == 2);
        // Reading the first entry's 20,000 pairs now, before the files change, is what keeps them
        // whole below.
        QCOMPARE(loaded->first().trashed.size(), 20'000);
        // Both files are changed in place, keeping their inode: either emptied, or emptied and
        // refilled with half as many bytes of 'x'.
        for (const QString &name : filesIn(folder, QStringLiteral("*.pairs"))) {
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (change == QLatin1String("truncate")) {
                QVERIFY(file.resize(0));
            } else {
                const QByteArray other(file.size() / 2, 'x');
                QVERIFY(file.resize(0));
                QCOMPARE(file.write(other), other.size());
            }
        }
        QCOMPARE(loaded->first().trashed.toMap(), many);
        QCOMPARE(loaded->first().trashed.value(QStringLiteral("/home/ann/.cache/app/19999")),
                 QStringLiteral("/t/files/19999"));
        // The second entry's pairs were never read, so reading them now meets the changed file: no
        // pairs, damaged, and the file set aside.
        const TrashMap &unread = loaded->at(1).trashed;
        QVERIFY(!unread.isRead());
        QCOMPARE(unread.size(), 0);
        QVERIFY(unread.isDamaged());
        QCOMPARE(filesIn(folder, QStringLiteral("*.damaged")).size(), 1);
        // A fresh store drops both entries, since both files were changed.
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>()));
    }

    // The writer never writes what the reader refuses: an entry over the
    // cap fails the save, and the files keep the history before.
    void theWriterKeepsToTheReadersCap()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const HistoryEntry small = entry("small", {{"/h/a", "/t/files/a"}});
        Pairs many;
        for (int i = 0; i < 100; ++i)
            many.insert(QStringLiteral("/h/%1").arg(i), QStringLiteral("/t/files/%1").arg(i));
        const HistoryEntry large = entry("large", many);
        // One byte short of what large's file needs, counting 8 bytes ahead of its encoded pairs;
        // small fits well within it.
        const qint64 cap = 8 + TrashMap(many).bytes().size() - 1;
        HistoryStore store(folder, cap);
        std::optional<bool> first, second;
        store.save({small}, [&](bool saved) { first = saved; });
        store.flush();
        // This save holds large, so it fails as a whole and small's earlier save stands.
        store.save({large, small}, [&](bool saved) { second = saved; });
        store.flush();
        QCOMPARE(first, std::optional(true));
        QCOMPARE(second, std::optional(false));
        QCOMPARE(HistoryStore(folder, cap).load(10), std::optional(QList<HistoryEntry>{small}));
        // A reader allowing one byte more still sees only small, so none of large reached the
        // disk.
        QCOMPARE(HistoryStore(folder, cap + 1).load(10), std::optional(QList<HistoryEntry>{small}));
    }

    // A history that cannot be saved says so, and the files keep the one
    // before; once the way is clear again, the next save writes it all.
    void aSaveThatFailsSaysSo_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("index is a folder") << "folder";
        QTest::newRow("index is a FIFO") << "fifo";
        QTest::newRow("index is a link") << "link";
        QTest::newRow("file system full") << "full";
    }
    void aSaveThatFailsSaysSo()
    {
        QFETCH(QString, obstacle);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        QDir().mkpath(folder);
        std::unique_ptr<TmpfsMount> tmpfs;
        if (obstacle == QLatin1String("full")) {
            if (!g_privateMounts)
                QSKIP("needs a mount namespace of its own (root)");
            // A tmpfs mounted over the folder, which the loop below fills.
            tmpfs = std::make_unique<TmpfsMount>(folder);
            QVERIFY(tmpfs->isMounted());
        }
        const HistoryEntry first = entry("first", {{"/h/a", "/t/files/a"}});
        HistoryStore store(folder);
        store.save({first});
        store.flush();
        const QString index = folder + QStringLiteral("/index.json");
        const QString filler = folder + QStringLiteral("/filler");
        if (obstacle == QLatin1String("full")) {
            QFile file(filler);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray block(1 << 20, 'f');
            // Writes 1 MiB blocks until a write or a flush fails: the file system is full.
            while (file.write(block) == block.size() && file.flush()) {
            }
        } else {
            // Otherwise the index is replaced by a folder, a FIFO, or a link to a file outside the
            // history folder.
            QFile::remove(index);
            if (obstacle == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(index));
            else if (obstacle == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(QFile::encodeName(index).constData(), 0600), 0);
            else
                QVERIFY(QFile::link(fx.writeText(fx.rootPath(QStringLiteral("elsewhere.json")), "{}"), index));
        }
        Pairs many;
        for (int i = 0; i < 5'000; ++i)
            many.insert(QStringLiteral("/home/ann/.cache/app/%1").arg(i), QStringLiteral("/t/files/%1").arg(i));
        // 5,000 pairs, so the save needs real space for a pairs file.
        const HistoryEntry second = entry("second", many);
        std::optional<bool> saved;
        store.save({second, first}, [&](bool written) { saved = written; });
        store.flush();
        QCOMPARE(saved, std::optional(false));
        if (obstacle == QLatin1String("link"))
            QCOMPARE(contents(fx.rootPath(QStringLiteral("elsewhere.json"))), QByteArray("{}"));

        // Clears the obstacle; the same save is then repeated.
        if (obstacle == QLatin1String("full"))
            QVERIFY(QFile::remove(filler));
        else if (obstacle == QLatin1String("folder"))
            QVERIFY(QDir(index).removeRecursively());
        else
            QVERIFY(QFile::remove(index));
        store.save({second, first}, [&](bool written) { saved = written; });
        store.flush();
        QCOMPARE(saved, std::optional(true));
        // Both entries read back, including the 5,000 pairs refused before.
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{second, first}));
    }

    // A history folder that is a link (as dotfile setups make) is followed
    // to a folder of the user's own: the entries and the journals go there
    // through it, are read back, and a journal goes once its entry is kept.
    void aLinkedFolderOfOurOwnIsFollowed()
    {
        FixtureHome fx;
        const QString real = fx.makeFolder(fx.rootPath(QStringLiteral("dotfiles/history")));
        // Owner-only permissions: a folder no other user can change, which the store accepts
        // through a link.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString folder = fx.makeSymlink(folderIn(fx), real);
        const QUuid cut = QUuid::createUuid();
        // A journal left by a dead child through the link, before this process's store exists.
        journalInChild(folder, cut, {{"/h/b", "/t/files/b"}});
        const HistoryEntry moved = entry("moved", {{"/h/a", "/t/files/a"}});
        HistoryStore store(folder);
        // An empty problem means the store accepted the folder.
        QCOMPARE(store.problem(), QString());
        std::optional<bool> saved;
        store.save({moved}, [&](bool written) { saved = written; });
        store.flush();
        QCOMPARE(saved, std::optional(true));
        QVERIFY(isSymlink(folder));
        QCOMPARE(filesIn(real, QStringLiteral("*.pairs")).size(), 1);
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{moved}));

        // moved's id is passed as recorded, so only the cut journal comes back as a run cut short.
        const QList<LeftJournal> left = store.leftJournals({moved.id});
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id, cut);
        const HistoryEntry folded{cut, left.first().started, QStringLiteral("1 item"), left.first().moves, false};
        // dropJournal comes after save and before flush: the journal goes only once its entry is
        // on disk, as journalsLeftBehind shows for the other order.
        store.save({folded, moved});
        store.dropJournal(cut);
        store.flush();
        QCOMPARE(filesIn(real, QStringLiteral("*.journal")), QStringList());
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{folded, moved}));
    }

    // A link to anything else is not followed: the store says why, keeps
    // nothing, and writes nothing where the link leads.
    void aLinkedFolderElsewhereIsRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a folder other users can change") << "open" << "leads to a folder that other users can change";
        QTest::newRow("another user's folder") << "theirs" << "leads to a folder that belongs to another user";
        QTest::newRow("a file") << "file" << "leads to something that isn\u2019t a folder";
        QTest::newRow("nothing") << "none" << "is a link to a folder that isn\u2019t there";
    }
    void aLinkedFolderElsewhereIsRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, problem);
        FixtureHome fx;
        const QString elsewhere = fx.rootPath(QStringLiteral("elsewhere"));
        if (target == QLatin1String("file")) {
            fx.writeText(elsewhere, "x");
        } else if (target != QLatin1String("none")) {
            fx.makeFolder(elsewhere);
            if (target == QLatin1String("open"))
                QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0777), 0);
            else if (::geteuid() != 0)
                QSKIP("needs root to give a folder to another user");
            else
                QCOMPARE(::chown(QFile::encodeName(elsewhere).constData(), 65534, 65534), 0);
        }
        const QString folder = fx.makeSymlink(folderIn(fx), elsewhere);
        HistoryStore store(folder);
        QCOMPARE(store.problem(), problem);
        QCOMPARE(store.load(10), std::nullopt);
        std::optional<bool> saved;
        store.save({entry("moved", {{"/h/a", "/t/files/a"}})}, [&](bool written) { saved = written; });
        // A journal can still be opened and written to; nothing of it reaches the folder, as the
        // empty leftJournals and the listing below show.
        const auto journal = store.openJournal(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
        journal->append(QStringLiteral("/h/a"), QStringLiteral("/t/files/a"));
        store.flush();
        QCOMPARE(saved, std::optional(false));
        QVERIFY(store.leftJournals({}).isEmpty());
        // Where the link leads is left as it was: the file keeps its one byte, and the folder
        // stays empty.
        if (target == QLatin1String("file"))
            QCOMPARE(contents(elsewhere), QByteArray("x"));
        else
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Two processes on one store (two sessions of one user) keep each
    // other's entries and never delete each other's files.
    void twoWritersKeepEachOthersEntries()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const QDateTime start(QDate(2026, 7, 1), QTime(9, 0), Qt::UTC);
        HistoryEntry a1 = entry("a1", {{"/h/a1", "/t/files/a1"}});
        HistoryEntry b1 = entry("b1", {{"/h/b1", "/t/files/b1"}});
        HistoryEntry a2 = entry("a2", {{"/h/a2", "/t/files/a2"}});
        HistoryEntry b2 = entry("b2", {{"/h/b2", "/t/files/b2"}, {"/h/b3", "/t/files/b3"}});
        // Dates a minute apart in the order a1, b1, a2, b2, so the merged history, newest first,
        // reads b2, a2, b1, a1.
        a1.date = start;
        b1.date = start.addSecs(60);
        a2.date = start.addSecs(120);
        b2.date = start.addSecs(180);
        HistoryStore one(folder);
        HistoryStore two(folder);
        // Neither store has anything stored yet.
        QVERIFY(!one.load(10) && !two.load(10));
        one.save({a1});
        one.flush();
        two.save({b1});
        two.flush();
        // Each store saves only its own entries, yet the other's stay: a save merges with what the
        // folder already holds.
        one.save({a2, a1});
        one.flush();
        two.save({b2, b1});
        two.flush();
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{b2, a2, b1, a1}));
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 4);

        // An entry one of them changed stands while the other has not
        // changed that entry; each one's own change stands too.
        HistoryStore three(folder);
        const auto read = three.load(10);
        QVERIFY(read && read->size() == 4);
        HistoryEntry b2After = b2;
        b2After.restored = true;
        b2After.trashed.remove(QStringLiteral("/h/b2"));
        two.save({b2After, b1});
        two.flush();
        // threes[3] is a1; marking it restored is three's own change.
        QList<HistoryEntry> threes = *read;
        threes[3].restored = true;
        three.save(threes);
        three.flush();
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{b2After, a2, b1, threes[3]}));
        QCOMPARE(filesIn(folder, QStringLiteral("*.pairs")).size(), 4);

        // Pairs read only after the other rewrote their entry are gone
        // with its old file: that entry stays as the other has it, whether
        // this one still holds it or has let it go.
        QCOMPARE(threes[0].trashed.size(), 0);
        QVERIFY(threes[0].trashed.isDamaged());
        // Saving that damaged copy keeps b2After, and so does leaving b2 out below.
        three.save(threes);
        three.flush();
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{b2After, a2, b1, threes[3]}));
        three.save(threes.mid(1));
        three.flush();
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{b2After, a2, b1, threes[3]}));

        // An entry one of them let go of (past its limit) goes.
        one.save({a2});
        one.flush();
        QCOMPARE(HistoryStore(folder).load(10), std::optional(QList<HistoryEntry>{b2After, a2, b1}));
    }

    // A journal is read back only when its process died with it; one whose
    // entry was recorded after all just goes.
    void journalsLeftBehind()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const QUuid cut = QUuid::createUuid();
        const QUuid recorded = QUuid::createUuid();
        // Two journals left by dead children.
        journalInChild(folder, cut, {{"/h/b", "/t/files/b"}, {"/h/a", "/t/files/a"}});
        journalInChild(folder, recorded, {{"/h/c", "/t/files/c"}});
        HistoryStore store(folder);
        // A journal held open by this process; it counts as live, so leftJournals doesn't return
        // it.
        const auto live = store.openJournal(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
        live->append(QStringLiteral("/h/d"), QStringLiteral("/t/files/d"));
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), 3);

        // recorded's id counts as already in the history, so its journal is deleted rather than
        // returned, leaving cut's and the live one.
        const QList<LeftJournal> left = store.leftJournals({recorded});
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id, cut);
        QCOMPARE(left.first().started, QDateTime(QDate(2026, 6, 14), QTime(8, 0), Qt::UTC));
        // Moves come back in key order, not in the order they were appended.
        QCOMPARE(left.first().moves.toMap(), (Pairs{{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/b"}}));
        // No volumes: none of the moves went into a drive's own Trash.
        QVERIFY(left.first().volumes.isEmpty());
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), 2);
        // Not before its entry is on disk.
        store.dropJournal(cut);
        store.flush();
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), 2);
        // Once cut's entry is saved, dropping its journal takes effect at flush, leaving only the
        // live one.
        store.save({{cut, left.first().started, QStringLiteral("2 items"), left.first().moves, false}});
        store.dropJournal(cut);
        store.flush();
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), 1);
    }

    // Moves into a drive's own Trash are kept with the drive's identity,
    // written down once before the first of them, so they are known again
    // wherever the drive is mounted next; the home Trash has none.
    void aJournalNamesTheDriveItsMovesWentTo()
    {
        if (!g_privateMounts)
            QSKIP("needs a private mount namespace (root) for a loop device");
        FixtureHome fx;
        const QString image = fx.rootPath(QStringLiteral("kiwi.img"));
        if (!tidwick::testing::LoopDrive::makeExt4(image))
            QSKIP("mkfs.ext4 is missing or failed: no drive image");
        const QString drive = fx.makeFolder(fx.rootPath(QStringLiteral("media/KIWI")));
        // Mounts the ext4 image at the drive folder.
        tidwick::testing::LoopDrive mounted(image, drive);
        if (!mounted.isMounted())
            QSKIP("loop devices are unavailable here: the drive image can't be mounted");
        // Makes '.Trash-<uid>/files' on the drive; chopped(6) strips '/files' to give the Trash's
        // root.
        const QString trashRoot = fx.makeFolder(drive + QStringLiteral("/.Trash-%1/files").arg(::getuid())).chopped(6);
        const auto mounts = currentMounts();
        QVERIFY(mounts);
        // The identity the journal is expected to record for the drive.
        const std::optional<QString> identity = volumeIdentity(trashRoot, *mounts);
        QVERIFY(identity);
        const QString folder = folderIn(fx);
        const QUuid id = QUuid::createUuid();
        // Two moves into the drive's Trash and one into the home Trash.
        const Pairs moves{{drive + QStringLiteral("/Photos/a.jpg"), trashRoot + QStringLiteral("/files/a.jpg")},
                          {drive + QStringLiteral("/Photos/b.jpg"), trashRoot + QStringLiteral("/files/b.jpg")},
                          {fx.homePath(QStringLiteral("c")),
                           fx.homePath(QStringLiteral(".local/share/Trash/files/c"))}};
        journalInChild(folder, id, moves);
        // Written once in the journal, not once per move into that Trash.
        QCOMPARE(contents(journalPath(folder, id)).count(identity->toUtf8()), 1);

        const QList<LeftJournal> left = HistoryStore(folder).leftJournals({});
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().moves.toMap(), moves);
        // volumes maps the drive's Trash root to its identity; the move to the home Trash adds
        // nothing.
        QCOMPARE(left.first().volumes, (Pairs{{trashRoot, *identity}}));
    }

    // Whatever moment another start looks for journals at while a removal
    // makes its own, it never takes it for a run cut short: the move written
    // down stays on record. The removal runs traced, held still at each of
    // its system calls while the other start looks.
    void aSecondStartNeverTakesAJournalBeingMade()
    {
        FixtureHome fx;
        const QString folder = folderIn(fx);
        QVERIFY(makeFolders(folder));
        const QUuid id = QUuid::createUuid();
        // The other start's store, made in this process before the removal begins.
        HistoryStore second(folder);
        int looks = 0;
        bool foundOne = false;
        // runTraced runs the first function in a traced child and calls the second at its
        // system-call stops; a negative status means tracing was refused.
        const int status = runTraced(
            [&] {
                HistoryStore store(folder);
                const auto journal = store.openJournal(id, QDateTime(QDate(2026, 6, 14), QTime(8, 0), Qt::UTC));
                const bool recorded = journal->append(QStringLiteral("/h/a"), QStringLiteral("/t/files/a"))
                                      && journal->sync();
                ::_exit(recorded ? 0 : 1);  // dies holding it, as a killed sweep does
            },
            [&](const SyscallStop &) {
                // A start looks only while no other process holds the folder.
                if (folderBusy(folder))
                    return;
                ++looks;
                // leftJournals runs while the child is stopped, so the journal is looked for at
                // each of those moments of its making.
                foundOne = foundOne || !second.leftJournals({}).isEmpty();
            });
        if (status < 0)
            QSKIP("tracing another process isn't allowed here");
        QCOMPARE(status, 0);
        // Enough stops with the folder free to show the look ran many times.
        QVERIFY(looks > 10);
        QVERIFY(!foundOne);  // never while its maker lived
        // Once the child has died holding its journal, the same store finds it, with its one move.
        const QList<LeftJournal> left = second.leftJournals({});
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().moves.toMap(), (Pairs{{"/h/a", "/t/files/a"}}));
    }

    // Every line is on the disk, not only in the kernel, before the move it
    // records and before the .trashinfo that claims its name: a power cut
    // can't keep a move, or a claim, and lose its line. Traced: no rename
    // comes and no .trashinfo is made while a line written to the journal
    // is not synced.
    void everyLineIsOnTheDiskBeforeItsMove_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("three items") << 3;
        // 150 items, more than the row name calls a batch of moves, so several batches run.
        QTest::newRow("more than a batch of moves") << 150;
    }
    void everyLineIsOnTheDiskBeforeItsMove()
    {
        QFETCH(int, count);
        FixtureHome fx;
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(fx.writeText(fx.homePath(QStringLiteral("Library/Logs/app/%1.log").arg(i)), "log"));
        const QList<RemovalTarget> targets = tidwick::testing::foundNow(paths);
        const QString folder = folderIn(fx);
        FreedesktopTrash trash(fx.homePath(QStringLiteral(".local/share")));
        trash.trashFilesFolder();
        QVERIFY(makeFolders(folder));
        int lines = 0;
        int renames = 0;
        int unsynced = 0;  // renames while a line written is not on the disk
        int claims = 0;
        int unsyncedClaims = 0;
        // dirty is true from a journal write until a sync of the journal returns 0; a failed sync
        // leaves it set.
        bool dirty = false;
        bool creating = false;
        // The journal descriptor under sync, or -1 when the sync in progress is on another file.
        long syncing = -1;
        const auto isJournal = [](pid_t pid, long fd) {
            return descriptorTarget(pid, fd).endsWith(QStringLiteral(".journal"));
        };
        const int status = runTraced(
            [&] {
                HistoryStore store(folder);
                const auto journal = store.openJournal(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
                // The two callbacks write each move's line and sync the journal; moveToTrash
                // decides when each runs.
                const RemovalOutcome outcome = trash.moveToTrash(
                    targets, {}, [&](const QString &from, const QString &to) { return journal->append(from, to); },
                    [&] { return journal->sync(); });
                ::_exit(outcome.trashed.size() == count ? 0 : 1);
            },
            [&](const SyscallStop &stop) {
                const long call = stop.number;
                // args[0] is the descriptor for each of these write calls.
                if (stop.entry && (call == SYS_write || call == SYS_writev || call == SYS_pwrite64)
                    && isJournal(stop.pid, stop.args[0])) {
                    dirty = true;
                    ++lines;
                } else if (stop.entry && (call == SYS_fdatasync || call == SYS_fsync)) {
                    syncing = isJournal(stop.pid, stop.args[0]) ? stop.args[0] : -1;
                } else if (!stop.entry && (call == SYS_fdatasync || call == SYS_fsync) && syncing >= 0) {
                    // On return from a journal sync, dirty clears only when the call returned 0.
                    dirty = dirty && stop.result != 0;
                } else if (stop.entry && (call == SYS_rename || call == SYS_renameat || call == SYS_renameat2)) {
                    ++renames;
                    unsynced += dirty ? 1 : 0;
                } else if (call == SYS_openat && stop.entry) {
                    // openat's flags are its third argument; the exit stop that follows uses this
                    // so that only files it created count.
                    creating = (stop.args[2] & O_CREAT) != 0;
                } else if (call == SYS_openat && creating && stop.result >= 0
                           && descriptorTarget(stop.pid, stop.result).endsWith(QStringLiteral(".trashinfo"))) {
                    ++claims;
                    unsyncedClaims += dirty ? 1 : 0;
                }
            });
        if (status < 0)
            QSKIP("tracing another process isn't allowed here");
        QCOMPARE(status, 0);
        QVERIFY(lines >= count);
        // One rename and one claimed .trashinfo per item.
        QCOMPARE(renames, count);
        QCOMPARE(unsynced, 0);
        QCOMPARE(claims, count);
        QCOMPARE(unsyncedClaims, 0);
    }

    // A journal that can't be read stays where it is, counted, and is read
    // again at the next start; one that records nothing goes.
    void aJournalThatCantBeReadStays_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("kept");
        // Kept rows stay on disk and count as unreadable; an empty file, or a header with no line,
        // records nothing and goes.
        QTest::newRow("larger than a journal can be") << "huge" << true;
        QTest::newRow("not a journal of ours") << "foreign" << true;
        QTest::newRow("cut inside its header") << "cut header" << true;
        QTest::newRow("empty: its run died before writing") << "empty" << false;
        QTest::newRow("a header and no line") << "no line" << false;
    }
    void aJournalThatCantBeReadStays()
    {
        QFETCH(QString, damage);
        QFETCH(bool, kept);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const QUuid id = QUuid::createUuid();
        // A journal holding one move, left by a dead child.
        journalInChild(folder, id, {{"/h/a", "/t/files/a"}});
        const QString path = journalPath(folder, id);
        const QByteArray whole = contents(path);
        // The damage: a sparse file past 1 GiB, foreign text, its first 5 bytes, nothing, or its
        // first 16 bytes, the 8-byte magic and the 8-byte start with no line after.
        if (damage == QLatin1String("huge"))
            QVERIFY(QFile::resize(path, 1024ll * 1024 * 1024 + 1));  // sparse: no disk taken
        else if (damage == QLatin1String("foreign"))
            QVERIFY(writeBytes(path, QByteArrayLiteral("<?xml version=\"1.0\"?>\n<journal/>\n")));
        else if (damage == QLatin1String("cut header"))
            QVERIFY(writeBytes(path, whole.left(5)));
        else if (damage == QLatin1String("empty"))
            QVERIFY(writeBytes(path, QByteArray()));
        else
            QVERIFY(writeBytes(path, whole.left(16)));

        qsizetype unreadable = -1;
        // unreadable starts at -1 so the check shows it was set.
        QVERIFY(HistoryStore(folder).leftJournals({}, &unreadable).isEmpty());
        QCOMPARE(unreadable, kept ? 1 : 0);
        QCOMPARE(exists(path), kept);
        if (!kept)
            return;
        // A second start counts it again: it was left where it was.
        QVERIFY(HistoryStore(folder).leftJournals({}, &unreadable).isEmpty());
        QCOMPARE(unreadable, 1);
        // Once it reads (the disk answers again), its moves are there.
        QVERIFY(writeBytes(path, whole));
        // With its bytes back, it reads and its one move returns.
        const QList<LeftJournal> left = HistoryStore(folder).leftJournals({}, &unreadable);
        QCOMPARE(unreadable, 0);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().moves.toMap(), (Pairs{{"/h/a", "/t/files/a"}}));
    }

    // A journal whose start reads outside the years the history keeps
    // (damage) becomes an entry dated by the journal's last write, which the
    // history stores and reads back.
    void aDamagedStartKeepsADateTheHistoryReadsBack_data()
    {
        QTest::addColumn<qint64>("startMs");
        // Starts before and after the range the history keeps, and the two extremes of qint64.
        QTest::newRow("before 1970") << qint64(-86'400'000) * 365 * 30;
        QTest::newRow("after 9999") << qint64(253'402'300'800'000) + 86'400'000;
        QTest::newRow("the largest number") << std::numeric_limits<qint64>::max();
        QTest::newRow("the smallest number") << std::numeric_limits<qint64>::min();
    }
    void aDamagedStartKeepsADateTheHistoryReadsBack()
    {
        QFETCH(qint64, startMs);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        const QUuid id = QUuid::createUuid();
        journalInChild(folder, id, {{"/h/a", "/t/files/a"}});
        const QString path = journalPath(folder, id);
        QByteArray bytes = contents(path);
        // Overwrites the little-endian start that follows the 8-byte magic.
        qToLittleEndian<qint64>(startMs, bytes.data() + 8);  // after the magic
        QVERIFY(writeBytes(path, bytes));
        const QDateTime lastWrite(QDate(2026, 6, 14), QTime(8, 5), Qt::UTC);
        // Sets the file's access and modification times, which supply the date the start can't.
        const struct timespec times[2] = {{lastWrite.toSecsSinceEpoch(), 0}, {lastWrite.toSecsSinceEpoch(), 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

        HistoryStore store(folder);
        const QList<LeftJournal> left = store.leftJournals({});
        QCOMPARE(left.size(), 1);
        // The bad start is replaced by the last-write time.
        QCOMPARE(left.first().started, lastWrite);
        store.save({{id, left.first().started, QStringLiteral("1 item \u00B7 interrupted"), left.first().moves, false}});
        store.flush();
        const auto loaded = HistoryStore(folder).load(10);
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), 1);
        QCOMPARE(loaded->first().id, id);
        // That date survives a save and a fresh load.
        QCOMPARE(loaded->first().date, lastWrite);
    }

    // The record of moves goes with its last owner only once its entry is on
    // disk, or when nothing moved; otherwise the next start folds it in.
    void aJournalGoesOnlyOnceItsEntryIsOnDisk_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("anythingMoved");
        QTest::addColumn<bool>("kept");
        // kept: the journal outlives its last owner when moves happened but their entry is not on
        // disk, whether it was never saved or the save failed; it goes when the entry was saved or
        // nothing moved.
        QTest::newRow("recorded and saved") << true << false << true << false;
        QTest::newRow("recorded, save failed") << true << true << true << true;
        QTest::newRow("never recorded") << false << false << true << true;
        QTest::newRow("nothing moved") << false << false << false << false;
    }
    void aJournalGoesOnlyOnceItsEntryIsOnDisk()
    {
        QFETCH(bool, recorded);
        QFETCH(bool, blocked);
        QFETCH(bool, anythingMoved);
        QFETCH(bool, kept);
        FixtureHome fx;
        const QString folder = folderIn(fx);
        HistoryStore store(folder);
        const QUuid id = QUuid::createUuid();
        auto journal = store.openJournal(id, QDateTime::currentDateTimeUtc());
        const Pairs moves{{"/h/a", "/t/files/a"}, {"/h/b", "/t/files/b"}};
        for (auto it = moves.begin(); it != moves.end(); ++it)
            journal->append(it.key(), it.value());
        // settle records what actually moved; matches is true only for exactly that set, never for
        // part of it.
        journal->settle(anythingMoved ? moves : Pairs());
        QCOMPARE(journal->matches(moves), anythingMoved);
        QVERIFY(!journal->matches({{"/h/a", "/t/files/a"}}));
        if (blocked)
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/index.json")));
        if (recorded)
            store.save({{id, QDateTime::currentDateTimeUtc(), QStringLiteral("moved"), moves, false}});
        // The journal is dropped before flush; what stays is checked once the save has been
        // written or refused.
        journal.reset();
        store.flush();
        QCOMPARE(filesIn(folder, QStringLiteral("*.journal")).size(), kept ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"

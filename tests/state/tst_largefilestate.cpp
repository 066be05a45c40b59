/*
 * Covers the large-file screen in two layers: free rule functions that filter, sort, select and
 * describe removals, and the application state that removes files, keeps history and drives the
 * row model. Rule tests pass a fixed clock value, so every file's age is exact. State tests use
 * FileFixture, which creates real files in the fixture home so that size, identity and link checks
 * run against the disk. Removal runs asynchronously: each test calls trashSelectedFiles, then
 * waits with QTRY_VERIFY until isTrashingFiles is false before checking results. Row-model tests
 * attach QAbstractItemModelTester and signal spies to see whether a change arrives as inserts,
 * removals, data changes or a reset.
 */
#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "state/LargeFileRules.h"
#include "statesupport/GatedScanners.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"
#include "support/DiskFixtures.h"
#include "support/FoundTargets.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Fixed point in time from which every age in the rule tests is measured.
const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
// Seconds in a day, used to turn daysAgo into a time offset.
constexpr qint64 day = 86'400;

// A negative daysAgo puts the date in the future; e.g. -90 gives a date 90 days after now.
LargeFile largeFile(const QString &path, qint64 bytes, qint64 daysAgo = 0, FileKind kind = FileKind::video)
{
    LargeFile file;
    file.url = path;
    file.bytes = bytes;
    file.kind = kind;
    file.since = now.addSecs(-daysAgo * day);
    return file;
}

QStringList pathsOf(const QList<LargeFile> &files)
{
    QStringList paths;
    for (const LargeFile &file : files)
        paths.append(file.url);
    return paths;
}

// Reads PathRole row by row, so a comparison checks the model's order as well as its contents.
QStringList modelPaths(const QAbstractItemModel &model)
{
    QStringList paths;
    for (int row = 0; row < model.rowCount(); ++row)
        paths.append(model.index(row, 0).data(LargeFileListModel::PathRole).toString());
    return paths;
}

// Real files in the fixture's home, their blocks reserved, listed at their
// allocated size as the search finds them.
struct FileFixture {
    // Owns the state; its removal fake, clock and home are reached through this member.
    StateFixture fixture;
    // Every file added so far, in the order added; state() loads exactly this list.
    QList<LargeFile> files;

    // Reserves real blocks at the home-relative name and lists the file at the size the disk
    // reports as allocated. The date comes from the fixture clock, and the identity is read at
    // that path so later tests can compare it.
    LargeFile add(const QString &name, qint64 bytes)
    {
        const QString path = allocateFile(fixture.home.homePath(name), bytes);
        LargeFile file = largeFile(path, FixtureHome::allocated(path));
        file.since = fixture.clock->now();
        file.identity = identityAt(path);
        files.append(file);
        return file;
    }
    // Call only after every add: files added afterwards are not pushed into the state. The 100 MB
    // floor replaces the 500 MB default so every file here is shown.
    AppState &state()
    {
        AppState &s = fixture.state();
        s.setFiles(files);
        s.setFileMinMB(100);
        return s;
    }
};

} // namespace

// Lets QTest columns and QFETCH carry std::optional<FileKind>.
Q_DECLARE_METATYPE(std::optional<tidwick::FileKind>)

class TestLargeFileState : public QObject
{
    Q_OBJECT
private slots:
    // Rows probe each filter edge. Size is checked at exactly the minimum and one byte under it.
    // Age is checked so that 6 months is met at 180 days but not at 179. A future date counts as
    // age zero, and kind is tested for a match and a mismatch. An empty every means no kind
    // filter.
    void filters_data()
    {
        QTest::addColumn<LargeFile>("file");
        QTest::addColumn<double>("minMB");
        QTest::addColumn<int>("minMonths");
        QTest::addColumn<std::optional<FileKind>>("kind");
        QTest::addColumn<bool>("shown");
        const std::optional<FileKind> every;
        // Megabytes are decimal here: 500 MB is exactly 500,000,000 bytes.
        QTest::newRow("exactly 500 MB") << largeFile("/a", 500'000'000) << 500.0 << 0 << every << true;
        QTest::newRow("one byte short") << largeFile("/a", 499'999'999) << 500.0 << 0 << every << false;
        QTest::newRow("179 days, 6 months asked") << largeFile("/a", 600'000'000, 179) << 500.0 << 6 << every << false;
        QTest::newRow("180 days, 6 months asked") << largeFile("/a", 600'000'000, 180) << 500.0 << 6 << every << true;
        // A date 90 days ahead counts as zero months old, so it passes with no age minimum and
        // fails a 1-month minimum.
        QTest::newRow("future date counts 0") << largeFile("/a", 600'000'000, -90) << 500.0 << 0 << every << true;
        QTest::newRow("future date, 1 month asked") << largeFile("/a", 600'000'000, -90) << 500.0 << 1 << every << false;
        QTest::newRow("kind matches") << largeFile("/a", 600'000'000, 0, FileKind::audio) << 100.0 << 0
                                      << std::optional<FileKind>(FileKind::audio) << true;
        QTest::newRow("kind differs") << largeFile("/a", 600'000'000, 0, FileKind::video) << 100.0 << 0
                                      << std::optional<FileKind>(FileKind::audio) << false;
    }
    void filters()
    {
        QFETCH(LargeFile, file);
        QFETCH(double, minMB);
        QFETCH(int, minMonths);
        QFETCH(std::optional<FileKind>, kind);
        QFETCH(bool, shown);
        // Filters a one-file list, so the result size is 1 when the file is shown and 0 when it is
        // not.
        QCOMPARE(filterLargeFiles({file}, {minMB, minMonths, kind}, now).size(), shown ? 1 : 0);
    }

    void sortedLargestFirstKeepingOrderAmongEquals()
    {
        const QList<LargeFile> files{largeFile("/b1", 200'000'000), largeFile("/a", 900'000'000),
                                     largeFile("/b2", 200'000'000), largeFile("/c", 100'000'000)};
        // Sorting is by size, largest first; /b1 and /b2 are both 200 MB and keep their input
        // order.
        QCOMPARE(pathsOf(filterLargeFiles(files, {100, 0, {}}, now)),
                 (QStringList{"/a", "/b1", "/b2", "/c"}));
        // The result follows the files' order, not the selection's, and skips ids with no file,
        // such as /nowhere.
        QCOMPARE(pathsOf(selectedLargeFiles(files, {"/c", "/b1", "/nowhere"})), (QStringList{"/b1", "/c"}));
    }

    // Each row lists ignored folders and the search roots expected to survive out of /h/Movies,
    // /h/Movies2 and /h/Music.
    void rootsInsideIgnoredFolders_data()
    {
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("kept");
        const QStringList none;
        QTest::newRow("nothing ignored") << none << QStringList{"/h/Movies", "/h/Movies2", "/h/Music"};
        QTest::newRow("the root itself") << QStringList{"/h/Movies"} << QStringList{"/h/Movies2", "/h/Music"};
        // A trailing slash still matches, and ignoring /h/Movies must not drop /h/Movies2 even
        // though its text starts the same.
        QTest::newRow("written with a slash") << QStringList{"/h/Movies/"} << QStringList{"/h/Movies2", "/h/Music"};
        QTest::newRow("the home above them") << QStringList{"/h"} << none;
        QTest::newRow("everything") << QStringList{"/"} << none;
        // A folder inside a root leaves the root in place; only roots at or under an ignored
        // folder are dropped.
        QTest::newRow("a folder inside a root") << QStringList{"/h/Music/Old"}
                                                << QStringList{"/h/Movies", "/h/Movies2", "/h/Music"};
    }
    void rootsInsideIgnoredFolders()
    {
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, kept);
        QCOMPARE(rootsOutside({"/h/Movies", "/h/Movies2", "/h/Music"}, excluded), kept);
    }

    // selected and removed take that many of three 800 MB files from the front; error is an
    // optional reason, and note is the sentence expected. E.g. three moved give 3 × 800 MB = 2.4
    // GB.
    void sentences_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<bool>("usedTrash");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("note");
        const QString noError;
        QTest::newRow("all moved") << 3 << 3 << true << noError
                                   << "Moved 3 files to the Trash. Empty it to free 2.4 GB.";
        QTest::newRow("one deleted") << 1 << 1 << false << noError << "Deleted 1 file. 800 MB freed.";
        QTest::newRow("one moved") << 1 << 1 << true << noError
                                   << "Moved 1 file to the Trash. Empty it to free 800 MB.";
        // A partial removal reports counts only; the given reason does not appear in the note.
        QTest::newRow("some moved") << 2 << 1 << true << "“b.mov” is in use."
                                    << "Moved 1 of 2 files. The rest couldn’t be removed.";
        QTest::newRow("some deleted") << 3 << 2 << false << noError
                                      << "Deleted 2 of 3 files. The rest couldn’t be removed.";
        // A single file that stayed is named, and the reason is appended.
        QTest::newRow("lone file not moved") << 1 << 0 << true << "“a.mov” is in use."
                                             << "Couldn’t move a.mov to the Trash. “a.mov” is in use.";
        // With nothing removed and no reason, both modes end on the same closing sentence.
        QTest::newRow("files not deleted") << 2 << 0 << false << noError
                                           << "Couldn’t delete the files. Nothing was moved.";
        QTest::newRow("files not moved, no reason") << 3 << 0 << true << noError
                                                    << "Couldn’t move the files to the Trash. Nothing was moved.";
    }
    void sentences()
    {
        QFETCH(int, selected);
        QFETCH(int, removed);
        QFETCH(bool, usedTrash);
        QFETCH(QString, error);
        QFETCH(QString, note);
        const QList<LargeFile> files{largeFile("/h/a.mov", 800'000'000), largeFile("/h/b.mov", 800'000'000),
                                     largeFile("/h/c.mov", 800'000'000)};
        // Because both lists are prefixes of files, the removed files are always a subset of the
        // selected ones.
        const TrashResult result = largeFileRemovalResult(
            files.mid(0, selected), files.mid(0, removed), usedTrash,
            error.isEmpty() ? std::nullopt : std::optional<QString>(error));
        QCOMPARE(fileResultNote(result), note);
        // The kind is removed only when every selected file went.
        QCOMPARE(result.kind == TrashResult::Kind::removed, removed == selected);
    }

    void summariesAndCounts()
    {
        // One file is summarized by name and size, several by count and total: 300 MB + 212 MB
        // gives 512 MB.
        QCOMPARE(removedFilesSummary({largeFile("/h/Film.mov", 1'200'000'000)}), QStringLiteral("Film.mov · 1.2 GB"));
        QCOMPARE(removedFilesSummary({largeFile("/h/a", 300'000'000), largeFile("/h/b", 212'000'000)}),
                 QStringLiteral("2 large files · 512 MB"));
        // With no result yet, the note falls back to the preview hint.
        QCOMPARE(fileResultNote(std::nullopt),
                 QStringLiteral("Double-click a file or press the eye to preview it with Quick Look."));
        QCOMPARE(fileCountText(1), QStringLiteral("1 file"));
        QCOMPARE(fileCountText(0), QStringLiteral("0 files"));
        // The first flag gives the searching message; with it off, the second flag switches from
        // the nothing-found wording to the nothing-matches-the-filters wording.
        QCOMPARE(emptyFileTableMessage(true, false), QStringLiteral("Looking for large files…"));
        QCOMPARE(emptyFileTableMessage(false, false), QStringLiteral("No files over 100 MB in your home folder."));
        QCOMPARE(emptyFileTableMessage(false, true), QStringLiteral("Nothing this big or this old. Nice."));
    }

    void removingOneFile()
    {
        FileFixture files;
        const LargeFile film = files.add(QStringLiteral("Movies/Film.mov"), 1'200'000'000);
        const LargeFile other = files.add(QStringLiteral("Movies/Other.mov"), 300'000'000);
        AppState &state = files.state();
        state.setFileSelection({film.url});
        state.trashSelectedFiles();
        // Right after the call the removal is still running; QTRY_VERIFY then polls until it
        // finishes.
        QVERIFY(state.isTrashingFiles());
        QTRY_VERIFY(!state.isTrashingFiles());

        QCOMPARE(state.fileResult(), TrashResult::removed(1, megabytes(film.bytes), true));
        QCOMPARE(state.fileResultKind(), QStringLiteral("removed"));
        QCOMPARE(state.fileResultNoteText(), QStringLiteral("Moved 1 file to the Trash. Empty it to free 1.2 GB."));
        QCOMPARE(pathsOf(state.files()), QStringList{other.url});
        QVERIFY(state.fileSelection().isEmpty());
        QCOMPARE(state.history().size(), 1);
        QCOMPARE(state.history().first().summary, QStringLiteral("Film.mov · 1.2 GB"));
        // The history maps the original path to where the file now sits, and that place exists.
        QCOMPARE(state.history().first().trashed.keys(), QStringList{film.url});
        QVERIFY(QFile::exists(state.history().first().trashed.value(film.url)));
    }

    // One of three cannot be moved: it stays listed and selected.
    void removingSomeOfThree()
    {
        FileFixture files;
        const LargeFile a = files.add(QStringLiteral("a.mov"), 300'000'000);
        const LargeFile b = files.add(QStringLiteral("b.mov"), 200'000'000);
        const LargeFile c = files.add(QStringLiteral("c.mov"), 100'000'000);
        // The removal fake is told to fail for b alone.
        files.fixture.removal->failFor({b.url});
        AppState &state = files.state();
        state.setFileSelection({a.url, b.url, c.url});
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());
        QCOMPARE(state.fileResult()->message, QStringLiteral("Moved 2 of 3 files. The rest couldn’t be removed."));
        QCOMPARE(state.fileResultKind(), QStringLiteral("failed"));
        // The summary counts only what went: 300 MB + 100 MB = 400 MB.
        QCOMPARE(state.history().first().summary, QStringLiteral("2 large files · 400 MB"));
        QCOMPARE(pathsOf(state.files()), QStringList{b.url});
        // The file that stayed stays both listed and selected, so the user can try again.
        QCOMPARE(state.fileSelection(), QSet<QString>{b.url});
    }

    // A history that cannot be saved: the note says what went to the Trash
    // cannot be put back from here, after whatever else it tells.
    void aRemovalWhoseHistoryCannotBeSavedSaysSo_data()
    {
        QTest::addColumn<bool>("oneFails");
        QTest::addColumn<QString>("told");
        QTest::newRow("all moved") << false << QStringLiteral("Moved 2 files to the Trash. Empty it to free 300 MB.");
        QTest::newRow("one of two") << true << QStringLiteral("Moved 1 of 2 files. The rest couldn’t be removed.");
    }

    void aRemovalWhoseHistoryCannotBeSavedSaysSo()
    {
        QFETCH(bool, oneFails);
        QFETCH(QString, told);
        FileFixture files;
        const LargeFile a = files.add(QStringLiteral("a.mov"), 200'000'000);
        const LargeFile b = files.add(QStringLiteral("b.mov"), 100'000'000);
        if (oneFails)
            files.fixture.removal->failFor({b.url});
        // A folder named index.json takes the place the history index file needs, so saving the
        // history fails.
        QVERIFY(QDir().mkpath(files.fixture.historyFolder + QStringLiteral("/index.json")));
        AppState &state = files.state();
        state.setFileSelection({a.url, b.url});
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());
        QVERIFY(state.fileResult()->historyUnsaved);
        QCOMPARE(state.fileResultNoteText(),
                 told + QStringLiteral(" Tidwick couldn\u2019t save this sweep to its history: the files are in the "
                                       "Trash, but they can\u2019t be put back from Tidwick until it can save."));
        // The sweep still reaches the in-memory history even though it could not be saved.
        QCOMPARE(state.history().size(), 1);
    }

    void removingNothing()
    {
        FileFixture files;
        const LargeFile a = files.add(QStringLiteral("a.mov"), 300'000'000);
        const LargeFile b = files.add(QStringLiteral("b.mov"), 200'000'000);
        files.fixture.removal->failFor({a.url, b.url});
        // Failures come back without a reason, which gives the no-reason sentence.
        files.fixture.removal->setReportsErrors(false);
        AppState &state = files.state();
        state.setAlwaysUseTrash(false);
        state.setFileSelection({a.url, b.url});
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());
        QCOMPARE(state.fileResult()->message, QStringLiteral("Couldn’t delete the files. Nothing was moved."));
        // Nothing removed means no history entry, and both files stay listed.
        QVERIFY(state.history().isEmpty());
        QCOMPARE(state.files().size(), 2);
    }

    // Files deleted meanwhile leave the list but free nothing now: the note
    // and the history count only what was there when the removal began.
    void filesAlreadyGoneFreeNothing_data()
    {
        QTest::addColumn<QStringList>("deletedMeanwhile");
        QTest::addColumn<bool>("toTrash");
        QTest::addColumn<QString>("note");
        // An empty summary means no history entry is expected at all.
        QTest::addColumn<QString>("summary");  // empty: no history entry
        QTest::newRow("one of two, Trash") << QStringList{"Gone.mov"} << true
                                           << "Moved 1 file to the Trash. Empty it to free 600 MB."
                                           << "Film.mov · 600 MB";
        QTest::newRow("one of two, deleted") << QStringList{"Gone.mov"} << false
                                             << "Deleted 1 file. 600 MB freed." << "Film.mov · 600 MB";
        QTest::newRow("both, Trash") << QStringList{"Film.mov", "Gone.mov"} << true
                                     << "Already gone, so nothing was moved to the Trash." << "";
        QTest::newRow("both, deleted") << QStringList{"Film.mov", "Gone.mov"} << false
                                       << "Already gone, so nothing was deleted." << "";
    }
    void filesAlreadyGoneFreeNothing()
    {
        QFETCH(QStringList, deletedMeanwhile);
        QFETCH(bool, toTrash);
        QFETCH(QString, note);
        QFETCH(QString, summary);
        FileFixture files;
        const LargeFile film = files.add(QStringLiteral("Movies/Film.mov"), 600'000'000);
        const LargeFile gone = files.add(QStringLiteral("Movies/Gone.mov"), 900'000'000);
        AppState &state = files.state();
        state.setAlwaysUseTrash(toTrash);
        state.setFileSelection({film.url, gone.url});
        // The files vanish after being selected but before the removal starts.
        for (const QString &name : deletedMeanwhile)
            QVERIFY(QFile::remove(files.fixture.home.homePath(QStringLiteral("Movies/") + name)));
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());

        // Only Film's 600 MB counts as freed; Gone's 900 MB is never added.
        QCOMPARE(state.fileResultNoteText(), note);
        // Even when both files were already gone, the result kind is removed and the list and
        // selection empty.
        QCOMPARE(state.fileResultKind(), QStringLiteral("removed"));
        QVERIFY(state.files().isEmpty());
        QVERIFY(state.fileSelection().isEmpty());
        QCOMPARE(state.history().isEmpty(), summary.isEmpty());
        if (!summary.isEmpty())
            QCOMPARE(state.history().first().summary, summary);
    }

    // A file that changed since the search frees the size it had when it
    // went, in the note and in the history alike.
    void freedIsTheSizeJustBefore()
    {
        FileFixture files;
        const LargeFile film = files.add(QStringLiteral("Movies/Film.mov"), 300'000'000);
        // The file grows from 300 MB to 500 MB in place; the same identity shows it is still the
        // file the search found.
        QCOMPARE(allocateFile(film.url, 500'000'000), film.url);
        QCOMPARE(identityAt(film.url), film.identity);
        AppState &state = files.state();
        state.setFileSelection({film.url});
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());

        // The freed size is read when the file goes, so 500 MB is reported rather than the listed
        // 300 MB.
        QCOMPARE(state.fileResultNoteText(), QStringLiteral("Moved 1 file to the Trash. Empty it to free 500 MB."));
        QCOMPARE(state.history().first().summary, QStringLiteral("Film.mov · 500 MB"));
    }

    // The search found Movies/Film.mov; then Movies became a link to a
    // folder outside the home holding a Film.mov of its own, which neither
    // mode may touch or bring into the Trash.
    void aParentSwappedForALinkIsLeftAlone_data()
    {
        addRemovalModeRows();
    }
    void aParentSwappedForALinkIsLeftAlone()
    {
        QFETCH(bool, toTrash);
        FileFixture files;
        FixtureHome &home = files.fixture.home;
        const LargeFile film = files.add(QStringLiteral("Movies/Film.mov"), 600'000'000);
        const QString outside = home.writeText(home.rootPath(QStringLiteral("outside/Film.mov")), "keep me");
        // Movies is replaced by a link to a folder outside the home, so the listed path now
        // reaches a different Film.mov.
        QVERIFY(swapForLink(home, home.homePath(QStringLiteral("Movies")), home.rootPath(QStringLiteral("outside"))));
        AppState &state = files.state();
        state.setAlwaysUseTrash(toTrash);
        state.setFileSelection({film.url});
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());

        QCOMPARE(fileText(outside), QByteArray("keep me"));
        // Nothing reached the Trash, and the file stays listed with no history entry.
        QVERIFY(folderEntries(files.fixture.removal->trashFilesFolder()).isEmpty());
        QCOMPARE(state.fileResultKind(), QStringLiteral("failed"));
        QCOMPARE(pathsOf(state.files()), QStringList{film.url});
        QVERIFY(state.history().isEmpty());
    }

    // A file whose folder is a link into an ignored folder lies in that
    // folder: neither mode removes it, though its path as written is
    // outside the list.
    void aFileReachedThroughALinkIntoAnIgnoredFolderStays_data()
    {
        addRemovalModeRows();
    }
    void aFileReachedThroughALinkIntoAnIgnoredFolderStays()
    {
        QFETCH(bool, toTrash);
        FileFixture files;
        FixtureHome &home = files.fixture.home;
        const QString projects = home.makeFolder(home.homePath(QStringLiteral("Projects")));
        QDir(home.homePath(QStringLiteral("Movies"))).removeRecursively();
        // Movies becomes a link into the ignored Projects/films, so Film.mov is created inside the
        // ignored folder even though its listed path is not.
        home.makeSymlink(home.homePath(QStringLiteral("Movies")), home.makeFolder(projects + QStringLiteral("/films")));
        const LargeFile film = files.add(QStringLiteral("Movies/Film.mov"), 300'000'000);
        const LargeFile other = files.add(QStringLiteral("Downloads/Other.mov"), 200'000'000);
        AppState &state = files.state();
        state.setAlwaysUseTrash(toTrash);
        state.setIgnoredFolders({projects});
        state.setFileSelection({film.url, other.url});
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());

        QVERIFY(exists(projects + QStringLiteral("/films/Film.mov")));
        // Other.mov has no tie to Projects and is removed; the result is failed because Film.mov
        // stayed.
        QVERIFY(!exists(other.url));
        QCOMPARE(pathsOf(state.files()), QStringList{film.url});
        QCOMPARE(state.fileResultKind(), QStringLiteral("failed"));
    }

    // A checked file that the filters hide is neither removed nor counted.
    void hiddenSelectionStays()
    {
        FileFixture files;
        const LargeFile big = files.add(QStringLiteral("big.iso"), 2'000'000'000);
        const LargeFile small = files.add(QStringLiteral("small.iso"), 150'000'000);
        AppState &state = files.state();
        state.setFileSelection({big.url, small.url});
        // Both files are selected and shown at the 100 MB floor.
        QCOMPARE(state.selectedFileCount(), 2);
        // Raising the floor to 1,000 MB hides the 150 MB file; the counts and size text now cover
        // only the 2 GB file.
        state.setFileMinMB(1000);
        QCOMPARE(state.selectedFileCount(), 1);
        QCOMPARE(state.selectedFilesCountText(), QStringLiteral("1 file"));
        QCOMPARE(state.selectedFilesSizeText(), QStringLiteral("2.0 GB"));
        state.trashSelectedFiles();
        QTRY_VERIFY(!state.isTrashingFiles());
        QCOMPARE(state.fileResult(), TrashResult::removed(1, megabytes(big.bytes), true));
        QVERIFY(QFile::exists(small.url));
        // The hidden file is neither removed nor deselected.
        QCOMPARE(state.fileSelection(), QSet<QString>{small.url});
        // Only hidden files are selected now, so no removal starts and no call reaches the removal
        // fake.
        state.trashSelectedFiles();  // nothing selected in view: nothing happens
        QVERIFY(!state.isTrashingFiles());
        QCOMPARE(files.fixture.removal->trashCalls().size() + files.fixture.removal->deleteCalls().size(), 1);
    }

    // A first search fills the list root by root; a rescan keeps the list
    // until it ends, then replaces it and keeps only selections still found.
    void searchFillsRootByRoot()
    {
        StateFixture fixture;
        // One gate per root holds that root's scan until the test opens it, so the test decides
        // the order in which roots finish.
        auto gates = std::make_shared<std::map<QString, std::shared_ptr<Gate>>>();
        for (const char *root : {"/h/Movies", "/h/Music", "/h/Private"})
            (*gates)[QString::fromLatin1(root)] = std::make_shared<Gate>();
        // Shared across scans, so each finished root gets the next number, e.g. Music opened first
        // yields /h/Music/f1.
        auto found = std::make_shared<std::atomic<int>>(0);
        fixture.scanners.largeFileSearchRoots = [](const Environment &) {
            return QStringList{"/h/Movies", "/h/Music", "/h/Private"};
        };
        fixture.scanners.largeFiles = [gates, found](const Environment &, const QString &root,
                                                     const QStringList &, std::stop_token stop) {
            // wait receives the stop token along with the root.
            gates->at(root)->wait(stop);
            const int round = ++*found;
            return QList<LargeFile>{largeFile(root + "/f" + QString::number(round), 600'000'000)};
        };
        AppState &state = fixture.state();
        // Private is ignored, so it is dropped from the roots and its scanner is never called.
        state.setIgnoredFolders({QStringLiteral("/h/Private")});
        QAbstractItemModelTester tester(state.fileRows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(state.fileRows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(state.fileRows(), &QAbstractItemModel::modelReset);
        state.scanFiles(false);
        QVERIFY(state.isScanningFiles());
        QCOMPARE(state.fileTableMessage(), QStringLiteral("Looking for large files…"));
        // Opening Music first makes its file arrive while Movies is still blocked, so the list
        // fills root by root.
        gates->at("/h/Music")->open();
        QTRY_COMPARE(state.files().size(), 1);
        QVERIFY(state.isScanningFiles());
        gates->at("/h/Movies")->open();
        QTRY_VERIFY(!state.isScanningFiles());
        QCOMPARE(pathsOf(state.files()), (QStringList{"/h/Music/f1", "/h/Movies/f2"}));
        QCOMPARE(gates->at("/h/Private")->calls(), 0);
        // Each root's result arrives as one rowsInserted and never as a reset.
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(state.filesScannedAt(), fixture.clock->now());

        state.setFileSelection({"/h/Music/f1", "/h/Movies/f2"});
        // The gates are already open, so the rescan runs straight through. The files get new
        // numbers, so neither old selection is found again and both are dropped.
        state.scanFiles(true);
        QTRY_VERIFY(!state.isScanningFiles());
        QStringList again = pathsOf(state.files());
        // The finish order of the two roots is not fixed here, so the paths are sorted before
        // checking.
        again.sort();
        QCOMPARE(again.size(), 2);
        QVERIFY(again[0].startsWith("/h/Movies/f") && again[1].startsWith("/h/Music/f"));
        QVERIFY(!again.contains("/h/Music/f1") && !again.contains("/h/Movies/f2"));
        QVERIFY(state.fileSelection().isEmpty());
        QCOMPARE(modelPaths(*state.fileRows()), pathsOf(state.filteredFiles()));
    }

    // The rows follow the list in place; only a reordering starts afresh.
    void rowsFollowInPlace()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        LargeFileListModel &rows = *state.fileRows();
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        const QString home = fixture.home.home();
        const QList<LargeFile> files{largeFile(home + "/Movies/a.mov", 900'000'000),
                                     largeFile(home + "/b.iso", 600'000'000, 0, FileKind::diskImage),
                                     largeFile(home + "/Movies/c", 300'000'000),
                                     largeFile(home + "/Movies/d.mov", 200'000'000)};
        state.setFiles(files);
        // The default 500 MB floor shows only the 900 MB and 600 MB files.
        QCOMPARE(rows.count(), 2);  // 500 MB and up
        state.setFileMinMB(100);
        QCOMPARE(modelPaths(rows), pathsOf(files));
        state.setFileKind(FileKind::video);
        // The video filter drops the disk image; the files without a kind argument are video by
        // default.
        QCOMPARE(modelPaths(rows), (QStringList{files[0].url, files[2].url, files[3].url}));
        QCOMPARE(reset.size(), 0);
        // Lowering the floor brings rows in by insertion, and the kind filter takes one out, with
        // no reset.
        QVERIFY(inserted.size() >= 2 && removed.size() == 1);

        state.setFileSelection({files[2].url});
        // The selection change touches only row 1, the file c, and names only SelectedRole.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{LargeFileListModel::SelectedRole});

        const QModelIndex c = rows.index(1);
        QCOMPARE(c.data(LargeFileListModel::NameRole).toString(), QStringLiteral("c"));
        // A name without a dot has an empty extension; for a.mov the extension reads MOV.
        QCOMPARE(c.data(LargeFileListModel::ExtensionRole).toString(), QString());
        QCOMPARE(c.data(LargeFileListModel::KindRole).toString(), QStringLiteral("Video"));
        QCOMPARE(c.data(LargeFileListModel::SizeTextRole).toString(), QStringLiteral("300 MB"));
        QCOMPARE(c.data(LargeFileListModel::LastOpenedRole).toString(), QStringLiteral("Never opened"));
        // The location is shown relative to the home folder, as ~/Movies.
        QCOMPARE(c.data(LargeFileListModel::LocationRole).toString(), QStringLiteral("~/Movies"));
        QVERIFY(c.data(LargeFileListModel::SelectedRole).toBool());
        QCOMPARE(rows.index(0).data(LargeFileListModel::ExtensionRole).toString(), QStringLiteral("MOV"));
        // The summary covers the shown files: 900 MB + 300 MB + 200 MB = 1.4 GB.
        QCOMPARE(state.fileListSummary(), QStringLiteral("3 files · 1.4 GB"));

        QList<LargeFile> grown = files;
        // At 950 MB, d moves ahead of a; a reordering cannot be followed row by row, so it resets.
        grown[3].bytes = 950'000'000;  // now the largest: the order changes
        state.setFiles(grown);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(modelPaths(rows), (QStringList{files[3].url, files[0].url, files[2].url}));
    }

    // A filter that keeps every other row changes too much to follow row by
    // row: the shown rows take the new files in place and only the end of
    // the list grows or shrinks, and every role reads from the new files.
    void scatteredChangeRewritesTheRows()
    {
        StateFixture fixture;
        AppState &state = fixture.state();
        LargeFileListModel &rows = *state.fileRows();
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<LargeFile> files;
        for (int i = 0; i < 300; ++i)
            files.append(largeFile(QStringLiteral("/h/f%1.mov").arg(i), (1000 - i) * 1'000'000, 0,
                                   i % 2 ? FileKind::audio : FileKind::video));
        state.setFileMinMB(100);
        state.setFiles(files);
        state.setFileSelection({files[2].url});
        state.setFocusedFileID(files[4].url);
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);

        // 300 rows shrink to 150. The first 150 are rewritten by one dataChanged ending at row
        // 149, and the tail is cut by one removal starting at row 150.
        state.setFileKind(FileKind::video);
        QCOMPARE(modelPaths(rows), pathsOf(state.filteredFiles()));
        QCOMPARE(rows.count(), 150);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 150);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 149);
        const QModelIndex second = rows.index(1);
        // Row 1 now holds f2, at 1,000 − 2 = 998 MB, and the selection follows it there.
        QCOMPARE(second.data(LargeFileListModel::NameRole).toString(), QStringLiteral("f2.mov"));
        QCOMPARE(second.data(LargeFileListModel::SizeTextRole).toString(), QStringLiteral("998 MB"));
        QVERIFY(second.data(LargeFileListModel::SelectedRole).toBool());
        // The focus follows f4 to row 2, and row 4 (now f8) is not focused.
        QVERIFY(rows.index(2).data(LargeFileListModel::FocusedRole).toBool());
        QVERIFY(!rows.index(0).data(LargeFileListModel::SelectedRole).toBool());
        QVERIFY(!rows.index(4).data(LargeFileListModel::FocusedRole).toBool());

        state.setFileKind(std::nullopt);
        QCOMPARE(modelPaths(rows), pathsOf(files));
        QCOMPARE(reset.size(), 0);
        // Clearing the kind filter grows the list back with a single insert, and the focus returns
        // to f4 at row 4.
        QCOMPARE(inserted.size(), 1);
        QVERIFY(rows.index(4).data(LargeFileListModel::FocusedRole).toBool());
    }

    // Granting Full Disk Access searches again at once for the screen in
    // view, and only for it.
    void accessGrantRescansTheScreenInView_data()
    {
        QTest::addColumn<int>("selection");
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("storage");
        QTest::newRow("large files") << int(SidebarItem::large) << true << false;
        QTest::newRow("storage map") << int(SidebarItem::storage) << false << true;
        QTest::newRow("overview") << int(SidebarItem::overview) << false << false;
    }
    void accessGrantRescansTheScreenInView()
    {
        QFETCH(int, selection);
        QFETCH(bool, files);
        QFETCH(bool, storage);
        StateFixture fixture;
        // The state starts with access denied, so granting it later is a change the state reacts
        // to.
        fixture.access = PermissionStatus::denied;
        auto fakes = GatedScanners::installIn(fixture.scanners);
        fixture.scanners.measureFolders = [](const QStringList &, std::stop_token) { return qint64(0); };
        // Every gated scanner is open, so a started scan can run to the end.
        fakes->openAll();
        AppState &state = fixture.state();
        // Both screens count as already searched before the grant.
        state.setFilesScannedAt(fixture.clock->now());
        state.setStorageScannedAt(fixture.clock->now());
        state.setSelection(SidebarItem(selection));
        state.setFullDiskAccess(PermissionStatus::granted);
        // Right after the grant, only the screen in view is already searching.
        QCOMPARE(state.isScanningFiles(), files);
        QCOMPARE(state.isScanningStorage(), storage);
        // A large-file screen not in view loses its timestamp, so it searches again on its next
        // visit.
        QVERIFY(!state.filesScannedAt() || files);
        QTRY_VERIFY(!state.isScanningFiles() && !state.isScanningStorage());
        QCOMPARE(fakes->calls(GatedScanners::largeFiles), files ? 1 : 0);
        // The storage scanner is expected three times when the map is in view, and not at all
        // otherwise.
        QCOMPARE(fakes->calls(GatedScanners::storage), storage ? 3 : 0);
        QCOMPARE(state.filesScannedAt().has_value(), files);
        QCOMPARE(state.storageScannedAt().has_value(), storage);
    }
};

QTEST_GUILESS_MAIN(TestLargeFileState)
#include "tst_largefilestate.moc"

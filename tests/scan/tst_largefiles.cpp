/*
 * Exercises the large-file scan: the per-path candidate filter, the kind chosen from an extension,
 * the last-used and since dates, the search roots in the home folder, and the full walk with its
 * exclusions and cancellation. The pure rules run through collectLargeFileCandidate with an
 * OffDisk context whose services never read the disk, so those tests check thresholds and
 * exclusions on synthetic LargeFileValues alone. The walking tests build a real tree in a
 * FixtureHome, run largeFileSearchRoots and findLargeFiles over it, and compare the found urls and
 * byte counts with what the fixture allocated. Each slot builds its own fixture, so no state
 * carries between slots.
 */
#include "platform/FileInfo.h"
#include "scan/LargeFiles.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QTest>
#include <functional>

using namespace tidwick;
using tidwick::testing::allocateFile;
using tidwick::testing::allocateRawNamed;
using tidwick::testing::makeRawNamedFolder;
using tidwick::testing::listingOrder;
using tidwick::testing::FixtureHome;

// QTest data columns hold these types, so each must be registered as a metatype before QFETCH can
// read a row back.
Q_DECLARE_METATYPE(tidwick::FileKind)
Q_DECLARE_METATYPE(std::optional<tidwick::LargeFileValues>)
Q_DECLARE_METATYPE(std::optional<tidwick::UsageMetadata>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// A fixed clock handed to every OffDisk context and to largeFileDates, so date expectations never
// depend on when the tests run.
const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
// The modification time given to synthetic files and returned by the OffDisk measure. It lies
// before now, so a result whose lastUsed is spring shows that the value came from those sources.
const QDateTime spring(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// Builds values for a plain file whose allocated size is bytes. The executable flag lets the
// candidate rows tell a bare binary from a file that has an extension.
LargeFileValues regularFile(qint64 bytes, bool executable = false)
{
    LargeFileValues values;
    values.isRegularFile = true;
    values.isExecutable = executable;
    values.allocatedSize = bytes;
    values.modified = spring;
    return values;
}

// Values for a directory flagged as a package, with no size set, so any bytes a result carries
// must come from measuring it.
LargeFileValues package()
{
    LargeFileValues values;
    values.isDirectory = values.isPackage = true;
    return values;
}

// A context that never touches the disk: packages measure `packageBytes`
// and every measured path is recorded.
struct OffDisk {
    // The size every measure call returns. Tests change it between calls to put a package above or
    // below the reporting threshold.
    qint64 packageBytes = 0;
    // Paths passed to measure, in call order. Tests read it to see which candidates were measured
    // and that plain files never were.
    QStringList measured;

    // The returned context captures this, so the OffDisk must outlive every use of it. Metadata
    // and arrival always come back empty, which leaves the dates to the values or to the
    // measurement alone.
    LargeFileContext context()
    {
        LargeFileContext c;
        c.now = now;
        c.services.metadata = [](const QString &) { return std::optional<UsageMetadata>(); };
        c.services.arrival = [](const QString &) { return std::optional<QDateTime>(); };
        // The stop token is ignored here, so cancellation in these tests comes only from the
        // context's own stop field.
        c.services.measure = [this](const QString &path, std::stop_token) {
            measured.append(path);
            return Measurement{packageBytes, spring};
        };
        return c;
    }
};

// A sorted copy of the result urls, so comparisons do not depend on the order in which
// findLargeFiles reports.
QStringList urls(const QList<LargeFile> &files)
{
    QStringList result;
    for (const LargeFile &file : files)
        result.append(file.url);
    result.sort();
    return result;
}

} // namespace

class TestLargeFiles : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a path, its values and whether the filter must report it. Rows not about size
    // use 200,000,000 bytes, twice the threshold, so only the rule named in the row decides.
    void candidates_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<LargeFileValues>>("values");
        QTest::addColumn<bool>("reported");

        // 100,000,000 bytes is reported and 99,999,999 is not, so the threshold includes that
        // exact size.
        QTest::newRow("100,000,000 bytes") << QStringLiteral("/h/a.mov") << std::optional(regularFile(100'000'000)) << true;
        QTest::newRow("99,999,999 bytes") << QStringLiteral("/h/a.mov") << std::optional(regularFile(99'999'999)) << false;
        // The fields follow the aggregate order of LargeFileValues. The file is regular but its
        // allocated size is nullopt, so a missing size alone rules it out.
        QTest::newRow("size unknown") << QStringLiteral("/h/a.mov") << std::optional(LargeFileValues{true, false, false, false, false, false, std::nullopt, spring}) << false;
        QTest::newRow("no values") << QStringLiteral("/h/a.mov") << std::optional<LargeFileValues>() << false;
        // Library, pack and executable extensions are dropped even at twice the threshold, and the
        // upper-case SO row shows that the extension check ignores case.
        QTest::newRow("dylib") << QStringLiteral("/h/libx.dylib") << std::optional(regularFile(200'000'000)) << false;
        QTest::newRow("upper-case SO") << QStringLiteral("/h/libx.SO") << std::optional(regularFile(200'000'000)) << false;
        QTest::newRow("pack") << QStringLiteral("/h/objects.pack") << std::optional(regularFile(200'000'000)) << false;
        QTest::newRow("executable by type") << QStringLiteral("/h/setup.exe") << std::optional(regularFile(200'000'000)) << false;
        // Without an extension the executable bit decides: a file with the bit set is dropped and
        // a plain one of the same size is reported. With an extension such as sh or iso, the bit
        // is ignored.
        QTest::newRow("executable without extension") << QStringLiteral("/h/tool") << std::optional(regularFile(200'000'000, true)) << false;
        QTest::newRow("plain file without extension") << QStringLiteral("/h/blob") << std::optional(regularFile(200'000'000)) << true;
        QTest::newRow("a script is no binary") << QStringLiteral("/h/run.sh") << std::optional(regularFile(200'000'000, true)) << true;
        QTest::newRow("an executable bit does not matter with an extension")
            << QStringLiteral("/h/a.iso") << std::optional(regularFile(200'000'000, true)) << true;
        // A link, an alias and a folder each pass the size test, yet each is rejected.
        LargeFileValues link = regularFile(200'000'000);
        link.isRegularFile = false;
        link.isSymbolicLink = true;
        QTest::newRow("symbolic link") << QStringLiteral("/h/a.mov") << std::optional(link) << false;
        LargeFileValues alias = regularFile(200'000'000);
        alias.isAliasFile = true;
        QTest::newRow("alias") << QStringLiteral("/h/a.mov") << std::optional(alias) << false;
        LargeFileValues folder;
        folder.isDirectory = true;
        folder.allocatedSize = 200'000'000;
        QTest::newRow("a folder is never reported") << QStringLiteral("/h/Movies") << std::optional(folder) << false;
        // The IgnoreList built in candidates holds /h/ignored, so a file beneath it is dropped.
        QTest::newRow("ignored") << QStringLiteral("/h/ignored/a.mov") << std::optional(regularFile(200'000'000)) << false;
    }

    // Runs one row through collectLargeFileCandidate and requires that plain files are judged
    // without a single measure call. A reported file carries its own path, its allocated size, and
    // its modification time as lastUsed.
    void candidates()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<LargeFileValues>, values);
        QFETCH(bool, reported);

        OffDisk disk;
        QList<LargeFile> results;
        collectLargeFileCandidate(path, values, IgnoreList({QStringLiteral("/h/ignored")}), results, disk.context());
        QCOMPARE(results.size(), reported ? 1 : 0);
        QVERIFY(disk.measured.isEmpty());
        if (reported) {
            QCOMPARE(results.first().url, path);
            QCOMPARE(results.first().bytes, *values->allocatedSize);
            QCOMPARE(results.first().lastUsed, std::optional(spring));
        }
    }

    // A package is measured as a whole through the context's measure service, while the app bundle
    // is never measured at all. The measured 40,000,000,000 bytes are reported as a disk image
    // with the measurement's time as lastUsed.
    void packagesAreMeasuredWhole()
    {
        OffDisk disk;
        disk.packageBytes = 40'000'000'000;
        QList<LargeFile> results;
        const IgnoreList none;
        collectLargeFileCandidate(QStringLiteral("/h/Windows.vmwarevm"), package(), none, results, disk.context());
        collectLargeFileCandidate(QStringLiteral("/h/Big.app"), package(), none, results, disk.context());
        QCOMPARE(disk.measured, QStringList{QStringLiteral("/h/Windows.vmwarevm")});
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().bytes, 40'000'000'000);
        QCOMPARE(results.first().kind, FileKind::diskImage);
        QCOMPARE(results.first().lastUsed, std::optional(spring));

        // The upper-case KEY package is still measured, but 99,999,999 bytes falls one short of
        // the threshold, so the result count stays at one.
        disk.packageBytes = 99'999'999;
        collectLargeFileCandidate(QStringLiteral("/h/Talk.KEY"), package(), none, results, disk.context());
        QCOMPARE(disk.measured.last(), QStringLiteral("/h/Talk.KEY"));
        QCOMPARE(results.size(), 1);
    }

    // Rows map a path to the kind largeFileKind must give. Matching ignores case, and in a doubled
    // extension such as tar.gz only the last one counts. Office files, images and text count as
    // documents; fonts and unknown or missing extensions count as other.
    void kinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FileKind>("kind");

        QTest::newRow("MOV by type") << QStringLiteral("/h/Clip.MOV") << FileKind::video;
        QTest::newRow("mkv by type") << QStringLiteral("/h/film.mkv") << FileKind::video;
        QTest::newRow("ZIP by table") << QStringLiteral("/h/Backup.ZIP") << FileKind::archive;
        QTest::newRow("pkg by table") << QStringLiteral("/h/Install.pkg") << FileKind::archive;
        QTest::newRow("ipsw by table") << QStringLiteral("/h/iPhone.ipsw") << FileKind::diskImage;
        QTest::newRow("utm package") << QStringLiteral("/h/Linux.utm") << FileKind::diskImage;
        QTest::newRow("logicx package") << QStringLiteral("/h/Song.logicx") << FileKind::audio;
        QTest::newRow("numbers package") << QStringLiteral("/h/Budget.numbers") << FileKind::document;
        QTest::newRow("mp3 by type") << QStringLiteral("/h/talk.mp3") << FileKind::audio;
        QTest::newRow("ogg audio by type") << QStringLiteral("/h/talk.ogg") << FileKind::audio;
        QTest::newRow("cab archive by type") << QStringLiteral("/h/drivers.cab") << FileKind::archive;
        QTest::newRow("lzma archive by type") << QStringLiteral("/h/dump.lzma") << FileKind::archive;
        QTest::newRow("office file is no archive") << QStringLiteral("/h/Report.docx") << FileKind::document;
        QTest::newRow("pdf") << QStringLiteral("/h/Scan.pdf") << FileKind::document;
        QTest::newRow("image is content") << QStringLiteral("/h/Photo.jpg") << FileKind::document;
        QTest::newRow("text is content") << QStringLiteral("/h/server.log") << FileKind::document;
        QTest::newRow("font is other") << QStringLiteral("/h/Face.ttf") << FileKind::other;
        QTest::newRow("unknown extension") << QStringLiteral("/h/data.xyz") << FileKind::other;
        QTest::newRow("no extension") << QStringLiteral("/h/blob") << FileKind::other;
        QTest::newRow("last extension counts") << QStringLiteral("/h/site.tar.gz") << FileKind::archive;
    }

    void kinds()
    {
        QFETCH(QString, path);
        QFETCH(FileKind, kind);
        QCOMPARE(largeFileKind(path), kind);
    }

    // Each row gives index metadata, the arrival, the modification time, and the expected lastUsed
    // and since. With no index, lastUsed is the change, and a change three days after now is
    // clamped to now. An indexed use later than the change wins. A change 60 seconds after
    // arriving still counts as never reopened, but 61 seconds counts. since is lastUsed when there
    // is one, otherwise the arrival, otherwise now, and it is clamped to now each time.
    void dates_data()
    {
        QTest::addColumn<std::optional<UsageMetadata>>("metadata");
        QTest::addColumn<std::optional<QDateTime>>("arrival");
        QTest::addColumn<std::optional<QDateTime>>("modified");
        QTest::addColumn<std::optional<QDateTime>>("lastUsed");
        QTest::addColumn<QDateTime>("since");

        const auto none = std::optional<QDateTime>();
        const auto noIndex = std::optional<UsageMetadata>();
        const QDateTime later = spring.addDays(10);
        QTest::newRow("no index: the change") << noIndex << std::optional(spring.addDays(-5)) << std::optional(spring)
                                              << std::optional(spring) << spring;
        QTest::newRow("changed in the future") << noIndex << none << std::optional(now.addDays(3))
                                               << std::optional(now) << now;
        QTest::newRow("indexed use later than the change")
            << std::optional(UsageMetadata{later, spring}) << none << std::optional(spring)
            << std::optional(later) << later;
        QTest::newRow("never reopened download")
            << std::optional(UsageMetadata{std::nullopt, spring}) << none << std::optional(spring.addSecs(60))
            << none << spring;
        QTest::newRow("changed after arriving")
            << std::optional(UsageMetadata{std::nullopt, spring}) << none << std::optional(spring.addSecs(61))
            << std::optional(spring.addSecs(61)) << spring.addSecs(61);
        QTest::newRow("arrival from the file when the index has none")
            << std::optional(UsageMetadata{}) << std::optional(spring) << std::optional(spring.addSecs(30))
            << none << spring;
        QTest::newRow("only an arrival") << noIndex << std::optional(spring) << none << none << spring;
        QTest::newRow("arrival in the future") << noIndex << std::optional(now.addDays(1)) << none << none << now;
        QTest::newRow("nothing known") << noIndex << none << none << none << now;
    }

    void dates()
    {
        QFETCH(std::optional<UsageMetadata>, metadata);
        QFETCH(std::optional<QDateTime>, arrival);
        QFETCH(std::optional<QDateTime>, modified);
        QFETCH(std::optional<QDateTime>, lastUsed);
        QFETCH(QDateTime, since);

        // The index's own date added wins over the file's arrival.
        const auto effectiveArrival = metadata && metadata->dateAdded ? metadata->dateAdded : arrival;
        // The arrival is merged before the call, so in rows whose index has a date added, the
        // arrival column goes unused.
        QCOMPARE(largeFileDates(metadata, effectiveArrival, modified, now), (LargeFileDates{lastUsed, since}));
    }

    // makeLargeFile checks the context's stop token: the same call succeeds before the request and
    // yields nothing after it, so a cancelled scan drops candidates even after they were judged.
    void cancelledCandidatesAreDropped()
    {
        OffDisk disk;
        LargeFileContext context = disk.context();
        std::stop_source source;
        context.stop = source.get_token();
        QVERIFY(makeLargeFile(QStringLiteral("/h/a.mov"), 200'000'000, spring, std::nullopt, context));
        source.request_stop();
        QVERIFY(!makeLargeFile(QStringLiteral("/h/a.mov"), 200'000'000, spring, std::nullopt, context));
    }

    // The roots are the standard user folders in the order shown, followed by loose files directly
    // in home. Hidden files and hidden folders are left out, and the loose file is listed although
    // it holds only 10 bytes.
    void searchRoots()
    {
        FixtureHome fx;
        fx.writeFile(fx.homePath(QStringLiteral("loose.iso")), 10);
        fx.writeFile(fx.homePath(QStringLiteral(".hidden.iso")), 10);
        fx.makeFolder(fx.homePath(QStringLiteral(".config")));
        QCOMPARE(largeFileSearchRoots(fx.environment()),
                 (QStringList{fx.homePath(QStringLiteral("Desktop")), fx.homePath(QStringLiteral("Documents")),
                              fx.homePath(QStringLiteral("Downloads")), fx.homePath(QStringLiteral("Movies")),
                              fx.homePath(QStringLiteral("Pictures")), fx.homePath(QStringLiteral("loose.iso"))}));
    }

    void walksTheHome()
    {
        FixtureHome fx;
        const QDateTime old(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC);
        // Every file gets the same old modification time, so lastUsed and since of plain files can
        // be checked exactly. The default size of 150,000,000 bytes is above the threshold.
        auto big = [&](const char *relative, qint64 bytes = 150'000'000) {
            const QString path = allocateFile(fx.homePath(QLatin1String(relative)), bytes);
            fx.setModified(path, old);
            return path;
        };
        const QString movie = big("Movies/Holiday.mov");
        big("Movies/Trailer.mov", 1'000'000);
        // The Build tree is expected in the results, while the build, node_modules and target
        // trees are not.
        const QString walkedBuild = big("Documents/project/Build/site.zip");
        big("Documents/project/build/site.zip");
        big("Documents/project/node_modules/blob.bin");
        big("Documents/project/target/image.iso");
        // Files inside the framework, dSYM and app bundles are never found, and Documents/Private
        // is excluded by the caller.
        big("Documents/Kit.framework/Resources/disk.dmg");
        big("Documents/App.dSYM/Contents/dwarf.bin");
        // The package holds a 120,000,000-byte disk plus a settings file and is expected as one
        // item, not as the disk inside it.
        const QString vm = fx.homePath(QStringLiteral("Documents/Windows.vmwarevm"));
        big("Documents/Windows.vmwarevm/disk.vmdk", 120'000'000);
        fx.writeFile(vm + QStringLiteral("/settings.vmx"), 5000);
        big("Documents/Huge.app/Contents/Resources/huge.dmg");
        big("Documents/Private/secret.dmg");
        // In Downloads, a dylib, an extensionless executable, hidden entries, a symlink to the
        // movie and a FIFO with an iso name all stay out.
        big("Downloads/libbig.dylib");
        const QString tool = big("Downloads/tool");
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        big("Downloads/.hidden.iso");
        big("Downloads/.cache/cached.iso");
        fx.makeSymlink(fx.homePath(QStringLiteral("Downloads/link.mov")), movie);
        fx.makeFifo(fx.homePath(QStringLiteral("Downloads/pipe.iso")));
        const QString loose = big("loose.iso");
        // Library is not among the search roots, so this cache image is never found.
        big("Library/Caches/cache.dmg");

        Environment env = fx.environment();
        const QStringList excluded{fx.homePath(QStringLiteral("Documents/Private"))};
        QList<LargeFile> found;
        for (const QString &root : largeFileSearchRoots(env))
            found += findLargeFiles(env, root, excluded);

        QStringList expected{walkedBuild, vm, loose, movie};
        expected.sort();
        QCOMPARE(urls(found), expected);
        for (const LargeFile &file : found) {
            if (file.url == vm) {
                QCOMPARE(file.kind, FileKind::diskImage);
                // A package's size is the measurement of its whole folder, which counts the
                // settings file as well as the disk, so it exceeds the disk's allocation.
                QCOMPARE(file.bytes, measureItem(vm).bytes);
                QVERIFY(file.bytes > FixtureHome::allocated(vm + QStringLiteral("/disk.vmdk")));
            } else {
                // Plain files report their allocated size and take the old modification time as
                // both lastUsed and since.
                QCOMPARE(file.bytes, FixtureHome::allocated(file.url));
                QCOMPARE(file.lastUsed, std::optional(old));
                QCOMPARE(file.since, old);
            }
        }
        QCOMPARE(std::find_if(found.begin(), found.end(), [&](const LargeFile &f) { return f.url == movie; })->kind,
                 FileKind::video);
    }

    // Checks that findLargeFiles reports in walk order rather than sorted. The expected list comes
    // from a separate depth-first walk that uses the fixture's listing order, which need not be
    // alphabetical.
    void findingsInWalkOrder()
    {
        FixtureHome fx;
        const QString root = fx.homePath(QStringLiteral("Documents"));
        for (const char *path : {"a.iso", "one/b.iso", "one/deep/c.iso", "one/d.iso", "two/e.iso", "f.iso",
                                 "three/g.iso", "three/h.iso"})
            allocateFile(root + QLatin1Char('/') + QLatin1String(path), 100'000'000);

        // Depth first, each folder in the order it lists its entries.
        std::function<void(const QString &, QStringList &)> walk = [&](const QString &folder, QStringList &out) {
            for (const QString &name : listingOrder(folder)) {
                const QString path = folder + QLatin1Char('/') + name;
                if (isDirectory(path))
                    walk(path, out);
                else
                    out.append(path);
            }
        };
        QStringList expected;
        walk(root, expected);
        // All eight fixture files are exactly 100,000,000 bytes, at the threshold, so every one of
        // them must appear.
        QCOMPARE(expected.size(), 8);

        QStringList found;
        for (const LargeFile &file : findLargeFiles(fx.environment(), root, {}))
            found.append(file.url);
        QCOMPARE(found, expected);
    }

    // In one folder "\xff.iso" and "\xef\xbf\xbd.iso" both read as one
    // string: the large one must never be reported at the other's path.
    void namesThatAreNotUtf8AreNotReported()
    {
        // Only the validly named file may be found. The raw-named large iso, the small one, and
        // everything under the raw-named folder must all be skipped.
        FixtureHome fx;
        const QString folder = fx.homePath(QStringLiteral("Documents/isos"));
        const QString named = allocateFile(folder + QStringLiteral("/named.iso"), 150'000'000);
        QVERIFY(allocateRawNamed(folder, "\xff.iso", 150'000'000) > 0);
        QVERIFY(allocateRawNamed(folder, "\xef\xbf\xbd.iso", 4096) > 0);
        QVERIFY(makeRawNamedFolder(folder, "\xfe"));
        QVERIFY(allocateRawNamed(folder, "\xfe/inside.iso", 150'000'000) > 0);
        // A raw-named entry directly in home must not become a search root under the
        // replacement-character path checked below.
        QVERIFY(allocateRawNamed(fx.home(), "\xff", 10) > 0);

        const Environment env = fx.environment();
        QCOMPARE(urls(findLargeFiles(env, fx.homePath(QStringLiteral("Documents")), {})), QStringList{named});
        QVERIFY(!largeFileSearchRoots(env).contains(fx.homePath(QStringLiteral("\uFFFD"))));
    }

    // An exclusion equal to the root, a home path with a trailing slash, or the filesystem root
    // suppresses the whole walk. Movie, a bare string prefix of Movies, does not. A token that is
    // already stopped yields nothing either.
    void ignoredRootsYieldNothing()
    {
        FixtureHome fx;
        allocateFile(fx.homePath(QStringLiteral("Movies/Holiday.mov")), 150'000'000);
        const Environment env = fx.environment();
        const QString movies = fx.homePath(QStringLiteral("Movies"));
        QCOMPARE(findLargeFiles(env, movies, {}).size(), 1);
        QVERIFY(findLargeFiles(env, movies, {movies}).isEmpty());
        QVERIFY(findLargeFiles(env, movies, {fx.home() + QStringLiteral("/")}).isEmpty());
        QVERIFY(findLargeFiles(env, movies, {QStringLiteral("/")}).isEmpty());
        QCOMPARE(findLargeFiles(env, movies, {fx.homePath(QStringLiteral("Movie"))}).size(), 1);

        std::stop_source cancelled;
        cancelled.request_stop();
        QVERIFY(findLargeFiles(env, movies, {}, cancelled.get_token()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLargeFiles)
#include "tst_largefiles.moc"

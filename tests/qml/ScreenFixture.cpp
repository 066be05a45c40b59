/*
 * Keeps one StateFixture and its AppState for the whole test run, with gated fake scanners
 * installed in place of the real ones. It lets QML set what the scanners answer, what the state
 * already holds, the disk figures, the access and the desktop's answers. reset returns everything
 * to a known start: it stops any scan, opens every gate so held work finishes, waits, closes the
 * gates again, then empties the fakes and the state. Findings given as QML maps pass through
 * items(), whose names fall back to ids. Developer findings become one section named "Derived
 * data". m_files numbers generated paths for the whole run.
 */
#include "ScreenFixture.h"

#include "statesupport/SweepItems.h"

#include <QTest>

namespace tidwick::testing {

namespace {

using Fakes = GatedScanners;

// Maps the kind names QML passes to gate kinds; unknown names give nullopt. The table is built
// once.
std::optional<Fakes::Kind> kindNamed(const QString &name)
{
    static const QHash<QString, Fakes::Kind> kinds = {
        {QStringLiteral("crumbs"), Fakes::crumbs},       {QStringLiteral("downloads"), Fakes::downloads},
        {QStringLiteral("leftovers"), Fakes::leftovers}, {QStringLiteral("backups"), Fakes::backups},
        {QStringLiteral("developer"), Fakes::developer}, {QStringLiteral("largeFiles"), Fakes::largeFiles},
    };
    const auto found = kinds.constFind(name);
    return found == kinds.constEnd() ? std::nullopt : std::optional(*found);
}

std::optional<qint64> figure(const QVariantMap &figures, const QString &key)
{
    // An absent key gives nullopt, which is kept apart from a present 0. Values are read as
    // doubles because QML numbers are doubles.
    return figures.contains(key) ? std::optional(qint64(figures.value(key).toDouble())) : std::nullopt;
}

DevSection sectionOf(QList<CleanupItem> items)
{
    DevSection section;
    // The single section used for developer findings has "Derived data" as both its id and its
    // name.
    section.id = section.name = QStringLiteral("Derived data");
    section.items = std::move(items);
    return section;
}

} // namespace

ScreenFixture::ScreenFixture()
{
    // The fakes replace the scanners of m_fixture, and m_fakes keeps a handle so tests can set
    // answers and open gates.
    m_fakes = Fakes::installIn(m_fixture.scanners);
    m_fixture.timing.locationTick = std::chrono::milliseconds(50);
}

ScreenFixture::~ScreenFixture() = default;

void ScreenFixture::reset()
{
    AppState &s = state();
    // The scan stops before the gates open, so the opened gates only let held work finish instead
    // of feeding a running scan.
    s.stopScan();
    // A held scan of the last test ends; its large-file search, which a
    // stopped scan leaves running, stores its answer before anything is set.
    m_fakes->openAll();
    // Both the large-file search and the developer scan have to end, within 5 seconds, before
    // their results are overwritten below.
    if (!QTest::qWaitFor([&s] { return !s.isScanningFiles() && !s.isScanningDeveloper(); }, 5000))
        qWarning("The last test's scan is still running.");
    m_fakes->closeAll();
    // The four plain item kinds are cleared here; developer sections and large files are cleared
    // separately because they take other types.
    for (const auto kind : {Fakes::crumbs, Fakes::downloads, Fakes::leftovers, Fakes::backups})
        m_fakes->setItems(kind, {});
    m_fakes->setSections({});
    m_fakes->setFiles({});
    s.setCrumbItems({});
    s.setDownloadItems({});
    s.setLeftoverItems({});
    s.setBackupItems({});
    // nullopt rather than an empty list: no developer scan has left anything.
    s.setDevSections(std::nullopt);
    s.setFiles({});
    s.setFinishedCategories({});
    s.setScannedAt(std::nullopt);
    s.setScanPhase(ScanPhase::idle);
    s.setSelection(SidebarItem::overview);
    // Filters go back to files of at least 500 MB, any age and any kind.
    s.setFileMinMB(500);
    s.setFileMinMonths(0);
    s.setFileKind(std::nullopt);
    // setAccess updates both the fixture's answer and the state, so a later access check agrees
    // with what the state shows.
    setAccess(true);
    s.cancelAccessWatch();
    s.setFreedMB(0);
    s.setSweptToTrash(false);
    s.setSweptSomeToTrash(false);
    s.setSweepProblem(std::nullopt);
    s.setLastSweptAt(std::nullopt);
    s.setScanLocation(QString());
    // 500 GB total, 100 GB free and 100 GB of apps, measured in full. Other figures are absent,
    // and system stays unset.
    setDisk({{QStringLiteral("total"), 500e9}, {QStringLiteral("free"), 100e9},
             {QStringLiteral("apps"), 100e9}, {QStringLiteral("complete"), true}});
    setDesktopAnswers(true);
    s.clearOpenProblem();
    m_fixture.openedURLs.clear();
    m_fixture.revealedPaths.clear();
}

void ScreenFixture::setDesktopAnswers(bool opens)
{
    // The flag is captured by value, so each call replaces the answer instead of sharing it.
    m_fixture.opensURL = [opens](const QUrl &) { return opens; };
    m_fixture.fileManagerShows = opens;
}

QList<CleanupItem> ScreenFixture::items(const QVariantList &list) const
{
    QList<CleanupItem> result;
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        // An absent safety reads as 0, which is safe.
        const auto safety = static_cast<Safety>(map.value(QStringLiteral("safety")).toInt());
        result.append(cleanupItem(map.value(QStringLiteral("id")).toString(),
                                  qint64(map.value(QStringLiteral("bytes")).toDouble()), safety,
                                  map.value(QStringLiteral("path")).toString()));
        // The name falls back to the id.
        result.last().name = map.value(QStringLiteral("name"), result.last().id).toString();
    }
    return result;
}

void ScreenFixture::setScanResult(const QString &kind, const QVariantList &list)
{
    const auto found = kindNamed(kind);
    // The kind has to be one of the named scanners and not "largeFiles", whose answer
    // setLargeFiles sets.
    Q_ASSERT(found && *found != Fakes::largeFiles);
    if (*found == Fakes::developer)
        m_fakes->setSections({sectionOf(items(list))});
    else
        m_fakes->setItems(*found, items(list));
}

void ScreenFixture::setLargeFiles(const QVariantList &list)
{
    QList<LargeFile> files;
    for (const QVariant &entry : list) {
        const QVariantMap map = entry.toMap();
        LargeFile file;
        // Only a path is made; no file is written. The counter is shared with setSweepableCrumbs,
        // so paths never repeat in a run.
        file.url = m_fixture.home.homePath(QStringLiteral("Movies/file%1.mov").arg(++m_files));
        file.bytes = qint64(map.value(QStringLiteral("bytes")).toDouble());
        // An absent age gives 0 days, so the file dates from now.
        file.since = m_fixture.clock->now().addDays(-map.value(QStringLiteral("days")).toInt());
        files.append(file);
    }
    m_fakes->setFiles(files);
    state().setFiles(files);
}

void ScreenFixture::openGate(const QString &kind)
{
    // "crumbs" opens the downloads gate as well as its own. Unknown kinds open nothing.
    if (kind == QLatin1String("crumbs")) {
        m_fakes->open(Fakes::crumbs);
        m_fakes->open(Fakes::downloads);
    } else if (const auto found = kindNamed(kind)) {
        m_fakes->open(*found);
    }
}

void ScreenFixture::openGates()
{
    m_fakes->openAll();
}

void ScreenFixture::setFound(const QString &kind, const QVariantList &list)
{
    AppState &s = state();
    const QList<CleanupItem> found = items(list);
    // Unknown kinds leave the state unchanged.
    if (kind == QLatin1String("crumbs"))
        s.setCrumbItems(found);
    else if (kind == QLatin1String("downloads"))
        s.setDownloadItems(found);
    else if (kind == QLatin1String("leftovers"))
        s.setLeftoverItems(found);
    else if (kind == QLatin1String("backups"))
        s.setBackupItems(found);
    else if (kind == QLatin1String("developer"))
        s.setDevSections(QList<DevSection>{sectionOf(found)});
}

void ScreenFixture::setSweepableCrumbs(const QVariantList &sizes)
{
    QList<CleanupItem> crumbs;
    for (const QVariant &size : sizes) {
        // A real file of the given size is written under Library/Caches, so a sweep has something
        // to move. A size of 2e6 gives a 2,000,000-byte file.
        const QString path = m_fixture.home.writeFile(
            m_fixture.home.homePath(QStringLiteral("Library/Caches/crumb%1").arg(++m_files)),
            qint64(size.toDouble()));
        // The id carries the same number as the file, for example crumb3 for
        // Library/Caches/crumb3.
        crumbs.append(trashItem(QStringLiteral("crumb%1").arg(m_files), {path}));
    }
    state().setCrumbItems(crumbs);
    // The safe items are selected only after the crumbs are stored, because the selection is read
    // from them.
    state().setSweepSelection(state().selectSafeSweepItems());
}

void ScreenFixture::setPhase(int phase)
{
    // The int is cast straight to ScanPhase, so QML has to pass a value of that enum.
    state().setScanPhase(static_cast<ScanPhase>(phase));
}

void ScreenFixture::setAccess(bool granted)
{
    const PermissionStatus status = granted ? PermissionStatus::granted : PermissionStatus::denied;
    m_fixture.access = status;
    state().setFullDiskAccess(status);
}

void ScreenFixture::setScanLocation(const QString &location)
{
    state().setScanLocation(location);
}

void ScreenFixture::setSweepOutcome(double freedMB, bool toTrash, const QString &problem)
{
    AppState &s = state();
    s.setFreedMB(freedMB);
    s.setSweptToTrash(toTrash);
    // The full and partial Trash flags get the same value.
    s.setSweptSomeToTrash(toTrash);
    // An empty problem string means no problem.
    s.setSweepProblem(problem.isEmpty() ? std::nullopt : std::optional(problem));
    s.setScanPhase(ScanPhase::success);
}

void ScreenFixture::setLastSweptNow()
{
    state().setLastSweptAt(m_fixture.clock->now());
}

void ScreenFixture::setDisk(const QVariantMap &figures)
{
    DiskUsage disk;
    // The name falls back to "Data", and total, free and purgeable fall back to 0. system stays
    // nullopt when absent.
    disk.volumeName = figures.value(QStringLiteral("name"), QStringLiteral("Data")).toString();
    disk.totalBytes = figure(figures, QStringLiteral("total")).value_or(0);
    disk.freeBytes = figure(figures, QStringLiteral("free")).value_or(0);
    disk.purgeableBytes = figure(figures, QStringLiteral("purgeable")).value_or(0);
    disk.systemBytes = figure(figures, QStringLiteral("system"));
    for (DiskCategory category : allDiskCategories) {
        // Each category is looked up under its raw value, and only the present ones are measured.
        if (const auto bytes = figure(figures, toRawValue(category)))
            disk.measured[category] = *bytes;
    }
    for (const QVariant &raw : figures.value(QStringLiteral("skipped")).toList()) {
        // Raw values that name no DiskCategory are ignored.
        if (const auto category = fromRawValue<DiskCategory>(raw.toString()))
            disk.skipped.insert(*category);
    }
    // An absent `complete` gives false.
    disk.isComplete = figures.value(QStringLiteral("complete")).toBool();
    // A grant of access measures the disk again; its late answer would
    // replace the figures set here.
    const TaskHandle running = state().diskTask();
    // With no disk task running there is nothing to wait for; otherwise the wait lasts up to 5
    // seconds before the figures are set anyway.
    if (running && !QTest::qWaitFor([&running] { return running->isFinished(); }, 5000))
        qWarning("The disk measurement is still running.");
    state().setDisk(disk);
}

QStringList ScreenFixture::openedURLs() const
{
    QStringList urls;
    for (const QUrl &url : m_fixture.openedURLs.all())
        urls.append(url.toString());
    return urls;
}

QStringList ScreenFixture::revealedPaths() const
{
    return m_fixture.revealedPaths;
}

int ScreenFixture::historyCount() const
{
    // state() is not const, so the const query casts constness away to reach it.
    return int(const_cast<ScreenFixture *>(this)->state().history().size());
}

} // namespace tidwick::testing

// The start-up read of the settings and a history of ten 100,000-file
// sweeps, and the cost of changing one setting with that history present:
//   tidwick-bench-history [--rounds N] [--entries N] [--pairs N] [--legacy]
// Each start builds a fresh SettingsStore, HistoryStore and AppState over
// the same files (warm page cache) and times the constructor, which reads
// both; each change assigns a setting and waits until the settings file is
// on disk. --legacy also times the form before the history moved out: the
// whole history inside the settings file, rewritten on every change.
#include "platform/HistoryStore.h"
#include "platform/Notifications.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsStore.h"
#include "state/AppState.h"
#include "state/StoredSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace tidwick;

namespace {

// Defaults used whenever parse finds no valid flag: seven timed rounds, ten history entries of
// 100,000 moved files each, and no timing of the old form.
struct Options {
    int rounds = 7;
    int entries = 10;
    int pairs = 100'000;
    bool legacy = false;
};

// The vector is taken by value, so sorting leaves the caller's samples in their order. An even
// count averages the two middle values: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double elapsedMs(const QElapsedTimer &timer)
{
    // nsecsElapsed is in nanoseconds, so dividing by 1e6 gives fractional milliseconds and
    // sub-millisecond setter times still show.
    return double(timer.nsecsElapsed()) / 1e6;
}

double peakMb()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is treated as kilobytes and divided by 1024, giving the process's peak resident
    // set so far in megabytes, not its current use.
    return double(usage.ru_maxrss) / 1024.0;
}

// Each file's name, size and modification time: whether anything was rewritten.
QStringList folderState(const QString &folder)
{
    // One string per file, ordered by name, so two snapshots compare equal only if no file was
    // added, removed, resized or given a new modification time.
    QStringList state;
    // Hidden files are listed too; subfolders and their contents are not.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        state.append(info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                     + QString::number(info.lastModified().toMSecsSinceEpoch()));
    return state;
}

qint64 folderBytes(const QString &folder)
{
    // Sums the sizes of plain files directly in the folder, hidden ones included; files inside
    // subfolders are not counted.
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        bytes += info.size();
    return bytes;
}

// Ten sweeps of old logs, one part per file, with paths as long as those.
QList<HistoryEntry> makeHistory(const Options &options, const QString &home)
{
    QList<HistoryEntry> history;
    // Entry e is dated e days back. Each of its pairs maps a log path under the home to a Trash
    // path with the same name, so the stored paths have realistic lengths.
    for (int e = 0; e < options.entries; ++e) {
        TrashMap::Builder pairs;
        for (int i = 0; i < options.pairs; ++i) {
            // The entry index is padded to two digits and the pair index to six, so e = 3, i = 42
            // ends in "-03-000042.ips". Names stay distinct while pairs is below a million.
            const QString name = QStringLiteral("Helper_2026-%1-%2.ips").arg(e, 2, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
            pairs.append((home + QStringLiteral("/Library/Logs/DiagnosticReports/") + name).toUtf8(),
                         (home + QStringLiteral("/.local/share/Trash/files/") + name).toUtf8());
        }
        // Each entry gets a fresh UUID, its date, a summary text built from the pair count with a
        // fixed size label, the finished pair map and a false flag.
        history.append({QUuid::createUuid(), QDateTime::currentDateTimeUtc().addDays(-e),
                        QStringLiteral("%1 items \u00b7 1.2 GB").arg(options.pairs), pairs.finish(), false});
    }
    return history;
}

AppServices servicesFor(const QString &dir, std::shared_ptr<SettingsStore> settings,
                        std::shared_ptr<HistoryStore> history)
{
    // The environment puts the home at dir/home under root dir. Notifications go to a
    // RecordingNotifications that reports authorization as denied.
    AppServices services = AppServices::forEnvironment(
        Environment::forRoot(dir + QStringLiteral("/home"), dir), std::move(settings),
        std::make_shared<RecordingNotifications>(NotificationAuthorization::denied));
    // The history store is assigned after forEnvironment, so AppState uses the store passed in
    // here, over the folder main wrote.
    services.history = std::move(history);
    // Full disk access is answered as granted without asking the system, so the run does not
    // depend on the machine's permissions.
    services.probeFullDiskAccess = [] { return PermissionStatus::granted; };
    return services;
}

struct StartRound {
    double storeMs = 0;  // the history store's read alone
    double settingsMs = 0;
    double stateMs = 0;  // AppState's constructor: the history's index is read there
    double pairsMs = 0;  // after it, until every entry's pairs are in memory (read off the main thread)
    qsizetype pairs = 0;
};

StartRound timeStart(const QString &dir)
{
    StartRound round;
    QElapsedTimer timer;
    timer.start();
    // A throwaway HistoryStore loads up to historyLimit entries under its own timer. AppState's
    // constructor reads the same folder again below, so the two costs can be compared.
    HistoryStore(dir + QStringLiteral("/history")).load(historyLimit);
    round.storeMs = elapsedMs(timer);
    timer.restart();
    // The SettingsStore constructor is what reads settings.plist, so timing the construction times
    // the settings read.
    auto settings = std::make_shared<SettingsStore>(dir + QStringLiteral("/settings.plist"));
    round.settingsMs = elapsedMs(timer);
    // Built outside any timer; its read is counted in stateMs, inside AppState's constructor.
    auto history = std::make_shared<HistoryStore>(dir + QStringLiteral("/history"));
    timer.restart();
    AppState state(servicesFor(dir, settings, history));
    round.stateMs = elapsedMs(timer);
    timer.restart();
    // Summing each entry's pair count is timed as the wait until every entry's pairs are
    // available. The total is returned for the report.
    for (const HistoryEntry &entry : state.history())
        round.pairs += entry.trashed.size();
    round.pairsMs = elapsedMs(timer);
    return round;
}

// Both fields are measured from the same timer start, so onDiskMs includes setterMs.
struct ChangeRound {
    double setterMs = 0;  // on the main thread
    double onDiskMs = 0;  // until the settings file holds it
};

std::vector<ChangeRound> timeChanges(const QString &dir, int rounds)
{
    // A single AppState serves every change round, and its start-up read is not timed.
    auto settings = std::make_shared<SettingsStore>(dir + QStringLiteral("/settings.plist"));
    auto history = std::make_shared<HistoryStore>(dir + QStringLiteral("/history"));
    AppState state(servicesFor(dir, settings, history));
    std::vector<ChangeRound> changes;
    for (int i = 0; i < rounds; ++i) {
        ChangeRound round;
        QElapsedTimer timer;
        timer.start();
        // The schedule alternates, monthly on even rounds and weekly on odd ones, so no round
        // assigns the value already set.
        state.setSchedule(i % 2 ? ScanSchedule::weekly : ScanSchedule::monthly);
        round.setterMs = elapsedMs(timer);
        // The timer is not restarted, so onDiskMs covers the setter plus the wait for the file.
        settings->flush();
        round.onDiskMs = elapsedMs(timer);
        changes.push_back(round);
    }
    return changes;
}

// The form before: the whole history as "sweepHistory" in the settings file.
void timeLegacy(const QString &dir, const QList<HistoryEntry> &history)
{
    QElapsedTimer timer;
    timer.start();
    // Encoding is timed apart from writing because the old form paid both on every change, as the
    // printed line reports.
    const QByteArray json = encodeHistory(history);
    const double encodeMs = elapsedMs(timer);
    const QString path = dir + QStringLiteral("/legacy.plist");
    // The old-form file holds only the onboarding flag and the encoded history under sweepHistory.
    QVariantMap values{{settingsKey::hasOnboarded, true}, {settingsKey::sweepHistory, json}};
    timer.restart();
    writeSettingsFile(path, values);
    const double writeMs = elapsedMs(timer);
    timer.restart();
    const SettingsFileState read = readSettingsFile(path);
    const double readMs = elapsedMs(timer);
    std::printf("before (history in the settings file): %.1f MB file; encoding %.0f ms and writing %.0f ms"
                " on every change; reading %.0f ms%s\n",
                double(QFileInfo(path).size()) / 1e6, encodeMs, writeMs, readMs,
                read.values ? "" : " (unreadable)");
}

Options parse(const QStringList &args)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // next is the following argument as an integer, or 0 if it is missing or not a number. A
        // flag whose value is not positive is skipped, and its value is then read as an argument
        // of its own. Unknown arguments are ignored.
        const int next = i + 1 < args.size() ? args.at(i + 1).toInt() : 0;
        if (arg == QLatin1String("--rounds") && next > 0)
            options.rounds = next, ++i;
        else if (arg == QLatin1String("--entries") && next > 0)
            options.entries = next, ++i;
        else if (arg == QLatin1String("--pairs") && next > 0)
            options.pairs = next, ++i;
        else if (arg == QLatin1String("--legacy"))
            options.legacy = true;
    }
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments().mid(1));
    // QTemporaryDir deletes the folder and all it holds when main returns.
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + QStringLiteral("/home"));
    const QList<HistoryEntry> history = makeHistory(options, root + QStringLiteral("/home"));
    {
        // Both stores live in this block, so they are gone before any timing starts. The
        // ignored-folder list gives the settings file a list value beside the flag.
        SettingsStore settings(root + QStringLiteral("/settings.plist"));
        settings.setValue(settingsKey::hasOnboarded, true);
        settings.setValue(settingsKey::ignoredFolders, QStringList{root + QStringLiteral("/home/Projects")});
        HistoryStore store(root + QStringLiteral("/history"));
        store.save(history);
    }
    std::printf("history: %d entries of %d moved files, %.1f MB on disk; settings file %lld bytes\n",
                options.entries, options.pairs, double(folderBytes(root + QStringLiteral("/history"))) / 1e6,
                QFileInfo(root + QStringLiteral("/settings.plist")).size());

    // The first start is run and discarded, so the timed rounds find the files in the page cache.
    timeStart(root);  // warm-up
    std::vector<double> storeMs, settingsMs, stateMs, pairsMs;
    qsizetype pairs = 0;
    for (int i = 0; i < options.rounds; ++i) {
        const StartRound round = timeStart(root);
        storeMs.push_back(round.storeMs);
        settingsMs.push_back(round.settingsMs);
        stateMs.push_back(round.stateMs);
        pairsMs.push_back(round.pairsMs);
        // Every round reads the same history, so the last count stands for all of them.
        pairs = round.pairs;
    }
    std::printf("start-up read (median of %d): settings %.2f ms, AppState with the history %.1f ms"
                " (the history store's read alone %.1f ms); then %.1f ms until its %lld pairs were in"
                " memory, read off the main thread\n",
                options.rounds, median(settingsMs), median(stateMs), median(storeMs), median(pairsMs),
                qlonglong(pairs));

    std::vector<double> setterMs, onDiskMs;
    // Snapshot taken before the change rounds. The history files count as untouched only if the
    // snapshot after is identical.
    const QStringList historyBefore = folderState(root + QStringLiteral("/history"));
    for (const ChangeRound &round : timeChanges(root, options.rounds)) {
        setterMs.push_back(round.setterMs);
        onDiskMs.push_back(round.onDiskMs);
    }
    const bool untouched = folderState(root + QStringLiteral("/history")) == historyBefore;
    std::printf("changing one setting (median of %d): %.3f ms on the main thread, %.2f ms until on disk;"
                " history files %s\n",
                options.rounds, median(setterMs), median(onDiskMs), untouched ? "untouched" : "REWRITTEN");
    // The peak covers the whole run, including building the in-memory history.
    std::printf("peak resident memory: %.0f MB\n", peakMb());
    // The old form is timed last, from the in-memory history rather than the store's files.
    if (options.legacy)
        timeLegacy(root, history);
    return 0;
}

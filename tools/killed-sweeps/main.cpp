// Kills Trash-mode sweeps of 600 items at random moments, then starts again
// over what each left, and checks that nothing was lost:
//   tidwick-killed-sweeps [--runs N] [--items N] [--leftover-names] [--real-trash]
// Each run makes a fixture home of small files, sweeps them all to the
// fixture's Trash in a child process, and sends that child SIGKILL after a
// random delay from the sweep's start, up to a little longer than a whole
// sweep takes. Then every
// item must be in its place or in the Trash exactly once, and after the
// next start every item in the Trash must be in the history and no
// .trashinfo may claim a name for an item that never came. With
// --leftover-names, every fifth item's name is taken in Trash/files before
// the sweep by a file without its .trashinfo (as another program leaves
// one), so its move goes in under a name tried second. With --real-trash,
// the sweeps go to the freedesktop.org Trash of the fixture (in the same
// place), which moves a batch of items per journal sync, rather than to
// the tests' recording removal, which moves one item per sync.
#include "platform/FreedesktopTrash.h"
#include "platform/FileInfo.h"
#include "statesupport/StateFixture.h"
#include "statesupport/SweepItems.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <csignal>
#include <cstdio>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

const char *const childRoot = "TIDWICK_KILLED_SWEEPS_ROOT";
const char *const childItems = "TIDWICK_KILLED_SWEEPS_ITEMS";
const char *const childRealTrash = "TIDWICK_KILLED_SWEEPS_REAL_TRASH";

// The removal a sweep and the next start use: the Trash at the fixture's root either way.
void useRemoval(StateFixture &fixture, bool realTrash)
{
    if (realTrash)
        fixture.removalService = std::make_shared<FreedesktopTrash>(fixture.home.root());
}

QStringList itemPaths(const FixtureHome &home, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(home.homePath(QStringLiteral("Library/Caches/app/part%1").arg(i, 4, 10, QLatin1Char('0'))));
    return paths;
}

const QByteArray leftoverText = QByteArrayLiteral("left by another program");

// Each item's file holds its own path, so what is in the Trash names itself.
void makeItems(FixtureHome &home, int count, bool leftoverNames)
{
    const QStringList paths = itemPaths(home, count);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        home.writeText(paths.at(i), paths.at(i).toUtf8());
        if (leftoverNames && i % 5 == 0)
            home.writeText(home.rootPath(QStringLiteral("Trash/files/") + fileName(paths.at(i))), leftoverText);
    }
}

// The child: one sweep of every item, to the end unless it is killed.
int sweep(const QString &root, int count, bool realTrash)
{
    StateFixture fixture(root);
    useRemoval(fixture, realTrash);
    QList<CleanupItem> items;
    for (const QString &path : itemPaths(fixture.home, count))
        items.append(trashItem(fileName(path), {path}));
    AppState &state = fixture.state();
    // Tells the parent the sweep starts now: its clock starts here.
    std::fputs("sweeping\n", stdout);
    std::fflush(stdout);
    state.sweepSelected(items, std::nullopt);
    if (!QTest::qWaitFor([&] { return !state.isSweeping(); }, 600'000))
        return 1;
    fixture.historyStore().flush();
    return 0;
}

struct RunResult {
    bool killed = false;
    int inTrash = 0;
    int lost = 0;        // neither in place nor in the Trash
    int twice = 0;       // in place and in the Trash, or twice in the Trash
    int unrecorded = 0;  // in the Trash, missing from the history after the next start
    int leftoversTouched = 0;  // names another program left, moved or changed
    int claimsLeft = 0;        // after the next start, a .trashinfo without its item
};

qint64 startChild(const QString &root, int count, bool realTrash, qint64 killAfterMs, bool &killed)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childRoot), root);
    env.insert(QString::fromLatin1(childItems), QString::number(count));
    if (realTrash)
        env.insert(QString::fromLatin1(childRealTrash), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    child.waitForStarted();
    while (!child.canReadLine() && child.waitForReadyRead(60'000)) {
    }
    QElapsedTimer timer;
    timer.start();
    if (killAfterMs >= 0 && !child.waitForFinished(int(killAfterMs)))
        ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(600'000);
    killed = child.exitStatus() == QProcess::CrashExit;
    return timer.elapsed();
}

RunResult check(const QString &root, int count, bool leftoverNames, bool realTrash)
{
    RunResult result;
    StateFixture fixture(root);
    useRemoval(fixture, realTrash);
    const QStringList paths = itemPaths(fixture.home, count);
    const QSet<QString> items(paths.begin(), paths.end());
    QHash<QString, int> seen;
    QHash<QString, QString> trashPathOf;
    const QString files = fixture.home.rootPath(QStringLiteral("Trash/files"));
    for (const QString &name : QDir(files).entryList(QDir::Files | QDir::Hidden)) {
        const QString original = QString::fromUtf8(fileText(files + QLatin1Char('/') + name));
        ++seen[original];
        if (items.contains(original))
            trashPathOf.insert(original, files + QLatin1Char('/') + name);
    }
    for (qsizetype i = 0; leftoverNames && i < paths.size(); i += 5)
        result.leftoversTouched += fileText(files + QLatin1Char('/') + fileName(paths.at(i))) == leftoverText ? 0 : 1;
    for (const QString &path : paths) {
        const int copies = seen.value(path) + (exists(path) ? 1 : 0);
        result.inTrash += seen.value(path) > 0 ? 1 : 0;
        result.lost += copies == 0 ? 1 : 0;
        result.twice += copies > 1 ? 1 : 0;
    }
    AppState &state = fixture.state();
    // The next start folds a journal left behind in the background.
    const auto recorded = [&] {
        int missing = 0;
        for (auto it = trashPathOf.begin(); it != trashPathOf.end(); ++it) {
            bool found = false;
            for (const HistoryEntry &entry : state.history())
                found = found || entry.trashed.value(it.key()) == it.value();
            missing += found ? 0 : 1;
        }
        return missing;
    };
    (void)QTest::qWaitFor([&] { return recorded() == 0; }, 30'000);
    result.unrecorded = recorded();
    const QString info = fixture.home.rootPath(QStringLiteral("Trash/info"));
    const auto claimsLeft = [&] {
        int left = 0;
        for (const QString &name : QDir(info).entryList(QDir::Files | QDir::Hidden))
            left += exists(files + QLatin1Char('/') + name.chopped(int(qstrlen(".trashinfo")))) ? 0 : 1;
        return left;
    };
    // Made at the next start, in the background.
    (void)QTest::qWaitFor([&] { return claimsLeft() == 0; }, 5'000);
    result.claimsLeft = claimsLeft();
    for (const QString &name : QDir(info).entryList(QDir::Files | QDir::Hidden))
        if (!exists(files + QLatin1Char('/') + name.chopped(int(qstrlen(".trashinfo")))))
            std::printf("  claim left: %s (%s)\n", qPrintable(name),
                        qPrintable(QDir(fixture.historyFolder).entryList(QDir::Files).join(QLatin1Char(' '))));
    return result;
}

int run(int runs, int count, bool leftoverNames, bool realTrash)
{
    if (leftoverNames)
        std::printf("every fifth item's name is taken in the Trash by a file without its .trashinfo\n");
    if (realTrash)
        std::printf("the sweeps go to the freedesktop.org Trash, a batch of moves per sync\n");
    // One sweep to the end first: how long a whole one takes here.
    qint64 whole = 0;
    {
        FixtureHome home;
        makeItems(home, count, leftoverNames);
        bool killed = false;
        whole = startChild(home.root(), count, realTrash, -1, killed);
        const RunResult result = check(home.root(), count, leftoverNames, realTrash);
        std::printf("uninterrupted sweep: %lld ms, %d in the Trash, %d lost, %d twice, %d unrecorded, "
                    "%d leftover names touched, %d claims left\n",
                    qlonglong(whole), result.inTrash, result.lost, result.twice, result.unrecorded,
                    result.leftoversTouched, result.claimsLeft);
    }
    int killedMidway = 0, killedBefore = 0, finished = 0, failed = 0;
    for (int i = 0; i < runs; ++i) {
        FixtureHome home;
        makeItems(home, count, leftoverNames);
        const qint64 delay = QRandomGenerator::global()->bounded(qint64(whole * 12 / 10) + 1);
        bool killed = false;
        startChild(home.root(), count, realTrash, delay, killed);
        const RunResult result = check(home.root(), count, leftoverNames, realTrash);
        const bool sound = result.lost == 0 && result.twice == 0 && result.unrecorded == 0
                           && result.leftoversTouched == 0 && result.claimsLeft == 0;
        failed += sound ? 0 : 1;
        if (!killed)
            ++finished;
        else if (result.inTrash == 0)
            ++killedBefore;
        else
            ++killedMidway;
        std::printf("run %2d: kill after %4lld ms%s, %3d of %d in the Trash, %d lost, %d twice, %d unrecorded, "
                    "%d leftover names touched, %d claims left%s\n",
                    i + 1, qlonglong(delay), killed ? "" : " (finished first)", result.inTrash, count, result.lost,
                    result.twice, result.unrecorded, result.leftoversTouched, result.claimsLeft,
                    sound ? "" : "  <-- FAULT");
        std::fflush(stdout);
    }
    std::printf("%d runs: %d killed mid-sweep, %d killed before the first move, %d finished first; %d with a fault\n",
                runs, killedMidway, killedBefore, finished, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childRoot))
        return sweep(qEnvironmentVariable(childRoot), qEnvironmentVariableIntValue(childItems),
                     qEnvironmentVariableIsSet(childRealTrash));
    int runs = 20;
    int count = 600;
    bool leftoverNames = false;
    bool realTrash = false;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--leftover-names"))
            leftoverNames = true;
        else if (args.at(i) == QLatin1String("--real-trash"))
            realTrash = true;
        else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--items") && i + 1 < args.size())
            count = args.at(++i).toInt();
    }
    return run(std::max(runs, 1), std::max(count, 1), leftoverNames, realTrash);
}

// The one removal step on many small items, as a sweep of old logs hands
// them over (one part per file):
//   tidwick-bench-removal [--files N] [--rounds R] DIR
// Each round writes N small files in 100 folders under a folder of its own
// in DIR, hands them with the identities a scan records to a Trash there,
// again with each move written down in a history store's journal there as
// a sweep does, then writes them again and hands them to deletion. Only the removal
// calls are timed; the folder is emptied between rounds and removed at the
// end. Medians are reported.
#include "platform/FreedesktopTrash.h"
#include "platform/HistoryStore.h"
#include "platform/RemovalTarget.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace tidwick;

namespace {

constexpr int folderCount = 100;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QList<RemovalTarget> writeFiles(const QString &home, int count)
{
    QList<RemovalTarget> targets;
    targets.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString folder = home + QStringLiteral("/Library/Logs/app%1").arg(i % folderCount);
        if (i < folderCount)
            QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/old%1.log").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("a log line\n") < 0)
            std::fprintf(stderr, "tidwick-bench-removal: cannot write %s\n", qPrintable(path));
        file.close();
        targets.append({path, identityAt(path)});
    }
    return targets;
}

// Milliseconds of one removal, and whether everything went.
double timed(const std::function<RemovalOutcome()> &removal, int count, const char *what)
{
    QElapsedTimer timer;
    timer.start();
    const RemovalOutcome outcome = removal();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (outcome.error || (outcome.usedTrash && outcome.trashed.size() != count))
        std::fprintf(stderr, "tidwick-bench-removal: %s left something: %s\n", what,
                     qPrintable(outcome.error.value_or(QStringLiteral("(no error)"))));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    int files = 100'000;
    int rounds = 3;
    while (args.size() >= 3 && (args[0] == "--files" || args[0] == "--rounds")) {
        (args[0] == "--files" ? files : rounds) = std::max(1, std::atoi(args[1].c_str()));
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tidwick-bench-removal [--files N] [--rounds R] DIR\n");
        return 2;
    }
    const QString dir = QDir(QFile::decodeName(args[0].c_str())).absolutePath() + QStringLiteral("/tidwick-removal-bench");
    const QString home = dir + QStringLiteral("/home");
    FreedesktopTrash trash(dir + QStringLiteral("/data"));
    std::vector<double> toTrash, journalled, deleted;
    for (int round = 0; round < rounds; ++round) {
        QDir(dir).removeRecursively();
        QList<RemovalTarget> targets = writeFiles(home, files);
        toTrash.push_back(timed([&] { return trash.moveToTrash(targets); }, files, "the Trash"));
        QDir(dir + QStringLiteral("/data")).removeRecursively();  // the same free names as above
        targets = writeFiles(home, files);
        journalled.push_back(timed(
            [&] {
                HistoryStore store(dir + QStringLiteral("/state"));
                const auto journal = store.openJournal(QUuid::createUuid(), QDateTime::currentDateTimeUtc());
                return trash.moveToTrash(
                    targets, {}, [&](const QString &from, const QString &to) { return journal->append(from, to); },
                    [&] { return journal->sync(); });
            },
            files, "the journalled Trash"));
        targets = writeFiles(home, files);
        deleted.push_back(timed([&] { return trash.deletePermanently(targets); }, files, "deletion"));
    }
    QDir(dir).removeRecursively();
    std::printf("\n%d files in %d folders, %d rounds; medians\n\n", files, folderCount, rounds);
    std::printf("to the Trash   %9.1f ms  %6.2f us a file\n", median(toTrash), median(toTrash) * 1000 / files);
    std::printf("journalled     %9.1f ms  %6.2f us a file\n", median(journalled),
                median(journalled) * 1000 / files);
    std::printf("deleted        %9.1f ms  %6.2f us a file\n", median(deleted), median(deleted) * 1000 / files);
    return 0;
}

// Compares Tidwick's walks with the tools people use, on one warm tree:
//   tidwick-bench [--rounds N] DIR
// Every measurement runs as its own process (du, gdu, and this program in
// worker mode), timed from start to exit, with its peak resident memory
// from wait4. After one warm-up pass, the rounds run the six measurements
// in turn (the starting one rotates) and the medians are reported.
//   tidwick-bench [--rounds N] --places DIR
// does the same over the trees of `tidwick-bench-tree --places DIR`: 1,680
// places measured one call each against one list walk, a flat folder of
// 400,000 files, each against du -s of the same folder, and the cost of
// one measure call on an empty folder, and the storage and large-file walks
// on the flat folder against ncdu and gdu (when installed) and find -size.
// With TIDWICK_BENCH_BEFORE naming an
// earlier build of this program, its figures are taken in the same rounds.
#include "platform/Environment.h"
#include "scan/CrumbsScanner.h"
#include "scan/LargeFiles.h"
#include "scan/Measure.h"
#include "scan/StorageScanner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The parent's environment, handed unchanged to every spawned contender.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// One run of a contender: wall time from spawn to reap, peak resident memory in megabytes, and the
// start of its standard output.
struct Run {
    double wallMs = 0;
    double peakMb = 0;
    std::string output;
};

// A tool or worker mode under test: its label in the table, its full argument list with the
// executable first, and its counted runs in order.
struct Contender {
    std::string label;
    std::vector<std::string> argv;
    std::vector<Run> runs;
};

// Tries each PATH entry in order, or "/usr/bin:/bin" when PATH is unset: for "du" that fallback
// tries "/usr/bin/du", then "/bin/du". An empty string means none was found.
std::string findExecutable(const char *name)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // find gives npos for the last entry; clamping to the size ends that entry at the string's
        // end, and start then passes the size and ends the loop.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

Run runOnce(const std::vector<std::string> &argv)
{
    // The pipe brings the child's standard output back; both ends close on exec, and only the copy
    // duplicated onto descriptor 1 survives in the child.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // Standard error goes to /dev/null so a tool's progress or warnings stay out of the table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);

    Run run;
    // The clock starts before the spawn, so process creation and startup count in the wall time.
    const auto started = Clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[4096];
    // After the parent closes its write end, read sees end of file once the child exits. The pipe
    // is drained to the end even past the kept text, so a child with much output never blocks on a
    // full pipe; chunks are added while fewer than 4096 bytes are kept, so up to 8191 may be.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        if (run.output.size() < 4096)
            run.output.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    // A failed spawn returns zero time and memory.
    if (spawned != 0)
        return run;
    int status = 0;
    // wait4 reaps the child and gives its resource usage; ru_maxrss is in kilobytes on Linux,
    // hence the division by 1024. The stop time is taken after reaping, so the run is timed to
    // exit.
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    // A failing contender is only warned about; its run still counts in the medians.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "warning: %s exited with status %d\n", argv[0].c_str(), status);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // The middle value of an odd count, the mean of the two middle values of an even one: {1, 3,
    // 5, 7} gives 4.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double medianWall(const Contender &c)
{
    std::vector<double> values;
    for (const Run &run : c.runs)
        values.push_back(run.wallMs);
    return median(values);
}

double medianPeak(const Contender &c)
{
    std::vector<double> values;
    for (const Run &run : c.runs)
        values.push_back(run.peakMb);
    return median(values);
}

std::string firstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

// Worker mode runs one library walk over dir in this process and prints one line, the parent's
// kept output, with its result and the time measured inside; an unknown kind returns 2.
int worker(const std::string &kind, const QString &dir)
{
    const auto started = Clock::now();
    std::string result;
    if (kind == "measure") {
        result = "bytes " + std::to_string(tidwick::measureFolder(dir, false).bytes);
    } else if (kind == "logs") {
        // Every file counts as old, as in a Logs folder nobody has cleared.
        const auto parts = tidwick::collectFiles(dir, [](const QDateTime &) { return true; });
        result = "files " + std::to_string(parts.size());
    } else if (kind == "storage") {
        result = "bytes " + std::to_string(tidwick::scanStorageTree(dir, {}).bytes);
    } else if (kind == "each" || kind == "list") {
        // For both modes the places are dir's immediate subfolders sorted by name: "each" calls
        // measureItem per place, "list" passes them all to one measureItems call.
        QStringList places;
        for (const QString &name : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            places.append(dir + QLatin1Char('/') + name);
        qint64 bytes = 0;
        if (kind == "each")
            for (const QString &place : places)
                bytes += tidwick::measureItem(place).bytes;
        else
            for (const tidwick::Measurement &measured : tidwick::measureItems(places))
                bytes += measured.bytes;
        result = "bytes " + std::to_string(bytes) + " in " + std::to_string(places.size()) + " places";
    } else if (kind == "empty") {
        // The average over 4000 calls on the same folder is printed per call, in milliseconds.
        constexpr int calls = 4000;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < calls; ++i)
            tidwick::measureItem(dir);
        result = "per call " + std::to_string(double(clock.nsecsElapsed()) / 1e6 / calls) + " ms";
    } else if (kind == "large") {
        const auto env = tidwick::Environment::fromProcess();
        result = "found " + std::to_string(tidwick::findLargeFiles(env, dir, {}).size());
    } else {
        return 2;
    }
    // This time covers only the walk, not process startup, so it can be set against the wall time
    // the parent measures.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    std::printf("%s, %.1f ms inside\n", result.c_str(), ms);
    return 0;
}

void runRounds(std::vector<Contender> &contenders, int rounds)
{
    for (const Contender &c : contenders)  // warm the caches; not counted
        runOnce(c.argv);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < contenders.size(); ++i) {
            // Each round starts one contender later: with six, round 2 runs 2, 3, 4, 5, 0, 1, so
            // no contender always follows the same one.
            Contender &c = contenders[(i + std::size_t(round)) % contenders.size()];
            c.runs.push_back(runOnce(c.argv));
        }
}

void printTable(const std::string &dir, const std::vector<Contender> &contenders, int rounds)
{
    std::printf("\nTree %s, %u hardware threads, %d rounds; medians of whole-process wall time and peak RSS\n\n",
                dir.c_str(), std::thread::hardware_concurrency(), rounds);
    // Each row shows the medians and the first line of the last round's output; runs is never
    // empty, since rounds is at least 1.
    std::printf("%-16s %10s %10s   %s\n", "", "wall ms", "peak MB", "output of the last round");
    for (const Contender &c : contenders)
        std::printf("%-16s %10.1f %10.1f   %s\n", c.label.c_str(), medianWall(c), medianPeak(c),
                    firstLine(c.runs.back().output).c_str());
}

// The running executable, read from /proc/self/exe, so workers run this same build. readlink does
// not terminate the text, so its returned length builds the string; an empty string means it
// failed.
std::string self()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

int comparePlaces(const std::string &dir, int rounds)
{
    const std::string du = findExecutable("du");
    const std::string me = self();
    if (du.empty() || me.empty())
        return 1;
    const std::string places = dir + "/places";
    const std::string flat = dir + "/flat";
    // The ratios below use these six fixed indices: 0 du places, 1 one by one, 2 measureItems, 3
    // du flat, 4 measureFolder, 5 empty folder.
    std::vector<Contender> contenders{
        {"du -s places", {du, "-s", places}, {}},
        {"one by one", {me, "--worker", "each", places}, {}},
        {"measureItems", {me, "--worker", "list", places}, {}},
        {"du -s flat", {du, "-s", flat}, {}},
        {"measureFolder", {me, "--worker", "measure", flat}, {}},
        {"empty folder", {me, "--worker", "empty", dir + "/empty"}, {}},
    };
    // An earlier build of this program, timed in the same rounds: the figures before a change.
    if (const char *before = std::getenv("TIDWICK_BENCH_BEFORE")) {
        // When present these take indices 6, 7 and 8, which the before ratios rely on.
        contenders.push_back({"before: each", {before, "--worker", "each", places}, {}});
        contenders.push_back({"before: flat", {before, "--worker", "measure", flat}, {}});
        contenders.push_back({"before: empty", {before, "--worker", "empty", dir + "/empty"}, {}});
    }
    // The storage and large-file walks on the flat folder, against the tools people use for each.
    const std::size_t flatWalks = contenders.size();
    const std::string ncdu = findExecutable("ncdu");
    const std::string gdu = findExecutable("gdu");
    const std::string find = findExecutable("find");
    contenders.push_back({"storage flat", {me, "--worker", "storage", flat}, {}});
    contenders.push_back({"large flat", {me, "--worker", "large", flat}, {}});
    contenders.push_back({"find -size flat", {find, flat, "-size", "+100M"}, {}});
    // ncdu and gdu rows are added only when installed.
    if (!ncdu.empty())
        contenders.push_back({"ncdu flat", {ncdu, "-0", "-o", "/dev/null", flat}, {}});
    if (!gdu.empty())
        contenders.push_back({"gdu flat", {gdu, "-n", "-p", flat}, {}});
    if (const char *before = std::getenv("TIDWICK_BENCH_BEFORE")) {
        contenders.push_back({"before: storage", {before, "--worker", "storage", flat}, {}});
        contenders.push_back({"before: large", {before, "--worker", "large", flat}, {}});
    }
    runRounds(contenders, rounds);
    printTable(dir, contenders, rounds);
    // A ratio of median wall times; below 1 means the first contender was faster.
    auto ratio = [&](std::size_t ours, std::size_t theirs) {
        return medianWall(contenders[ours]) / medianWall(contenders[theirs]);
    };
    // The index of the row with this label, or 0 when none has it. The search starts at flatWalks,
    // 6 or 9, past the fixed rows, so 0 can stand for absent.
    auto labelled = [&](const char *label) {
        for (std::size_t i = flatWalks; i < contenders.size(); ++i)
            if (contenders[i].label == label)
                return i;
        return std::size_t(0);
    };
    // Prints only when both rows exist, so a missing ncdu or gdu, or no earlier build, just drops
    // the line.
    auto compareFlat = [&](const char *ours, const char *theirs) {
        if (labelled(ours) && labelled(theirs))
            std::printf("%-15s / %-15s wall %.2fx   memory %.2fx\n", ours, theirs,
                        ratio(labelled(ours), labelled(theirs)),
                        medianPeak(contenders[labelled(ours)]) / medianPeak(contenders[labelled(theirs)]));
    };
    std::printf("\none by one / du -s places       wall %.2fx\n", ratio(1, 0));
    std::printf("measureItems / du -s places     wall %.2fx\n", ratio(2, 0));
    std::printf("measureItems / one by one       wall %.2fx\n", ratio(2, 1));
    std::printf("measureFolder / du -s flat      wall %.2fx (target <= 0.30)\n", ratio(4, 3));
    if (std::getenv("TIDWICK_BENCH_BEFORE")) {
        // Indices 6 and 7 are the earlier build's each and flat rows added above.
        std::printf("before: each / du -s places     wall %.2fx\n", ratio(6, 0));
        std::printf("before: flat / du -s flat       wall %.2fx\n", ratio(7, 3));
    }
    compareFlat("storage flat", "ncdu flat");
    compareFlat("storage flat", "gdu flat");
    compareFlat("before: storage", "ncdu flat");
    compareFlat("large flat", "find -size flat");
    compareFlat("before: large", "find -size flat");
    return 0;
}

int compare(const std::string &dir, int rounds)
{
    // Both tools are required here, unlike in the places comparison.
    const std::string du = findExecutable("du");
    const std::string gdu = findExecutable("gdu");
    if (du.empty() || gdu.empty()) {
        std::fprintf(stderr, "du and gdu are needed (TIDWICK_BENCH_DEPS=1 scripts/setup-deps.sh)\n");
        return 1;
    }
    const std::string me = self();
    if (me.empty())
        return 1;

    // The ratios use these fixed indices: 0 du, 1 measureFolder, 2 collectFiles, 3 gdu, 4
    // scanStorageTree, 5 findLargeFiles.
    std::vector<Contender> contenders{
        {"du -s", {du, "-s", dir}, {}},
        {"measureFolder", {me, "--worker", "measure", dir}, {}},
        {"collectFiles", {me, "--worker", "logs", dir}, {}},
        {"gdu -n -p", {gdu, "-n", "-p", dir}, {}},
        {"scanStorageTree", {me, "--worker", "storage", dir}, {}},
        {"findLargeFiles", {me, "--worker", "large", dir}, {}},
    };
    runRounds(contenders, rounds);
    printTable(dir, contenders, rounds);
    // Divides one row's chosen median, wall time or peak memory, by another's.
    auto ratio = [&](std::size_t ours, std::size_t theirs, double (*of)(const Contender &)) {
        return of(contenders[ours]) / of(contenders[theirs]);
    };
    std::printf("\nmeasureFolder / du -s          wall %.2fx (target <= 0.35)   memory %.2fx\n",
                ratio(1, 0, medianWall), ratio(1, 0, medianPeak));
    std::printf("collectFiles / du -s           wall %.2fx   memory %.2fx\n", ratio(2, 0, medianWall),
                ratio(2, 0, medianPeak));
    std::printf("scanStorageTree / gdu -n -p    wall %.2fx (target <= 0.50)   memory %.2fx (target <= 0.25)\n",
                ratio(4, 3, medianWall), ratio(4, 3, medianPeak));
    std::printf("findLargeFiles / du -s         wall %.2fx\n", ratio(5, 0, medianWall));
    std::printf("findLargeFiles / measureFolder wall %.2fx\n", ratio(5, 1, medianWall));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Worker mode is recognised only as exactly "--worker KIND DIR", and its exit code becomes the
    // program's.
    if (args.size() == 3 && args[0] == "--worker")
        return worker(args[1], QFile::decodeName(args[2].c_str()));
    int rounds = 7;
    // --rounds must come first, with a value; a non-number or anything below 1 gives 1 round. Both
    // words are removed so the rest parses the same either way.
    if (args.size() >= 3 && args[0] == "--rounds") {
        rounds = std::max(1, std::atoi(args[1].c_str()));
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() == 2 && args[0] == "--places")
        return comparePlaces(args[1], rounds);
    // Any other shape prints the usage and returns 2.
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tidwick-bench [--rounds N] [--places] DIR\n");
        return 2;
    }
    return compare(args[0], rounds);
}

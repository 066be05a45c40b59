// A whole scan as the user waits for it, against du -s of the same home:
//   tidwick-bench-scan [--rounds N] DIR
// Writes (once) a generated home in DIR/home with a big ~/Library (app
// caches, logs, containers, application support), developer folders,
// projects with node_modules, documents and a few large old files, plus
// DIR/Applications with bundles for half of the vendors. Each round times
// `du -s DIR/home` as a process and one AppState scan, startScan to its
// end, in this process; meanwhile a zero-interval timer measures the
// longest time the event loop was kept from running. Medians are reported.
//   tidwick-bench-scan [--rounds N] --scale K DIR
// writes every part of the home K times over (K = 7: 1,680 app caches and
// about a million entries); only one file in eight then holds data.
#include "GapProbe.h"
#include "Random.h"

#include "platform/Notifications.h"
#include "platform/SettingsStore.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, passed to posix_spawn so du runs with this process's variables.
extern char **environ;

namespace {

using SteadyClock = std::chrono::steady_clock;
const char *const marker = ".tidwick-bench-home-v1";
constexpr std::uint64_t writtenBytes = 4 << 10;  // the rest of each file is a hole
// Set once in main before the home is written; it multiplies the scaled parts and names the
// marker.
int g_scale = 1;
// Counts every writeFile call across the whole home; at a scale above 1 it picks which files get
// data.
std::uint64_t g_filesWritten = 0;

std::string markerName()
{
    // Each scale has its own marker: scale 7 looks for the name with "-x7" appended. A folder
    // holding a home of another scale then has no matching marker and is refused by ensureHome.
    return g_scale == 1 ? std::string(marker) : std::string(marker) + "-x" + std::to_string(g_scale);
}

bool makeFolders(const std::string &path)
{
    // Creates every prefix ending before a slash, starting at 1 to pass a leading slash, and
    // accepts EEXIST. When find returns npos, substr takes the whole path, so the last mkdir makes
    // the folder itself and the loop returns.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            return true;
    }
}

void setAge(const std::string &path, int days)
{
    // Access and modification times are both set to now minus the given days. AT_SYMLINK_NOFOLLOW
    // sets a link's own times, not its target's.
    const struct timespec when[2] = {{std::time(nullptr) - days * 86'400L, 0},
                                     {std::time(nullptr) - days * 86'400L, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW);
}

bool writeFile(const std::string &path, std::uint64_t size, int ageDays = 0)
{
    // One shared buffer of 'x' bytes for every file, built on the first call.
    static const std::vector<char> data(writtenBytes, 'x');
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // At scale 1 every file gets data. Otherwise the counter is read before it is incremented, so
    // the 1st, 9th, 17th file and so on get data.
    const bool withData = g_scale == 1 || g_filesWritten++ % 8 == 0;
    const std::uint64_t written = withData ? std::min(size, writtenBytes) : 0;
    // ftruncate sets the full size, leaving everything past the written bytes as a hole. A file
    // smaller than writtenBytes is written whole.
    const bool ok = ::write(fd, data.data(), written) == ssize_t(written) && ::ftruncate(fd, off_t(size)) == 0;
    if (::close(fd) != 0 || !ok)
        return false;
    // An age of 0 leaves the times the write just set.
    if (ageDays > 0)
        setAge(path, ageDays);
    return true;
}

// A folder of `folders` subfolders with `files` files each, up to `maxBytes`.
bool writeTree(const std::string &path, int folders, int files, std::uint64_t maxBytes, Random &random,
               int ageDays = 0)
{
    for (int f = 0; f < folders; ++f) {
        // Subfolders are grouped eight to a d folder: f = 11 lands in d1/e11.
        const std::string folder = path + "/d" + std::to_string(f / 8) + "/e" + std::to_string(f);
        if (!makeFolders(folder))
            return false;
        // Sizes are random below maxBytes.
        for (int i = 0; i < files; ++i)
            if (!writeFile(folder + "/f" + std::to_string(i) + ".bin", random.next() % maxBytes, ageDays))
                return false;
    }
    return true;
}

bool writeApp(const std::string &applications, int vendor)
{
    const std::string contents = applications + "/App" + std::to_string(vendor) + ".app/Contents";
    if (!makeFolders(contents + "/MacOS"))
        return false;
    // The bundle identifier is com.vendorN.app0, the same text as the name of cache folder i = N,
    // where i / 60 is 0.
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.vendor" + std::to_string(vendor) + ".app0</string>"
        "<key>CFBundleName</key><string>App" + std::to_string(vendor) + "</string></dict></plist>\n";
    const int fd = ::open((contents + "/Info.plist").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::write(fd, plist.data(), plist.size()) == ssize_t(plist.size());
    // The bundle is complete only if the plist was written and closed and a 3 MiB executable
    // followed.
    return fd >= 0 && ::close(fd) == 0 && ok && writeFile(contents + "/MacOS/App", 3 << 20);
}

// About 130,000 files; the large ones are allocated, the rest mostly holes.
bool writeHome(const std::string &dir)
{
    // A fixed seed, so every run writes the same sizes.
    Random random{20260701};
    const std::string home = dir + "/home";
    const std::string library = home + "/Library";
    bool ok = true;
    // Vendors 0, 2, …, 58: 30 applications, one for every other vendor number.
    for (int vendor = 0; vendor < 60 && ok; vendor += 2)
        ok = writeApp(dir + "/Applications", vendor);
    // Cache i belongs to vendor i % 60 with suffix i / 60. At scale 1 that is 240 caches of 12
    // folders of 8 files, 96 files each.
    for (int i = 0; i < 240 * g_scale && ok; ++i)  // app caches, half of them of removed apps
        ok = writeTree(library + "/Caches/com.vendor" + std::to_string(i % 60) + ".app" + std::to_string(i / 60),
                       12, 8, 256 << 10, random);
    for (int i = 0; i < 60 * g_scale && ok; ++i)
        ok = writeTree(library + "/Logs/App" + std::to_string(i), 2, 10, 2 << 20, random, i % 2 ? 45 : 1);
    for (int i = 0; i < 300 * g_scale && ok; ++i)
        ok = writeTree(library + "/Containers/com.vendor" + std::to_string(i % 60) + ".tool" + std::to_string(i)
                           + "/Data/Library",
                       6, 8, 128 << 10, random);
    for (int i = 0; i < 150 * g_scale && ok; ++i)
        ok = writeTree(library + "/Application Support/Vendor" + std::to_string(i), 10, 10, 512 << 10, random);
    // The com.gone folders, the preferences and the downloads are not scaled, and no application
    // is written under these names.
    for (int i = 0; i < 40 && ok; ++i)
        ok = writeTree(library + "/Application Support/com.gone" + std::to_string(i) + ".app", 4, 10, 1 << 20, random);
    ok = ok && makeFolders(library + "/Preferences");
    for (int i = 0; i < 600 && ok; ++i)
        ok = writeFile(library + "/Preferences/com.vendor" + std::to_string(i % 60) + ".pref" + std::to_string(i)
                           + ".plist",
                       random.next() % (64 << 10));
    for (int i = 0; i < 16 * g_scale && ok; ++i)
        ok = writeTree(library + "/Developer/Xcode/DerivedData/Proj" + std::to_string(i) + "-abcdefghijklmnop",
                       40, 50, 1 << 20, random);
    ok = ok && writeTree(home + "/.npm/_cacache/content-v2/sha512", 256 * g_scale, 60, 256 << 10, random);
    for (int i = 0; i < 8 * g_scale && ok; ++i) {
        const std::string project = home + "/Projects/app" + std::to_string(i);
        ok = writeTree(project + "/node_modules", 60, 40, 64 << 10, random)
             && writeTree(project + "/src", 10, 20, 32 << 10, random);
    }
    ok = ok && writeTree(home + "/Documents", 60 * g_scale, 60, 2 << 20, random)
         && writeTree(home + "/Music", 40 * g_scale, 50, 8 << 20, random);
    ok = ok && makeFolders(home + "/Downloads") && makeFolders(home + "/Movies");
    for (int i = 0; i < 30 && ok; ++i)
        ok = writeFile(home + "/Downloads/App" + std::to_string(i) + " 1." + std::to_string(i) + ".dmg",
                       random.next() % (40 << 20));
    // Large old files need real blocks: the finder goes by allocated size.
    const std::uint64_t bigSizes[] = {150ull << 20, 250ull << 20, 400ull << 20};
    // posix_fallocate gives the three films real blocks of 150, 250 and 400 MiB, each dated 400
    // days back.
    for (int i = 0; i < 3 && ok; ++i) {
        const std::string path = home + "/Movies/film" + std::to_string(i) + ".mov";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ok = fd >= 0 && ::posix_fallocate(fd, 0, off_t(bigSizes[i])) == 0;
        ok = fd >= 0 && ::close(fd) == 0 && ok;
        setAge(path, 400);
    }
    // The marker is written only after every step succeeded. A home left half-written has no
    // marker, so the next run refuses the folder.
    const int fd = ok ? ::open((dir + "/" + markerName()).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
    return fd >= 0 && ::close(fd) == 0;
}

bool ensureHome(const std::string &dir)
{
    struct stat st {};
    if (::stat((dir + "/" + markerName()).c_str(), &st) == 0) {
        std::printf("Using the home in %s\n", dir.c_str());
        return true;
    }
    // A folder without the marker is never written into or removed.
    if (::stat(dir.c_str(), &st) == 0) {
        std::fprintf(stderr, "%s exists but is not a finished benchmark home; remove it first\n", dir.c_str());
        return false;
    }
    std::printf("Writing the benchmark home to %s ...\n", dir.c_str());
    std::fflush(stdout);
    if (writeHome(dir))
        return true;
    // errno is whatever the last failing call left.
    std::fprintf(stderr, "tidwick-bench-scan: writing %s: %s\n", dir.c_str(), std::strerror(errno));
    return false;
}

double timeDu(const std::string &home)
{
    // du's standard output goes to /dev/null, so only this program's lines are printed.
    const char *const argv[] = {"/usr/bin/du", "-s", home.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The clock starts before the spawn, so process start-up is part of du's time.
    const auto started = SteadyClock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char *const *>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Returns -1 if the spawn fails or du does not exit normally. A nonzero exit status is still
    // timed.
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count();
}

struct ScanRound {
    double wallMs = 0;
    double longestBlockMs = 0;
    // The part of the longest block during which the main thread itself was running.
    double longestBusyMs = 0;  // of which the main thread was running: our own work
    double foundMB = 0;
};

// One scan through a fresh AppState, as the overview starts it.
ScanRound timeScan(const QString &dir)
{
    using namespace tidwick;
    // Each round writes its settings in a fresh temporary folder, removed when the round returns,
    // so no earlier round's settings carry over.
    QTemporaryDir settings;
    auto store = std::make_shared<SettingsStore>(settings.filePath(QStringLiteral("settings.plist")));
    AppServices services = AppServices::forEnvironment(
        Environment::forRoot(dir + QStringLiteral("/home"), dir), store,
        std::make_shared<RecordingNotifications>(NotificationAuthorization::denied));
    services.probeFullDiskAccess = [] { return PermissionStatus::granted; };
    AppState state(services);

    QEventLoop loop;
    // Quits on the first phase change away from scanning, which ends the scan's wait.
    QObject::connect(&state, &AppState::scanPhaseChanged, &loop, [&] {
        if (state.scanPhase() != ScanPhase::scanning)
            loop.quit();
    });
    QElapsedTimer clock;
    tidwick::bench::GapProbe probe;
    // When the variable is set, each change of finished categories prints the elapsed time and
    // their names.
    if (qEnvironmentVariableIsSet("TIDWICK_BENCH_VERBOSE"))
        QObject::connect(&state, &AppState::finishedCategoriesChanged, [&] {
            std::printf("  %7.1f ms  %s\n", double(clock.nsecsElapsed()) / 1e6,
                        qPrintable(state.finishedCategoryNames().join(QLatin1Char(' '))));
        });
    // Clock and probe start just before startScan, so the wall time covers startScan to its end.
    clock.start();
    probe.start();
    state.startScan(false);
    loop.exec();
    ScanRound round;
    round.wallMs = double(clock.nsecsElapsed()) / 1e6;
    const tidwick::bench::Gap gap = probe.stop();
    round.longestBlockMs = gap.longestMs;
    round.longestBusyMs = gap.longestBusyMs;
    round.foundMB = state.totalFoundMB();
    return round;
}

double loadAverage()
{
    // The one-minute load average, or -1 if it cannot be read.
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    int rounds = 5;
    // --rounds is taken only as the first argument, and only while at least three arguments
    // remain.
    if (args.size() >= 3 && args[0] == "--rounds") {
        rounds = std::max(1, std::atoi(args[1].c_str()));
        args.erase(args.begin(), args.begin() + 2);
    }
    // --scale must come after --rounds and leave exactly DIR. It is clamped to 1 through 20, so a
    // non-number becomes 1.
    if (args.size() == 3 && args[0] == "--scale") {
        g_scale = std::clamp(std::atoi(args[1].c_str()), 1, 20);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tidwick-bench-scan [--rounds N] [--scale K] DIR\n");
        return 2;
    }
    const std::string dir = args[0];
    if (!ensureHome(dir))
        return 1;
    const QString qdir = QFile::decodeName(dir.c_str());
    // One du run and one scan warm the caches and are not counted.
    timeDu(dir + "/home");  // warm the caches; not counted
    timeScan(qdir);

    std::vector<double> du, scan, block, busy;
    double found = 0;
    // du and the scan alternate within each round, so both see the same cache state.
    for (int round = 0; round < rounds; ++round) {
        du.push_back(timeDu(dir + "/home"));
        const ScanRound r = timeScan(qdir);
        scan.push_back(r.wallMs);
        block.push_back(r.longestBlockMs);
        busy.push_back(r.longestBusyMs);
        found = r.foundMB;
    }
    std::printf("\nHome %s/home, %d rounds; medians (found %.1f MB)\n\n", dir.c_str(), rounds, found);
    std::printf("du -s                      %8.1f ms\n", median(du));
    std::printf("startScan to done          %8.1f ms\n", median(scan));
    // A ratio of the two medians, not a median of per-round ratios.
    std::printf("scan / du -s               %8.2fx (target <= 0.10)\n", median(scan) / median(du));
    // rounds is at least 1, so block and busy are never empty here.
    std::printf("longest main-thread block  %8.1f ms median, %.1f ms worst (target < 16)\n", median(block),
                *std::max_element(block.begin(), block.end()));
    std::printf("  of it running our code   %8.1f ms median, %.1f ms worst\n", median(busy),
                *std::max_element(busy.begin(), busy.end()));
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // The peak spans the warm-up and every round.
    std::printf("peak resident memory       %8.1f MB over all rounds\n", double(usage.ru_maxrss) / 1024.0);
    std::printf("machine load average       %8.1f on %ld cores\n", loadAverage(), ::sysconf(_SC_NPROCESSORS_ONLN));
    return 0;
}

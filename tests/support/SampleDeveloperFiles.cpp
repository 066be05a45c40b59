/*
 * Adds developer files to a FixtureHome: an IDE bundle, per-project build folders, archives,
 * device support and simulator caches, package caches, and two shell scripts that answer a few
 * commands from state files kept under the root's .sample-tools. Every age is a fractional number
 * of days back from the current clock. Each script finds its state by walking up from its own
 * location to the root, and each delete or prune removes a state file, so a later listing shows
 * the change.
 */
#include "support/SampleHome.h"

#include <QDir>

namespace tidwick::testing {

namespace {

// Developer files are dated from the moment the sample is made, so that
// "Built today" and "Used 3 days ago" read true when the app is tried on it.
QDateTime daysAgo(double days)
{
    // Fractional days become seconds before subtracting, so daysAgo(0.1) is 8,640 seconds back and
    // daysAgo(3.5) is 302,400; the cast drops any fraction of a second.
    return QDateTime::currentDateTimeUtc().addSecs(qint64(-days * 86'400));
}

QString developer(const FixtureHome &fx, const QString &relative)
{
    // Puts the relative path under the home's Library/Developer, e.g. "a/b" becomes
    // <home>/Library/Developer/a/b.
    return fx.homePath(QStringLiteral("Library/Developer/") + relative);
}

void addDerivedData(FixtureHome &fx)
{
    struct Project { const char *folder; qint64 bytes; double age; };
    // Ages are in days; two entries use a name-dash-suffix folder, two are shared caches, and the
    // last holds only 300,000 bytes.
    const Project projects[] = {
        {"Weather-bxqkzfhtrgdwpaevoyclnsjmiu", 26'000'000, 3},
        {"Tidbits-gqzvhnfxcmlpwkrtasdyboeuji", 14'000'000, 0.1},
        {"ModuleCache.noindex", 9'000'000, 16},
        {"SymbolCache.noindex", 2'500'000, 40},
        {"Scratch-tiny", 300'000, 90},  // too small to offer
    };
    for (const Project &p : projects) {
        const QString root = developer(fx, QStringLiteral("Xcode/DerivedData/") + QLatin1String(p.folder));
        // Two thirds of each size go to an object file and a third to index records; integer
        // division can lose a byte, e.g. 14,000,000 gives 9,333,333 and 4,666,666.
        fx.writeFile(root + QStringLiteral("/Build/Intermediates.noindex/objects.o"), p.bytes * 2 / 3,
                     daysAgo(p.age + 0.5));
        // The object file is dated half a day before the index file, e.g. 0.6 and 0.1 days back
        // for the second entry.
        fx.writeFile(root + QStringLiteral("/Index.noindex/DataStore/records"), p.bytes / 3,
                     daysAgo(p.age));
    }
}

void addArchive(FixtureHome &fx, const QString &name, const QString &version, const QString &build,
                double age, qint64 bytes)
{
    // One timestamp drives the date folder, the archive's name, CreationDate and the file times,
    // so they all agree.
    const QDateTime made = daysAgo(age);
    // The archive lands in a folder named by the ISO date, and its name adds a space, the day,
    // month and two-digit year, a comma, and hours.minutes.
    const QString archive = developer(fx, QStringLiteral("Xcode/Archives/")
                                              + made.date().toString(Qt::ISODate) + QLatin1Char('/')
                                              + name + made.toString(QStringLiteral(" d-M-yy, HH.mm"))
                                              + QStringLiteral(".xcarchive"));
    // The same relative path is stored as ApplicationPath and used under Products/, so the plist
    // points at the executable written below.
    const QString app = QStringLiteral("Applications/") + name + QStringLiteral(".app");
    // The bundle id is com.example. plus the lowercased name, and ApplicationProperties is a
    // nested dictionary.
    fx.writePlist(archive + QStringLiteral("/Info.plist"),
                  {{QStringLiteral("Name"), name},
                   {QStringLiteral("SchemeName"), name},
                   {QStringLiteral("CreationDate"), made},
                   {QStringLiteral("ArchiveVersion"), 2},
                   {QStringLiteral("ApplicationProperties"),
                    QVariantMap{{QStringLiteral("ApplicationPath"), app},
                                {QStringLiteral("CFBundleIdentifier"),
                                 QStringLiteral("com.example.") + name.toLower()},
                                {QStringLiteral("CFBundleShortVersionString"), version},
                                {QStringLiteral("CFBundleVersion"), build}}}});
    // Three quarters of the size go to the app executable and a quarter to the debug symbols:
    // 9,000,000 gives 6,750,000 and 2,250,000.
    fx.writeFile(archive + QStringLiteral("/Products/") + app + QLatin1Char('/') + name, bytes * 3 / 4,
                 made);
    fx.writeFile(archive + QStringLiteral("/dSYMs/") + name + QStringLiteral(".app.dSYM/DWARF"),
                 bytes / 4, made);
}

void addDeviceFiles(FixtureHome &fx)
{
    // Three device-support folders, each named by a device model, an OS version and a build in
    // parentheses, aged 75, 6 and 120 days.
    fx.writeFile(developer(fx, QStringLiteral("Xcode/iOS DeviceSupport/iPhone15,2 17.4 (21E219)/"
                                              "Symbols/usr/lib/dyld")),
                 11'000'000, daysAgo(75));
    fx.writeFile(developer(fx, QStringLiteral("Xcode/iOS DeviceSupport/iPhone16,1 18.2 (22C152)/"
                                              "Symbols/usr/lib/dyld")),
                 13'000'000, daysAgo(6));
    fx.writeFile(developer(fx, QStringLiteral("Xcode/watchOS DeviceSupport/Watch6,1 10.4 (21T216)/"
                                              "Symbols/usr/lib/dyld")),
                 4'000'000, daysAgo(120));
    const QString caches = developer(fx, QStringLiteral("CoreSimulator/Caches"));
    fx.writeFile(caches + QStringLiteral("/dyld/23C54/dyld_sim_shared_cache_arm64e"), 7'000'000, daysAgo(2));
    fx.writeFile(caches + QStringLiteral("/com.apple.mobile.installd.staging/app.ipa"), 1'500'000,
                 daysAgo(9));
    // A small hidden file among the simulator caches, dated 30 days back.
    fx.writeFile(caches + QStringLiteral("/.DS_Store"), 6'000, daysAgo(30));
}

void addPackageCaches(FixtureHome &fx)
{
    struct Cache { const char *file; qint64 bytes; double age; };
    // Paths are relative to home, some outside Library; sizes run from 40,000 bytes to 9,000,000
    // and ages from 1 to 160 days.
    const Cache caches[] = {
        {".npm/_cacache/content-v2/sha512/4f/9a/blob", 6'500'000, 1},
        {".npm/_cacache/index-v5/1c/2d/entry", 40'000, 1},
        {"Library/Caches/Homebrew/downloads/node--22.12.0.arm64_sequoia.bottle.tar.gz", 9'000'000, 12},
        {"Library/Caches/pip/http-v2/a/b/c/body", 2'200'000, 45},
        {"Library/pnpm/store/v3/files/00/index.json", 3'100'000, 4},
        {"Library/Caches/pnpm/metadata-v1.3/registry.npmjs.org/react.json", 300'000, 4},
        {".gradle/caches/modules-2/files-2.1/kotlin-stdlib-2.0.21.jar", 1'700'000, 160},
        {".cargo/registry/cache/index.crates.io-6f17d22bba15001f/serde-1.0.215.crate", 90'000, 30},
    };
    // Each path goes under home as given, so the dot folders land directly in home.
    for (const Cache &c : caches)
        fx.writeFile(fx.homePath(QLatin1String(c.file)), c.bytes, daysAgo(c.age));
}

// A stand-in for xcrun that knows the two simctl commands Tidwick runs; each
// runtime is one file, and deleting a runtime removes it.
void addFakeXcrun(FixtureHome &fx)
{
    // Runtime state lives under the system root, not the home; the script reaches the same folder
    // from root/usr/bin by going up two levels.
    const QString state = fx.rootPath(QStringLiteral(".sample-tools/runtimes"));
    struct Runtime { const char *id; const char *platform; const char *version; const char *bytes; bool deletable; };
    // Four runtimes, the last marked not deletable; sizes are kept as strings and pasted unquoted,
    // so they become JSON numbers.
    const Runtime runtimes[] = {
        {"8C2E7D0A-5B3F-4E61-9A7C-2F1D3B4E5A60", "com.apple.platform.iphonesimulator", "17.5", "7142133760", true},
        {"1F6B9C3E-7D2A-4B85-8E0F-6A5C4D3B2E19", "com.apple.platform.iphonesimulator", "18.2", "8321499136", true},
        {"C4A1E8F2-3B6D-4927-A5E0-9D8C7B6A5F43", "com.apple.platform.watchsimulator", "10.5", "3867148288", true},
        {"5E9D2C7B-1A4F-4386-B2E5-0F9A8C7D6B52", "com.apple.platform.xrsimulator", "2.2", "6502219776", false},
    };
    for (const Runtime &r : runtimes) {
        // Each file holds one JSON object and is named by its identifier, which the list command
        // uses as the key.
        fx.writeText(state + QLatin1Char('/') + QLatin1String(r.id) + QStringLiteral(".json"),
                     QByteArray("{\"identifier\": \"") + r.id + "\", \"platformIdentifier\": \"" + r.platform
                         + "\", \"version\": \"" + r.version + "\", \"sizeBytes\": " + r.bytes
                         + ", \"deletable\": " + (r.deletable ? "true" : "false")
                         + ", \"kind\": \"Disk Image\", \"state\": \"Ready\"}");
    }
    // The list command joins every state file into one object keyed by file name, with a comma
    // before all but the first, and prints {} when none are left; delete rejects an empty id, one
    // starting with a dash, or one with characters other than letters, digits, dot, underscore and
    // dash, then exits 1 if no such runtime exists.
    fx.makeTool(fx.rootPath(QStringLiteral("usr/bin/xcrun")),
                "state=\"$(cd \"$(dirname \"$0\")/../..\" && pwd)/.sample-tools/runtimes\"\n"
                "case \"$1 $2 $3\" in\n"
                "\"simctl runtime list\")\n"
                "  printf '{'; sep=''\n"
                "  for f in \"$state\"/*.json; do\n"
                "    [ -e \"$f\" ] || continue\n"
                "    id=$(basename \"$f\" .json)\n"
                "    printf '%s\"%s\": ' \"$sep\" \"$id\"; cat \"$f\"; sep=','\n"
                "  done\n"
                "  printf '}\\n' ;;\n"
                "\"simctl runtime delete\")\n"
                "  case \"$4\" in ''|-*|*[!A-Za-z0-9._-]*) echo \"bad identifier\" >&2; exit 1 ;; esac\n"
                "  [ -e \"$state/$4.json\" ] || { echo \"No such runtime\" >&2; exit 1; }\n"
                "  rm -f \"$state/$4.json\" ;;\n"
                "*) echo \"xcrun: only simctl runtime list and delete in this sample\" >&2; exit 1 ;;\n"
                "esac");
}

// A stand-in for docker: "system df" prints one JSON line per kind, and
// each prune command empties its kind.
void addFakeDocker(FixtureHome &fx)
{
    // Four state files, numbered so the sorted glob in system df prints them in a fixed order:
    // images, containers, volumes, build cache.
    const QString state = fx.rootPath(QStringLiteral(".sample-tools/docker"));
    fx.writeText(state + QStringLiteral("/1-images.json"),
                 R"j({"Active":"3","Reclaimable":"4.213GB (62%)","Size":"6.79GB","TotalCount":"14","Type":"Images"})j" "\n");
    fx.writeText(state + QStringLiteral("/2-containers.json"),
                 R"j({"Active":"1","Reclaimable":"88.4MB (97%)","Size":"91.1MB","TotalCount":"5","Type":"Containers"})j" "\n");
    fx.writeText(state + QStringLiteral("/3-volumes.json"),
                 R"j({"Active":"1","Reclaimable":"1.37GB (71%)","Size":"1.93GB","TotalCount":"4","Type":"Local Volumes"})j" "\n");
    fx.writeText(state + QStringLiteral("/4-build.json"),
                 R"j({"Active":"0","Reclaimable":"2.66GB","Size":"2.66GB","TotalCount":"61","Type":"Build Cache"})j" "\n");
    // The script sits three levels below the root, hence ../../.. to reach .sample-tools; each
    // prune removes one state file and then reports 0B reclaimed, while system df with no files
    // left prints nothing and still exits 0.
    fx.makeTool(fx.rootPath(QStringLiteral("usr/local/bin/docker")),
                "state=\"$(cd \"$(dirname \"$0\")/../../..\" && pwd)/.sample-tools/docker\"\n"
                "case \"$1 $2\" in\n"
                "\"system df\") cat \"$state\"/*.json 2>/dev/null ;;\n"
                "\"image prune\") rm -f \"$state/1-images.json\" ;;\n"
                "\"container prune\") rm -f \"$state/2-containers.json\" ;;\n"
                "\"volume prune\") rm -f \"$state/3-volumes.json\" ;;\n"
                "\"builder prune\") rm -f \"$state/4-build.json\" ;;\n"
                "*) echo \"docker: not in this sample\" >&2; exit 1 ;;\n"
                "esac\n"
                "[ \"$2\" = prune ] && echo \"Total reclaimed space: 0B\"\n"
                "exit 0");
}

} // namespace

void addSampleDeveloperFiles(FixtureHome &fx)
{
    // The IDE bundle goes into the system Applications with a 2,000,000-byte executable.
    fx.makeApp(fx.rootPath(QStringLiteral("Applications")), QStringLiteral("Xcode"),
               QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("16.2"), 2'000'000);
    addDerivedData(fx);
    // Two archives, 21 and 200 days old, 9,000,000 and 5,000,000 bytes, each in its own date
    // folder.
    addArchive(fx, QStringLiteral("Weather"), QStringLiteral("2.4"), QStringLiteral("318"), 21, 9'000'000);
    addArchive(fx, QStringLiteral("Tidbits"), QStringLiteral("1.0"), QStringLiteral("42"), 200, 5'000'000);
    addDeviceFiles(fx);
    addPackageCaches(fx);
    // The two scripts come last and write under the root rather than the home.
    addFakeXcrun(fx);
    addFakeDocker(fx);
}

} // namespace tidwick::testing

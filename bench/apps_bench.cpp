// What it costs an application scan to leave each application's places
// to their most specific owner:
//   tidwick-bench-apps [--rounds N] [--apps N]
// Writes a home in a temporary folder with N bundles (default 400) of 40
// vendors, every fourth with an installed look-alike ("<id>.beta", name
// "<name> Beta"), a launch agent for each and a vendor folder for each.
// Each round reads the installed bundles' claims once, then inspects every
// bundle on this thread without claims and with them. Medians are reported.
#include "platform/Environment.h"
#include "platform/PropertyList.h"
#include "scan/InstalledApps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tidwick;

namespace {

// Creates the missing parent folders, then writes the whole content; true only when the file
// opened and every byte was written. section(0, -2) drops the last component: "/a/b/c" gives
// "/a/b".
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A minimal bundle: an Info.plist holding the identifier and version 1.0, and a 4096-byte
// executable named after the bundle under Contents/MacOS.
bool writeBundle(const QString &applications, const QString &name, const QString &id)
{
    const QVariantMap info{{QStringLiteral("CFBundleIdentifier"), id},
                           {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0")}};
    const QString bundle = applications + QLatin1Char('/') + name + QStringLiteral(".app");
    return writeFile(bundle + QStringLiteral("/Contents/Info.plist"), toXmlPropertyList(info))
           && writeFile(bundle + QStringLiteral("/Contents/MacOS/") + name, QByteArray(4096, 'x'));
}

// Bundles go under root/Applications and per-user files under root/home/Library, matching the
// environment main builds with root/home as home and root as the root.
bool writeHome(const QString &root, int apps)
{
    const QString applications = root + QStringLiteral("/Applications");
    const QString library = root + QStringLiteral("/home/Library/");
    for (int i = 0; i < apps; ++i) {
        // Forty vendors in turn: i = 47 gives Vendor7, name App047 and identifier
        // com.vendor7.App047.
        const QString vendor = QStringLiteral("Vendor%1").arg(i % 40);
        const QString name = QStringLiteral("App%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString id = QStringLiteral("com.%1.%2").arg(vendor.toLower(), name);
        bool written = writeBundle(applications, name, id)
                       && writeFile(library + QStringLiteral("LaunchAgents/") + id + QStringLiteral(".agent.plist"), "x")
                       && writeFile(library + QStringLiteral("Application Support/") + vendor + QLatin1Char('/') + name
                                        + QStringLiteral("2024.1/state"),
                                    "x");
        // Every fourth bundle (i = 0, 4, 8, ...) also gets a look-alike beside it with its own
        // launch agent, so 400 apps give 500 installed bundles.
        if (written && i % 4 == 0)
            written = writeBundle(applications, name + QStringLiteral(" Beta"), id + QStringLiteral(".beta"))
                      && writeFile(library + QStringLiteral("LaunchAgents/") + id + QStringLiteral(".beta.agent.plist"), "x");
        // The first failed write stops the whole generation.
        if (!written)
            return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values; it is never called empty,
    // since rounds is at least 1.
    return values[values.size() / 2];
}

// Milliseconds to inspect every bundle, and how many parts they had.
std::pair<double, qsizetype> inspectAll(const Environment &env, const QStringList &bundles,
                                        const InstalledClaims &claims)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype parts = 0;
    // Bundles for which inspectApp returns nothing add no parts; both passes use the same third
    // argument, true.
    for (const QString &bundle : bundles)
        if (const auto app = inspectApp(env, bundle, true, claims))
            parts += app->parts.size();
    // Elapsed time of the whole loop in milliseconds, with the summed part count.
    return {double(timer.nsecsElapsed()) / 1e6, parts};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 7;
    int apps = 400;
    const QStringList args = app.arguments();
    // A flag is read only when a value follows it; unknown words are skipped, and values below 1
    // or not numbers become 1.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds"))
            rounds = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--apps"))
            apps = std::max(1, args.at(i + 1).toInt());
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !writeHome(dir.path(), apps)) {
        std::fprintf(stderr, "could not write the generated home\n");
        return 1;
    }
    // The generated home folder is the home, and the whole temporary folder, where Applications
    // lies, is the root.
    const Environment env = Environment::forRoot(dir.path() + QStringLiteral("/home"), dir.path());
    const QStringList bundles = listAppBundles(env);

    std::vector<double> reads, without, with;
    qsizetype partsWithout = 0, partsWith = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Reading the claims is timed apart from the inspections, and each round reads them anew.
        const InstalledClaims claims = installedClaims(bundles);
        reads.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The same bundles are inspected with empty claims and then with this round's claims, so
        // the two medians differ only in the claims used.
        const auto plain = inspectAll(env, bundles, InstalledClaims());
        const auto owned = inspectAll(env, bundles, claims);
        without.push_back(plain.first);
        with.push_back(owned.first);
        // The part counts kept are the last round's; the generated home does not change between
        // rounds.
        partsWithout = plain.second;
        partsWith = owned.second;
    }
    std::printf("%lld bundles, %d rounds (medians)\n", static_cast<long long>(bundles.size()), rounds);
    std::printf("  reading the installed claims  %8.2f ms\n", median(reads));
    std::printf("  inspecting, no claims         %8.2f ms  (%lld parts)\n", median(without),
                static_cast<long long>(partsWithout));
    std::printf("  inspecting, with claims       %8.2f ms  (%lld parts)\n", median(with),
                static_cast<long long>(partsWith));
    return 0;
}

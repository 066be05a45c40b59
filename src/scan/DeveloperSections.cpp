/*
 * Runs the five developer producers at once and gathers their results into sections in the table's
 * order. Each producer writes only its own slot of `found`. The calling thread runs the first
 * producer itself while the others run on their own threads. Every thread is joined before the
 * slots are read, and producers that found nothing yield no section.
 */
#include "scan/DeveloperSections.h"

#include "scan/Docker.h"
#include "scan/PackageCaches.h"
#include "scan/Simulators.h"
#include "scan/XcodeBuilds.h"

#include <array>
#include <thread>
#include <vector>

namespace tidwick {

namespace {

using Producer = QList<CleanupItem> (*)(const Environment &, std::stop_token);

struct SectionInfo {
    const char *id;
    const char *name;
    const char *icon;
    const char *subtitle;
    Producer produce;
};

// Row order is the order of the returned sections; row 0 runs on the calling thread.
const std::array<SectionInfo, 5> sectionTable{{
    {"dd", "Xcode DerivedData", "hammer", "Build files Xcode recreates the next time you build.",
     scanDerivedData},
    {"sim", "Simulators & Devices", "iphone",
     "Simulator runtimes and device files. Xcode can download them again.", scanSimulators},
    {"arc", "Archives", "archivebox",
     "Builds you shipped. Keep any you still need crash reports for.", scanArchives},
    {"pkg", "Package caches", "shippingbox",
     "Downloaded packages kept for quicker installs. Fetched again when needed.", scanPackageCaches},
    {"dock", "Docker", "cube.transparent", "Images, build cache and volumes no container is using.",
     dockerSection},
}};

} // namespace

QList<DevSection> developerSections(const Environment &env, std::stop_token stop)
{
    // Each slot is written by one thread only, so no lock is needed; reads happen only after the
    // joins.
    std::array<QList<CleanupItem>, sectionTable.size()> found;
    {
        // The tool runs block for up to half a minute, so each producer gets
        // its own thread rather than a place in a shared pool.
        std::vector<std::jthread> producers;
        // One thread fewer than rows, since the calling thread takes row 0.
        producers.reserve(sectionTable.size() - 1);
        for (std::size_t i = 1; i < sectionTable.size(); ++i)
            producers.emplace_back([&, i] { found[i] = sectionTable[i].produce(env, stop); });
        found[0] = sectionTable[0].produce(env, stop);
    }
    QList<DevSection> sections;
    for (std::size_t i = 0; i < sectionTable.size(); ++i) {
        // Empty results are skipped, so the other sections keep their relative order.
        if (found[i].isEmpty())
            continue;
        const SectionInfo &info = sectionTable[i];
        sections.append(DevSection{QLatin1String(info.id), QLatin1String(info.name),
                                   QLatin1String(info.icon), QLatin1String(info.subtitle),
                                   std::move(found[i])});
    }
    return sections;
}

} // namespace tidwick

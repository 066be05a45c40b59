// What the "freed" figure of a removal costs over a tree, against what
// measured the parts before it did (a look at each path, then one
// measureItems walk):
//   tidwick-bench-freed [--rounds R] DIR
// The places are DIR's entries (as a sweep's parts). Each round times, in
// turn: that measurement of the places; the figure's walk before a removal;
// and its look after one, once with every place gone (a sweep that took
// everything: presence only) and once with every place still there (one
// that took nothing: each is measured again). Nothing is removed. Medians.
#include "scan/Measure.h"
#include "state/FreedSpace.h"
#include "state/SweepTally.h"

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double timedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    int rounds = 5;
    if (args.size() >= 3 && args[0] == "--rounds") {
        rounds = std::max(1, std::atoi(args[1].c_str()));
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tidwick-bench-freed [--rounds R] DIR\n");
        return 2;
    }
    const QDir dir(QFile::decodeName(args[0].c_str()));
    QStringList places;
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        places.append(dir.absoluteFilePath(name));
    if (places.isEmpty()) {
        std::fprintf(stderr, "tidwick-bench-freed: nothing in %s\n", args[0].c_str());
        return 2;
    }
    std::vector<double> measured, before, allGone, nothingGone;
    qint64 bytes = 0;
    qint64 figure = 0;
    for (int round = 0; round < rounds; ++round) {
        measured.push_back(timedMs([&] {
            QStringList present;
            for (const QString &place : places)
                present.append(partPresent(place) ? place : QString());
            bytes = 0;
            for (const Measurement &m : measureItems(present))
                bytes += m.bytes;
        }));
        FreedSpace space;
        before.push_back(timedMs([&] { space = FreedSpace::before(places); }));
        QMap<QString, QString> trashed;
        for (const QString &place : places)
            trashed.insert(place, place);
        // Moved, as far as the figure knows; each is still there.
        FreedSpace moved = space;
        allGone.push_back(timedMs([&] { moved.after(trashed, true); }));
        figure = moved.totalFreed();
        nothingGone.push_back(timedMs([&] { space.after({}, false); }));
    }
    std::printf("\n%lld places in %s, %d rounds; medians\n\n", static_cast<long long>(places.size()), args[0].c_str(),
                rounds);
    std::printf("measured as until now %9.1f ms  (%lld bytes)\n", median(measured), static_cast<long long>(bytes));
    std::printf("figure, before        %9.1f ms  (%lld bytes if all went)\n", median(before),
                static_cast<long long>(figure));
    std::printf("figure, after, moved  %9.1f ms\n", median(allGone));
    std::printf("figure, after, stayed %9.1f ms\n", median(nothingGone));
    return 0;
}

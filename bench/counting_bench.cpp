// What counting each place once costs over the findings of a large home, as
// the main thread does it after each change of the lists:
//   tidwick-bench-counting [ENTRIES] [ROUNDS]
// The entries look like a scan's: folders under a long home path, a third of
// them found a second time by another scanner, each with its identity.
#include "Random.h"

#include "model/DistinctPaths.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tidwick;

namespace {

QList<SizedPath> entriesOf(int count)
{
    Random random{20261216};
    const QString home = QStringLiteral("/work/bench/home-x7/home/Library");
    const QString kinds[] = {QStringLiteral("Caches/com.vendor"), QStringLiteral("Containers/com.vendor"),
                             QStringLiteral("Application Support/Vendor"), QStringLiteral("Logs/App")};
    QList<SizedPath> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int n = random.below(count / 2 + 1);
        const QString path = home + QLatin1Char('/') + kinds[n % 4] + QString::number(n % 60) + QStringLiteral(".app")
                             + QString::number(n / 60) + (i % 5 == 0 ? QStringLiteral("/Data") : QString());
        entries.append({path, qint64(random.below(1 << 20)), FileIdentity{1, quint64(n) * 8 + (i % 5 == 0)},
                        path});
    }
    return entries;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 101;
    const QList<SizedPath> entries = entriesOf(count);
    std::vector<double> times;
    qint64 bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        bytes = bytesCountedOnce(entries);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%d entries (%lld bytes once): %.3f ms median, %.3f ms worst of %d\n", count,
                static_cast<long long>(bytes), times[times.size() / 2], times.back(), rounds);
    return 0;
}

#include "support/SampleHome.h"

namespace tidwick::testing {

void addSampleLargeFiles(FixtureHome &fx)
{
    fx.writeFile(fx.homePath(QStringLiteral("Movies/Holiday 2023.mov")), 120'000'000,
                 QDateTime(QDate(2023, 8, 1), QTime(10, 0), Qt::UTC));
}

} // namespace tidwick::testing

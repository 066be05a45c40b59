#include "support/SampleHome.h"

namespace tidwick::testing {

void addSampleApplications(FixtureHome &fx)
{
    fx.makeApp(fx.rootPath(QStringLiteral("Applications")), QStringLiteral("Slack"),
               QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("4.41.97"), 300'000);
    fx.writeFile(fx.homePath(QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap/Cache.db")),
                 4'000'000);
}

} // namespace tidwick::testing

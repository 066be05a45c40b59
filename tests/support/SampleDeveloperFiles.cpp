#include "support/SampleHome.h"

namespace tidwick::testing {

void addSampleDeveloperFiles(FixtureHome &fx)
{
    fx.writeFile(fx.homePath(QStringLiteral(
                     "Library/Developer/Xcode/DerivedData/Weather-abcdefghijklmnop/Build/x.o")),
                 3'000'000);
}

} // namespace tidwick::testing

// Builds a sample Mac home to try Tidwick on:
//   tidwick-sample-home DIR
// then run with TIDWICK_ROOT=DIR HOME=DIR/Users/ann.
#include "support/SampleHome.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A wrong argument count returns 2, a folder that cannot be used returns 1.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tidwick-sample-home DIR\n");
        return 2;
    }
    // A missing or empty folder is accepted, and any other existing folder is refused so no files
    // are mixed in.
    if (QDir(args.at(1)).exists() && !QDir(args.at(1)).isEmpty()) {
        std::fprintf(stderr, "%s is not empty; choose a new folder\n", qPrintable(args.at(1)));
        return 1;
    }
    tidwick::testing::FixtureHome fx(args.at(1));
    if (!fx.isValid()) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // The three areas fill the same FixtureHome one after another.
    tidwick::testing::addSampleApplications(fx);
    tidwick::testing::addSampleDeveloperFiles(fx);
    tidwick::testing::addSampleLargeFiles(fx);
    // Prints the two environment variables that point Tidwick at this root and home.
    std::printf("Sample home ready. Try:\n  TIDWICK_ROOT=%s HOME=%s\n", qPrintable(fx.root()),
                qPrintable(fx.home()));
    return 0;
}

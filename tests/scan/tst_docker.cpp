/*
 * Checks the docker source. parseDecimalSize reads docker's size text, and parseDockerUsage turns
 * the JSON lines of system df into one cleanup item per known kind. dockerExecutable picks from
 * env.dockerCandidates, and dockerSection runs the chosen tool and parses what it prints. Fake
 * tools from makeDocker append their argument list to <tool>.log and print <tool>.out, so a test
 * can check both how the tool was called and what became of its output.
 */
#include "scan/Docker.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QFile>
#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;

namespace {

// Only named as the executable in the items' actions; nothing here runs it.
const QString docker = QStringLiteral("/usr/local/bin/docker");

// One line in the shape that system df --format '{{json .}}' prints for each kind, with a fixed
// Size and counts; only Type and Reclaimable vary.
QByteArray dfLine(const char *type, const char *reclaimable)
{
    return QByteArray(R"({"Active":"1","Reclaimable":")") + reclaimable
           + R"(","Size":"9GB","TotalCount":"4","Type":")" + type + "\"}\n";
}

// A fake docker that records each run's arguments and prints `output`.
QString makeDocker(FixtureHome &fx, const QString &path, const QByteArray &output, int status = 0)
{
    fx.writeText(path + QStringLiteral(".out"), output);
    // Each argument is written followed by |, and a newline ends the run, so system df gives
    // system|df|. The script then exits with the status it was given.
    return fx.makeTool(path, QByteArray("printf '%s|' \"$@\" >> \"$0.log\"\necho >> \"$0.log\"\n"
                                        "cat \"$0.out\"\nexit ")
                                 + QByteArray::number(status));
}

QString logOf(const QString &tool)
{
    QFile log(tool + QStringLiteral(".log"));
    // Empty when the tool never ran and so wrote no log.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

class TestDocker : public QObject
{
    Q_OBJECT
private slots:
    void decimalSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("bytes");
        using Bytes = std::optional<qint64>;
        // Units are powers of 1000, so 2.315GB is 2,315,000,000 bytes; the share in parentheses
        // after the figure is ignored.
        QTest::newRow("gigabytes with share") << "2.315GB (45%)" << Bytes(2'315'000'000);
        QTest::newRow("lower-case kilo") << "12.5kB" << Bytes(12'500);
        QTest::newRow("zero bytes") << "0B" << Bytes(0);
        // Without a unit the figure is bytes and the fraction is dropped: 1.5 gives 1, and 0.4
        // gives 0.
        QTest::newRow("no unit truncates") << "1.5" << Bytes(1);
        QTest::newRow("below one") << "0.4" << Bytes(0);
        QTest::newRow("megabytes") << "512MB" << Bytes(512'000'000);
        QTest::newRow("terabytes") << "1.2TB" << Bytes(1'200'000'000'000);
        // Letters that are not a known unit leave the figure as bytes.
        QTest::newRow("unknown letters are bytes") << "3XB" << Bytes(3);
        QTest::newRow("spaces around") << "  7.5 GB" << Bytes(7'500'000'000);
        QTest::newRow("leading dot") << ".5kB" << Bytes(500);
        QTest::newRow("negative") << "-2kB" << Bytes();
        // 2^53 bytes is accepted; 9.01e15 is just above it and gives nothing.
        QTest::newRow("2^53 bytes") << "9007199254740992B" << Bytes(qint64(1) << 53);
        QTest::newRow("over 2^53 bytes") << "9.01e15" << Bytes();
        // 9.2e9 GB is 9.2e18 bytes, under the qint64 limit of about 9.22e18, yet it is still
        // refused.
        QTest::newRow("fits 64 bits, still implausible") << "9.2e9GB" << Bytes();
        QTest::newRow("empty") << "" << Bytes();
        QTest::newRow("no number") << "GB" << Bytes();
        QTest::newRow("only a dot") << ".GB" << Bytes();
        QTest::newRow("too large") << "99999999999TB" << Bytes();
        QTest::newRow("overflowing exponent") << "1e999" << Bytes();
        QTest::newRow("not a number word") << "nan" << Bytes();
    }

    void decimalSizes()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, bytes);
        QCOMPARE(parseDecimalSize(text), bytes);
    }

    void usageLines()
    {
        // Besides the good lines, the output holds a blank line, a lower-case images kind and an
        // unknown Volumes kind. It also holds lines missing Reclaimable or with a number where
        // text belongs, a JSON array, and lines that are not JSON; none of these adds an item.
        const QByteArray output = dfLine("Build Cache", "1.2GB") + dfLine("Images", "2.315GB (45%)")
                                  + "\n" + dfLine("Containers", "12.5kB (100%)")
                                  + dfLine("Local Volumes", "0B (0%)") + dfLine("images", "5GB")
                                  + dfLine("Volumes", "5GB")
                                  + R"({"Type":"Local Volumes"})" "\n"
                                  + R"({"Type":"Local Volumes","Reclaimable":7})" "\n"
                                  + R"({"Type":7,"Reclaimable":"5GB"})" "\n"
                                  + R"(["Images","5GB"])" "\n"
                                  + "WARNING: not json\n" + "\xff\xfe garbage\n"
                                  + dfLine("Images", "1MB") + dfLine("Local Volumes", "3.5MB");
        const QList<CleanupItem> items = parseDockerUsage(output, docker);
        // A kind listed again keeps its first figure; a 0B line claims nothing.
        QCOMPARE(tidwick::testing::itemIds(items), (QStringList{"docker:build", "docker:images",
                                                                "docker:containers", "docker:volumes"}));
        // Images keeps 2.315GB from its first line, and the later 1MB line is ignored.
        QCOMPARE(items.at(1).bytes, qint64(2'315'000'000));
        QCOMPARE(items.at(2).bytes, qint64(12'500));
        // Volumes takes 3.5MB from the last line, because the earlier 0B line left the kind
        // unclaimed.
        QCOMPARE(items.at(3).bytes, qint64(3'500'000));
    }

    void itemsPerKind_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Safety>("safety");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("lastUsed");
        QTest::addColumn<QStringList>("arguments");
        // The location text is the prune command without -f, while the arguments that run add -f;
        // images and volumes also pass -a.
        QTest::newRow("images") << QByteArray("Images") << "docker:images" << "Unused images"
                                << Safety::regenerates << "docker image prune -a"
                                << "Not used by any container"
                                << QStringList{"image", "prune", "-a", "-f"};
        QTest::newRow("build cache") << QByteArray("Build Cache") << "docker:build" << "Build cache"
                                     << Safety::regenerates << "docker builder prune"
                                     << "Rebuilt when needed" << QStringList{"builder", "prune", "-f"};
        QTest::newRow("containers") << QByteArray("Containers") << "docker:containers"
                                    << "Stopped containers" << Safety::review
                                    << "docker container prune" << "Stopped"
                                    << QStringList{"container", "prune", "-f"};
        QTest::newRow("volumes") << QByteArray("Local Volumes") << "docker:volumes" << "Unused volumes"
                                 << Safety::review
                                 << QStringLiteral("docker volume prune \u00b7 may hold database data")
                                 << "Not used by any container"
                                 << QStringList{"volume", "prune", "-a", "-f"};
    }

    void itemsPerKind()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(Safety, safety);
        QFETCH(QString, location);
        QFETCH(QString, lastUsed);
        QFETCH(QStringList, arguments);
        const QList<CleanupItem> items = parseDockerUsage(dfLine(type.constData(), "2GB"), docker);
        QCOMPARE(items.size(), 1);
        const CleanupItem &item = items.at(0);
        QCOMPARE(item.id, id);
        QCOMPARE(item.name, name);
        QCOMPARE(item.bytes, qint64(2'000'000'000));
        QCOMPARE(item.safety, safety);
        QCOMPARE(item.location, location);
        QCOMPARE(item.lastUsed, lastUsed);
        QVERIFY(item.explanation.isEmpty());
        QVERIFY(!item.revealURL);
        // The command runs the executable path handed to parseDockerUsage, with the row's
        // arguments.
        QCOMPARE(item.action, CleanupAction::command(docker, arguments));
    }

    void executableSearchOrder()
    {
        FixtureHome fx;
        const Environment env = fx.environment();
        // The search order is two system-wide folders, then the home's .docker/bin, then inside
        // the application bundle.
        const QStringList candidates{fx.rootPath(QStringLiteral("usr/local/bin/docker")),
                                     fx.rootPath(QStringLiteral("opt/homebrew/bin/docker")),
                                     fx.homePath(QStringLiteral(".docker/bin/docker")),
                                     fx.rootPath(QStringLiteral("Applications/Docker.app/Contents/Resources/bin/docker"))};
        QCOMPARE(env.dockerCandidates, candidates);
        // No candidate exists yet, so nothing is found.
        QVERIFY(!dockerExecutable(env));

        // Filled from the last place to the first: each new one wins.
        fx.makeTool(candidates.at(3), "exit 0");
        QCOMPARE(dockerExecutable(env), std::optional(candidates.at(3)));
        fx.makeTool(candidates.at(2), "exit 0");
        QCOMPARE(dockerExecutable(env), std::optional(candidates.at(2)));
        fx.writeText(candidates.at(1), "#!/bin/sh\n");  // not executable: passed over
        fx.makeFolder(candidates.at(0));                  // a folder: passed over
        QCOMPARE(dockerExecutable(env), std::optional(candidates.at(2)));
        // With the owner execute bit added, the second candidate qualifies and, being earlier in
        // the list, beats the third.
        QFile::setPermissions(candidates.at(1), QFile::permissions(candidates.at(1)) | QFile::ExeOwner);
        QCOMPARE(dockerExecutable(env), std::optional(candidates.at(1)));
    }

    void sectionFromTheToolInTheHome()
    {
        FixtureHome fx;
        // Only the home candidate exists, so the search must reach the third place.
        const QString tool = makeDocker(fx, fx.homePath(QStringLiteral(".docker/bin/docker")),
                                        dfLine("Images", "3GB") + dfLine("Local Volumes", "1GB"));
        const QList<CleanupItem> items = dockerSection(fx.environment());
        // There is one log line, so the tool ran once, with system df --format {{json .}}.
        QCOMPARE(logOf(tool), QStringLiteral("system|df|--format|{{json .}}|\n"));
        QCOMPARE(items.size(), 2);
        for (const CleanupItem &item : items)
            QCOMPARE(item.action.executable, tool);
    }

    void failedReadingGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        // A nonzero exit gives nothing, even with valid output.
        QTest::newRow("daemon not running") << dfLine("Images", "3GB") << 1;
        QTest::newRow("prints nothing") << QByteArray() << 0;
        QTest::newRow("not json") << QByteArray("Cannot connect to the Docker daemon\n") << 0;
    }

    void failedReadingGivesNothing()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        FixtureHome fx;
        makeDocker(fx, fx.rootPath(QStringLiteral("usr/local/bin/docker")), output, status);
        QVERIFY(dockerSection(fx.environment()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDocker)
#include "tst_docker.moc"

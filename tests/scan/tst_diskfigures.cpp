/*
 * Checks the disk-figure helpers: which folders each disk category covers, and which container of
 * an APFS listing holds the start-up system. It also checks how many bytes that container's
 * system-related volumes use, both when parsed from a property list and when read by running the
 * disk utility. The helpers in the anonymous namespace build listings shaped as Containers, each
 * with a ContainerReference and Volumes whose entries carry CapacityInUse and Roles. listing
 * writes them out as an XML property list.
 */
#include "platform/PropertyList.h"
#include "scan/DiskFigures.h"
#include "support/FixtureHome.h"

#include <QTest>

using namespace tidwick;
using tidwick::testing::FixtureHome;

// Lets QTest data columns and QFETCH hold these optional types.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// An empty inUse or an invalid roles value leaves that key out, so rows can model volumes that
// lack either one.
QVariantMap volume(std::optional<qint64> inUse, const QVariant &roles)
{
    QVariantMap v;
    if (inUse)
        v.insert(QStringLiteral("CapacityInUse"), *inUse);
    if (roles.isValid())
        v.insert(QStringLiteral("Roles"), roles);
    return v;
}

QVariantList roles(const QStringList &names)
{
    QVariantList list;
    for (const QString &name : names)
        list.append(name);
    return list;
}

QVariantMap container(const QString &reference, const QVariantList &volumes)
{
    return {{QStringLiteral("ContainerReference"), reference}, {QStringLiteral("Volumes"), volumes}};
}

// Builds a container with one volume whose only role is System.
QVariantMap withSystem(const QString &reference, qint64 bytes)
{
    return container(reference, {volume(bytes, roles({QStringLiteral("System")}))});
}

QByteArray listing(const QVariantList &containers)
{
    return toXmlPropertyList(QVariantMap{{QStringLiteral("Containers"), containers}});
}

} // namespace

class TestDiskFigures : public QObject
{
    Q_OBJECT
private slots:
    void categoryFolders()
    {
        FixtureHome fx;
        const Environment env = fx.environment();
        QCOMPARE(diskCategoryFolders(DiskCategory::apps, env),
                 (QStringList{fx.rootPath(QStringLiteral("Applications")),
                              fx.homePath(QStringLiteral("Applications"))}));
        QCOMPARE(diskCategoryFolders(DiskCategory::documents, env),
                 (QStringList{fx.homePath(QStringLiteral("Documents")), fx.homePath(QStringLiteral("Desktop")),
                              fx.homePath(QStringLiteral("Downloads"))}));
        const QStringList developer = diskCategoryFolders(DiskCategory::developer, env);
        // Only the count and both ends of the developer list are pinned: Library/Developer first,
        // ~/go last.
        QCOMPARE(developer.size(), 14);
        QCOMPARE(developer.first(), fx.homePath(QStringLiteral("Library/Developer")));
        QCOMPARE(developer.last(), fx.homePath(QStringLiteral("go")));
        QVERIFY(diskCategoryFolders(DiskCategory::system, env).isEmpty());
        QVERIFY(diskCategoryFolders(DiskCategory::other, env).isEmpty());
    }

    void containerChoice_data()
    {
        QTest::addColumn<QVariantList>("containers");
        QTest::addColumn<std::optional<QString>>("device");
        QTest::addColumn<std::optional<qsizetype>>("expected");

        const QVariantList both{withSystem(QStringLiteral("disk1"), 1), withSystem(QStringLiteral("disk3"), 3)};
        // The device disk3s1s1 belongs to disk3, the second container, so the answer is index 1.
        QTest::newRow("the start-up device's container") << both << std::optional(QStringLiteral("disk3s1s1"))
                                                         << std::optional<qsizetype>(1);
        // Without a device name, the first container with a System volume wins, which is index 0.
        QTest::newRow("no device name: first with a system") << both << std::optional<QString>()
                                                             << std::optional<qsizetype>(0);
        // disk10s1 begins with the text disk1, yet the answer is disk10 at index 1, so a bare
        // prefix does not count as a match.
        QTest::newRow("disk1 is not disk10s1")
            << QVariantList{withSystem(QStringLiteral("disk1"), 1), withSystem(QStringLiteral("disk10"), 10)}
            << std::optional(QStringLiteral("disk10s1")) << std::optional<qsizetype>(1);
        // disk3 matches the device but has only a Data volume, so the choice passes to disk5, the
        // container with a System volume.
        QTest::newRow("matching container without a system volume")
            << QVariantList{container(QStringLiteral("disk3"), {volume(5, roles({QStringLiteral("Data")}))}),
                            withSystem(QStringLiteral("disk5"), 5)}
            << std::optional(QStringLiteral("disk3s1")) << std::optional<qsizetype>(1);
        // A device match alone gives nothing when no volume anywhere has the System role.
        QTest::newRow("no system anywhere")
            << QVariantList{container(QStringLiteral("disk3"), {volume(5, QVariant())})}
            << std::optional(QStringLiteral("disk3s1")) << std::optional<qsizetype>();
        // A roles list that holds a number as well as System is treated as having no roles, so
        // nothing is chosen.
        QTest::newRow("ill-typed roles count as none")
            << QVariantList{container(QStringLiteral("disk3"),
                                      {volume(5, QVariantList{QStringLiteral("System"), 7})})}
            << std::optional<QString>() << std::optional<qsizetype>();
    }

    void containerChoice()
    {
        QFETCH(QVariantList, containers);
        QFETCH(std::optional<QString>, device);
        QFETCH(std::optional<qsizetype>, expected);
        // The result is an index into containers, or empty when none qualifies.
        QCOMPARE(chooseSystemContainer(containers, device), expected);
    }

    void systemBytes_data()
    {
        QTest::addColumn<QByteArray>("plist");
        QTest::addColumn<std::optional<qint64>>("expected");

        // The volumes hold System 10, Data 100, VM 2, and 1 on a volume with no roles.
        const QVariantList fourVolumes{volume(10, roles({QStringLiteral("System")})),
                                       volume(100, roles({QStringLiteral("Data")})),
                                       volume(2, roles({QStringLiteral("VM")})), volume(1, QVariant())};
        // 13 = 10 + 2 + 1: the Data volume's 100 is left out, while the volume without roles still
        // counts.
        QTest::newRow("roles sum") << listing({container(QStringLiteral("disk3"), fourVolumes)})
                                   << std::optional<qint64>(13);
        // The same content written as a binary property list gives the same 13.
        QTest::newRow("binary listing")
            << toBinaryPropertyList(QVariantMap{{QStringLiteral("Containers"),
                                                 QVariantList{container(QStringLiteral("disk3"), fourVolumes)}}})
            << std::optional<qint64>(13);
        // The device passed in selects disk3, so disk1's 700 is not added; 713 would mean both
        // were counted.
        QTest::newRow("only the chosen container counts")
            << listing({withSystem(QStringLiteral("disk1"), 700), container(QStringLiteral("disk3"), fourVolumes)})
            << std::optional<qint64>(13);
        // A missing CapacityInUse and the string "9" both count as 0, which leaves only the
        // roleless volume's 4.
        QTest::newRow("missing or non-number use counts 0")
            << listing({container(QStringLiteral("disk3"),
                                  {volume(std::nullopt, roles({QStringLiteral("System")})),
                                   QVariantMap{{QStringLiteral("CapacityInUse"), QStringLiteral("9")}},
                                   volume(4, QVariant())})})
            << std::optional<qint64>(4);
        // A sum of 0 is still a value, not the empty result.
        QTest::newRow("zero is present")
            << listing({container(QStringLiteral("disk3"), {volume(0, roles({QStringLiteral("System")}))})})
            << std::optional<qint64>(0);
        QTest::newRow("no containers") << listing({}) << std::optional<qint64>();
        // One entry that is not a dictionary makes the whole listing absent, although disk3 alone
        // would give 3.
        QTest::newRow("a container that is not a dictionary")
            << listing({withSystem(QStringLiteral("disk3"), 3), QStringLiteral("disk4")}) << std::optional<qint64>();
        // None of the rows from here on is a listing of the expected shape, and each gives the
        // empty result.
        QTest::newRow("containers missing")
            << toXmlPropertyList(QVariantMap{{QStringLiteral("Other"), 1}}) << std::optional<qint64>();
        QTest::newRow("empty root") << toXmlPropertyList(QVariantMap()) << std::optional<qint64>();
        QTest::newRow("array root") << toXmlPropertyList(QVariantList{1}) << std::optional<qint64>();
        QTest::newRow("not a property list") << QByteArray("disk3 System 10") << std::optional<qint64>();
    }

    void systemBytes()
    {
        QFETCH(QByteArray, plist);
        QFETCH(std::optional<qint64>, expected);
        // Every row uses disk3s1s1, so the chosen container is disk3 wherever it exists.
        QCOMPARE(systemVolumesBytesInListing(plist, QStringLiteral("disk3s1s1")), expected);
    }

    void runsTheDiskUtility()
    {
        FixtureHome fx;
        Environment env = fx.environment();
        QVERIFY(!systemVolumesBytes(env));  // no disk utility, as on Linux

        const QVariantList volumes{volume(10, roles({QStringLiteral("System")})),
                                   volume(100, roles({QStringLiteral("Data")}))};
        const QString plist = fx.writeText(fx.rootPath(QStringLiteral("listing.plist")),
                                           listing({container(QStringLiteral("disk3"), volumes)}));
        // The fake disk utility exits 2 unless it is called with exactly apfs list -plist, so any
        // other arguments make the figure absent. It prints the saved listing and writes to
        // stderr, which must not spoil the parse.
        fx.makeTool(env.diskutilPath,
                    "[ \"$#\" = 3 ] && [ \"$1\" = apfs ] && [ \"$2\" = list ] && [ \"$3\" = -plist ] || exit 2\n"
                    "cat '" + plist.toUtf8() + "'\n"
                    "echo noise >&2");
        // Only the System volume's 10 counts; the Data volume's 100 is left out.
        QCOMPARE(systemVolumesBytes(env), std::optional<qint64>(10));

        // A failing run is absent whatever it printed.
        fx.makeTool(env.diskutilPath, "cat '" + plist.toUtf8() + "'\nexit 1");
        QVERIFY(!systemVolumesBytes(env));
    }
};

QTEST_GUILESS_MAIN(TestDiskFigures)
#include "tst_diskfigures.moc"

#include "model/IgnoreList.h"

#include <QTest>

using namespace tidwick;

namespace {

CleanupItem trashItem(const QString &id, const QList<CleanupPart> &parts)
{
    CleanupItem item;
    item.id = id;
    item.name = id;
    item.location = QStringLiteral("~/somewhere · 3 folders");
    item.action = CleanupAction::trash(parts);
    item.bytes = item.action.partsBytes();
    return item;
}

CleanupItem commandItem(const std::optional<QString> &reveal)
{
    CleanupItem item;
    item.id = QStringLiteral("docker:images");
    item.bytes = 5000;
    item.revealURL = reveal;
    item.action = CleanupAction::command(QStringLiteral("/usr/local/bin/docker"),
                                         {QStringLiteral("image"), QStringLiteral("prune")});
    return item;
}

} // namespace

class TestIgnoreList : public QObject
{
    Q_OBJECT
private slots:
    void contains_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("covered");
        const QStringList projects{QStringLiteral("/Users/ann/Projects")};
        QTest::newRow("the entry itself") << projects << "/Users/ann/Projects" << true;
        QTest::newRow("below it") << projects << "/Users/ann/Projects/app/build" << true;
        QTest::newRow("sibling with same prefix") << projects << "/Users/ann/Projects2" << false;
        QTest::newRow("parent") << projects << "/Users/ann" << false;
        QTest::newRow("dot-dot standardized")
            << projects << "/Users/ann/Projects/x/../y" << true;
        QTest::newRow("dot-dot leaving the entry")
            << projects << "/Users/ann/Projects/../Other" << false;
        QTest::newRow("root covers all") << QStringList{"/"} << "/anything/at/all" << true;
        QTest::newRow("empty list") << QStringList{} << "/Users/ann/Projects" << false;
        QTest::newRow("second entry")
            << QStringList{"/a", "/Users/ann/Projects"} << "/Users/ann/Projects/z" << true;
        // Entries are standardized when the list is made.
        QTest::newRow("stored with trailing slash")
            << QStringList{"/Users/ann/Projects/"} << "/Users/ann/Projects/app" << true;
        QTest::newRow("stored with dot component")
            << QStringList{"/Users/ann/./Projects"} << "/Users/ann/Projects/app" << true;
        QTest::newRow("empty entry covers nothing") << QStringList{""} << "/Users/ann" << false;
    }
    void contains()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, path);
        QFETCH(bool, covered);
        QCOMPARE(IgnoreList(entries).contains(path), covered);
    }

    // The list holds by where things really are: a path covered as written
    // or where it really is, by an entry as written or where it really is.
    void containsByRealPlaces_data()
    {
        QTest::addColumn<QString>("target");  // where /Users/ann/Projects really is; empty: no link
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("realPlace");
        QTest::addColumn<bool>("covered");
        const QString caches = QStringLiteral("/Users/ann/Library/Caches/com.x");
        QTest::newRow("a part whose folder is a link into it")
            << "" << caches << "/Users/ann/Projects/caches/com.x" << true;
        QTest::newRow("a part really elsewhere") << "" << caches << caches << false;
        QTest::newRow("a part written inside it, really elsewhere")
            << "" << "/Users/ann/Projects/lnk/x" << "/data/x" << true;
        QTest::newRow("an entry that is a link covers its target")
            << "/data/Projects" << "/data/Projects/app/x" << "/data/Projects/app/x" << true;
        QTest::newRow("a part reaching the target by a link")
            << "/data/Projects" << caches << "/data/Projects/c/com.x" << true;
        QTest::newRow("beside the target") << "/data/Projects" << "/data/Projects2/x" << "" << false;
        QTest::newRow("the link itself, in a folder of its own")
            << "/data/Projects" << "/Users/ann/Library/Caches/Google/Chrome"
            << "/Users/ann/Library/Caches/Google/Chrome" << false;
    }
    void containsByRealPlaces()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFETCH(QString, realPlace);
        const QString entry = QStringLiteral("/Users/ann/Projects");
        const IgnoreList list({entry}, target.isEmpty() ? QHash<QString, QString>() : QHash<QString, QString>{{entry, target}});
        QTEST(list.contains(path, realPlace), "covered");
        QTEST(list.contains(CleanupPart{path, 1, std::nullopt, realPlace}), "covered");
        LargeFile file;
        file.url = path;
        file.realPlace = realPlace;
        QTEST(list.filterFiles({file}).isEmpty(), "covered");
    }

    void filterItemDropsCoveredParts()
    {
        const CleanupItem item = trashItem(
            QStringLiteral("caches"), {{QStringLiteral("/Users/ann/Library/Caches/a"), 100},
                                       {QStringLiteral("/Users/ann/Projects/b"), 200},
                                       {QStringLiteral("/Users/ann/Library/Caches/c"), 300}});
        const IgnoreList list({QStringLiteral("/Users/ann/Projects")});
        const auto filtered = list.filterItem(item);
        QVERIFY(filtered);
        QCOMPARE(filtered->bytes, 400);
        QCOMPARE(filtered->action.parts.size(), 2);
        QCOMPARE(filtered->action.parts.at(1).url, QStringLiteral("/Users/ann/Library/Caches/c"));
        QCOMPARE(filtered->location, item.location);  // texts are not recomputed
        QCOMPARE(filtered->id, item.id);

        QVERIFY(!IgnoreList({QStringLiteral("/Users/ann")}).filterItem(item));
        QCOMPARE(*IgnoreList({QStringLiteral("/Elsewhere")}).filterItem(item), item);
        QCOMPARE(*IgnoreList().filterItem(item), item);
    }

    void filterCommandItemsByRevealPath()
    {
        const IgnoreList list({QStringLiteral("/Users/ann/Library/Containers")});
        QVERIFY(list.filterItem(commandItem(std::nullopt)));
        QVERIFY(!list.filterItem(
            commandItem(QStringLiteral("/Users/ann/Library/Containers/com.docker.docker"))));
        QVERIFY(list.filterItem(commandItem(QStringLiteral("/Users/ann/.docker"))));
        QVERIFY(IgnoreList({QStringLiteral("/")}).filterItem(commandItem(std::nullopt)));
    }

    void filterSectionsDropsEmptySections()
    {
        DevSection empty{QStringLiteral("arc"), QStringLiteral("Archives"), QStringLiteral("archivebox"),
                         QStringLiteral("sub"), {}};
        DevSection full{QStringLiteral("dd"), QStringLiteral("Derived Data"), QStringLiteral("hammer"),
                        QStringLiteral("sub"),
                        {trashItem(QStringLiteral("dd:/p/a"), {{QStringLiteral("/p/a"), 10}}),
                         trashItem(QStringLiteral("dd:/q/b"), {{QStringLiteral("/q/b"), 20}})}};
        const auto kept = IgnoreList().filterSections({empty, full});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.at(0).id, QStringLiteral("dd"));

        const auto filtered = IgnoreList({QStringLiteral("/p")}).filterSections({empty, full});
        QCOMPARE(filtered.size(), 1);
        QCOMPARE(filtered.at(0).items.size(), 1);
        QCOMPARE(filtered.at(0).items.at(0).id, QStringLiteral("dd:/q/b"));
        QVERIFY(IgnoreList({QStringLiteral("/p"), QStringLiteral("/q")}).filterSections({full}).isEmpty());
    }

    void filterApp()
    {
        InstalledApp app;
        app.url = QStringLiteral("/Applications/Slack.app");
        app.name = QStringLiteral("Slack");
        app.parts = {{QStringLiteral("Application"), app.url, 100, false},
                     {QStringLiteral("Caches"), QStringLiteral("/Users/ann/Library/Caches/com.slack"), 50, false}};

        QCOMPARE(*IgnoreList().filterApp(app), app);
        QVERIFY(!IgnoreList({QStringLiteral("/Applications")}).filterApp(app));

        const auto partsGone = IgnoreList({QStringLiteral("/Users/ann")}).filterApp(app);
        QVERIFY(partsGone);
        QCOMPARE(partsGone->parts.size(), 1);

        // A bundle in a folder that leads into an ignored one goes with it.
        InstalledApp linked = app;
        linked.parts.first().realPlace = QStringLiteral("/Users/ann/Projects/apps/Slack.app");
        QVERIFY(!IgnoreList({QStringLiteral("/Users/ann/Projects")}).filterApp(linked));
        linked.parts.first().realPlace.clear();
        linked.parts.last().realPlace = QStringLiteral("/Users/ann/Projects/caches/com.slack");
        QCOMPARE(IgnoreList({QStringLiteral("/Users/ann/Projects")}).filterApp(linked)->parts.size(), 1);

        InstalledApp onlyOutside = app;
        onlyOutside.parts.removeFirst();
        const auto empty = IgnoreList({QStringLiteral("/Users/ann")}).filterApp(onlyOutside);
        QVERIFY(empty);
        QVERIFY(empty->parts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIgnoreList)
#include "tst_ignorelist.moc"

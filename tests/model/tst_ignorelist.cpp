/*
 * Checks IgnoreList, which decides whether a path lies at or below a folder the user chose to
 * ignore and filters cleanup items, large files, sections and installed apps by it. Entries are
 * standardized when the list is built, and paths() still returns them as stored. Besides the
 * written text, coverage can come from a part's real place, from an IgnoredPlace giving where an
 * entry leads and its FileIdentity, and from the identities of folders a part lies in. filterItem
 * drops an item whose every part is covered. filterApp drops an app whose bundle is covered and
 * otherwise keeps it, even with no parts left.
 */
#include "model/IgnoreList.h"

#include <QTest>

using namespace tidwick;

namespace {

// location is fixed text so a test can see that filtering leaves it unchanged. bytes starts as the
// parts' total.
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

// A command item has no parts, so only its revealURL can place it inside an ignored folder.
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
        // "Projects2" begins with the entry's text but is a sibling of it, so it is not covered.
        QTest::newRow("sibling with same prefix") << projects << "/Users/ann/Projects2" << false;
        QTest::newRow("parent") << projects << "/Users/ann" << false;
        // ".." in the queried path is resolved before matching: "x/../y" stays inside the entry,
        // and "../Other" leaves it.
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
        // An empty entry is not taken as the root. It covers nothing.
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
        // The part is written under a cache folder but really lies under the entry, so its real
        // place covers it.
        QTest::newRow("a part whose folder is a link into it")
            << "" << caches << "/Users/ann/Projects/caches/com.x" << true;
        QTest::newRow("a part really elsewhere") << "" << caches << caches << false;
        // The written path alone is under the entry, which is enough even though the real place is
        // outside.
        QTest::newRow("a part written inside it, really elsewhere")
            << "" << "/Users/ann/Projects/lnk/x" << "/data/x" << true;
        // Here the entry itself leads to "/data/Projects", so paths under that target are covered.
        QTest::newRow("an entry that is a link covers its target")
            << "/data/Projects" << "/data/Projects/app/x" << "/data/Projects/app/x" << true;
        QTest::newRow("a part reaching the target by a link")
            << "/data/Projects" << caches << "/data/Projects/c/com.x" << true;
        // "/data/Projects2" shares the target's text but is beside it, and with no real place
        // nothing else can cover it.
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
        // The third argument maps an entry to where it really leads. An empty hash leaves each
        // entry standing only for its own text.
        const IgnoreList list({entry}, QString(),
                              target.isEmpty() ? QHash<QString, IgnoredPlace>()
                                               : QHash<QString, IgnoredPlace>{{entry, {target}}});
        // The same answer is expected from the path form, the CleanupPart form, and filterFiles
        // dropping the file.
        QTEST(list.contains(path, realPlace), "covered");
        QTEST(list.contains(CleanupPart{path, 1, std::nullopt, realPlace}), "covered");
        LargeFile file;
        file.url = path;
        file.realPlace = realPlace;
        QTEST(list.filterFiles({file}).isEmpty(), "covered");
    }

    // The same folder reached by another path (a bind mount, a second mount
    // of its file system) is known by its device and inode: a part that is
    // it, or lies in a folder that is it, is covered whatever its text says.
    void containsBySameFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<quint64>("inode");      // the part's own, on device 7
        QTest::addColumn<QList<quint64>>("heldBy");  // the folders it lies in, on device 7
        QTest::addColumn<bool>("covered");
        const QString elsewhere = QStringLiteral("/home/ann/Library/Caches/com.bind/build");
        // The entry's IgnoredPlace has identity {7, 30}. Finding 30 among the folders the part
        // lies in puts the part inside it, whatever its path says.
        QTest::newRow("a folder above it is the ignored one") << elsewhere << quint64(50) << QList<quint64>{40, 30, 2}
                                                              << true;
        QTest::newRow("its parent is the ignored one") << elsewhere << quint64(50) << QList<quint64>{30, 2} << true;
        // The part's own inode 30 makes it the ignored folder itself.
        QTest::newRow("it is the ignored folder itself") << elsewhere << quint64(30) << QList<quint64>{2} << true;
        // 31 is a different folder, so no identity match is found.
        QTest::newRow("unrelated folders") << elsewhere << quint64(50) << QList<quint64>{40, 31, 2} << false;
        QTest::newRow("nothing told of its folders") << elsewhere << quint64(50) << QList<quint64>{} << false;
        // No identities are given, but the path text lies under the entry, so it is covered by
        // text.
        QTest::newRow("by text still") << "/data/home/ann/Projects/x" << quint64(50) << QList<quint64>{} << true;
    }
    void containsBySameFolder()
    {
        QFETCH(QString, path);
        QFETCH(quint64, inode);
        QFETCH(QList<quint64>, heldBy);
        QFETCH(bool, covered);
        const QString entry = QStringLiteral("/data/home/ann/Projects");
        // The entry leads to itself but carries identity {7, 30}, which the rows above match
        // against.
        const IgnoreList list({entry}, QString(), {{entry, {entry, FileIdentity{7, 30}}}});
        QList<FileIdentity> folders;
        for (const quint64 folder : heldBy)
            folders.append({7, folder});
        QCOMPARE(list.contains(path, path, FileIdentity{7, inode}, folders), covered);
        QCOMPARE(list.contains(CleanupPart{path, 1, FileIdentity{7, inode}, path, folders}), covered);
        LargeFile file;
        file.url = path;
        file.identity = FileIdentity{7, inode};
        file.heldBy = folders;
        QCOMPARE(list.filterFiles({file}).isEmpty(), covered);
        // Another device's folder with the same inode number is another folder.
        QList<FileIdentity> otherDevice;
        for (const quint64 folder : heldBy)
            otherDevice.append({8, folder});
        // On device 8 no identity matches, so only the row covered by its text stays covered.
        QCOMPARE(list.contains(path, path, FileIdentity{8, inode}, otherDevice),
                 covered && path.startsWith(entry));
    }

    // An entry that isn't absolute (only a hand-edited settings file holds
    // one) names a folder from the home folder; one with ".." is kept as
    // written and names nothing by its text, only by where the file system
    // says it leads. Stored strings stay as they are.
    void entriesThatArentAbsolute_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("meant");
        QTest::addColumn<QString>("covered");  // a path its text covers; empty: none
        // "~/Projects" and "Projects" both name a folder under the home given to meantFolder.
        QTest::newRow("tilde") << "~/Projects" << "/home/ann/Projects" << "/home/ann/Projects/app";
        QTest::newRow("relative") << "Projects" << "/home/ann/Projects" << "/home/ann/Projects/app";
        QTest::newRow("the home") << "~" << "/home/ann" << "/home/ann/x";
        // The meant folder keeps "./" and the trailing slash as written, yet it covers
        // "/home/ann/Projects/app" because entries are standardized when the list is built.
        QTest::newRow("with a dot") << "./Projects/" << "/home/ann/./Projects/" << "/home/ann/Projects/app";
        // With ".." the meant folder keeps it, and its text covers nothing. An empty covered
        // column marks that case.
        QTest::newRow("with dot-dot") << "~/L2/../Projects" << "/home/ann/L2/../Projects" << "";
        // An absolute entry is standardized by ignoreEntry itself, so "/srv/../data/x/" becomes
        // "/data/x".
        QTest::newRow("absolute") << "/srv/../data/x/" << "/data/x" << "/data/x/y";
    }
    void entriesThatArentAbsolute()
    {
        QFETCH(QString, entry);
        QFETCH(QString, meant);
        QFETCH(QString, covered);
        const QString home = QStringLiteral("/home/ann");
        QCOMPARE(meantFolder(ignoreEntry(entry), home), meant);
        const IgnoreList list({ignoreEntry(entry)}, home);
        // paths() returns the stored entries unchanged.
        QCOMPARE(list.paths(), QStringList{ignoreEntry(entry)});
        // ignoreEntry leaves non-absolute entries as written and rewrites only absolute ones.
        QCOMPARE(ignoreEntry(entry) == entry, !entry.startsWith(QLatin1Char('/')));
        if (!covered.isEmpty())
            QVERIFY(list.contains(covered));
        // "/home/annex" begins with the home's text but lies beside it, so it is never covered.
        QVERIFY(!list.contains(QStringLiteral("/home/annex/Projects")));
        // With "..", not the folder its text suggests.
        if (covered.isEmpty())
            QVERIFY(!list.contains(QStringLiteral("/home/ann/Projects/app")));
        // Where the file system says it leads, it covers.
        const IgnoreList placed({entry}, home, {{entry, {QStringLiteral("/data/x/Projects"), FileIdentity{3, 9}}}});
        // With a known target the entry covers paths under "/data/x/Projects" by text.
        QVERIFY(placed.contains(QStringLiteral("/data/x/Projects/app")));
        // A path elsewhere is covered when one of its enclosing folders has the target's identity
        // {3, 9}.
        QVERIFY(placed.contains(QStringLiteral("/mnt/p/app"), QString(), FileIdentity{3, 10}, {FileIdentity{3, 9}}));
        // Without a home, an entry that needs one names nothing.
        QVERIFY(!IgnoreList({ignoreEntry(entry)}).contains(QStringLiteral("/Projects/app")));
        // A folder as meant, its ".." kept, covers nothing by text but is
        // still looked up where it leads.
        QCOMPARE(IgnoreList({meant}).contains(covered.isEmpty() ? QStringLiteral("/home/ann/Projects/app") : covered),
                 !covered.isEmpty());
    }

    void filterItemDropsCoveredParts()
    {
        // The parts hold 100, 200 and 300 bytes. Only the middle one lies under the ignored
        // folder.
        const CleanupItem item = trashItem(
            QStringLiteral("caches"), {{QStringLiteral("/Users/ann/Library/Caches/a"), 100},
                                       {QStringLiteral("/Users/ann/Projects/b"), 200},
                                       {QStringLiteral("/Users/ann/Library/Caches/c"), 300}});
        const IgnoreList list({QStringLiteral("/Users/ann/Projects")});
        const auto filtered = list.filterItem(item);
        QVERIFY(filtered);
        // Dropping the 200-byte part leaves 100+300 = 400, with the remaining parts in their
        // original order.
        QCOMPARE(filtered->bytes, 400);
        QCOMPARE(filtered->action.parts.size(), 2);
        QCOMPARE(filtered->action.parts.at(1).url, QStringLiteral("/Users/ann/Library/Caches/c"));
        QCOMPARE(filtered->location, item.location);  // texts are not recomputed
        QCOMPARE(filtered->id, item.id);

        // When every part is covered nothing is left, and filterItem returns an empty optional.
        QVERIFY(!IgnoreList({QStringLiteral("/Users/ann")}).filterItem(item));
        // When no part is covered the item comes back equal to the original.
        QCOMPARE(*IgnoreList({QStringLiteral("/Elsewhere")}).filterItem(item), item);
        QCOMPARE(*IgnoreList().filterItem(item), item);
    }

    void filterCommandItemsByRevealPath()
    {
        const IgnoreList list({QStringLiteral("/Users/ann/Library/Containers")});
        // Without a reveal path a command item has nothing to match and is kept, even under "/"
        // (below).
        QVERIFY(list.filterItem(commandItem(std::nullopt)));
        QVERIFY(!list.filterItem(
            commandItem(QStringLiteral("/Users/ann/Library/Containers/com.docker.docker"))));
        // A reveal path outside the ignored folder keeps the item.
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
        // A section with no items is dropped even by an empty list.
        const auto kept = IgnoreList().filterSections({empty, full});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.at(0).id, QStringLiteral("dd"));

        // Ignoring "/p" removes one item and keeps the section with the other.
        const auto filtered = IgnoreList({QStringLiteral("/p")}).filterSections({empty, full});
        QCOMPARE(filtered.size(), 1);
        QCOMPARE(filtered.at(0).items.size(), 1);
        QCOMPARE(filtered.at(0).items.at(0).id, QStringLiteral("dd:/q/b"));
        // When filtering removes every item of a section, the section is dropped as well.
        QVERIFY(IgnoreList({QStringLiteral("/p"), QStringLiteral("/q")}).filterSections({full}).isEmpty());
    }

    void filterApp()
    {
        InstalledApp app;
        app.url = QStringLiteral("/Applications/Slack.app");
        app.name = QStringLiteral("Slack");
        // The first part is the bundle at app.url. The second is a cache folder elsewhere.
        app.parts = {{QStringLiteral("Application"), app.url, 100, false},
                     {QStringLiteral("Caches"), QStringLiteral("/Users/ann/Library/Caches/com.slack"), 50, false}};

        QCOMPARE(*IgnoreList().filterApp(app), app);
        // Ignoring the bundle's folder drops the whole app.
        QVERIFY(!IgnoreList({QStringLiteral("/Applications")}).filterApp(app));

        // Ignoring only the home drops the cache part and keeps the app with its bundle.
        const auto partsGone = IgnoreList({QStringLiteral("/Users/ann")}).filterApp(app);
        QVERIFY(partsGone);
        QCOMPARE(partsGone->parts.size(), 1);

        // A bundle in a folder that leads into an ignored one goes with it.
        InstalledApp linked = app;
        linked.parts.first().realPlace = QStringLiteral("/Users/ann/Projects/apps/Slack.app");
        QVERIFY(!IgnoreList({QStringLiteral("/Users/ann/Projects")}).filterApp(linked));
        linked.parts.first().realPlace.clear();
        // Here only the cache part's real place is covered, so that part goes and the bundle
        // stays.
        linked.parts.last().realPlace = QStringLiteral("/Users/ann/Projects/caches/com.slack");
        QCOMPARE(IgnoreList({QStringLiteral("/Users/ann/Projects")}).filterApp(linked)->parts.size(), 1);

        InstalledApp onlyOutside = app;
        onlyOutside.parts.removeFirst();
        // Without its bundle part the app is kept, because app.url is not covered, even though
        // every part is filtered away and it returns with an empty parts list.
        const auto empty = IgnoreList({QStringLiteral("/Users/ann")}).filterApp(onlyOutside);
        QVERIFY(empty);
        QVERIFY(empty->parts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIgnoreList)
#include "tst_ignorelist.moc"

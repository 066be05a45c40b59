/*
 * Checks the Downloads scanner. normalizedAppName reduces a name to lower-case letters, and
 * installerKey makes such a key from an installer's file name. scanDownloads groups .dmg, .pkg and
 * .mpkg entries at the top of ~/Downloads into installers whose key matches an installed app and
 * other installers, then adds one item for Mail's attachment folder. Items come in that order,
 * groups with no bytes are dropped, and each part carries a path, its allocated size and its
 * identityAt value.
 */
#include "platform/RemovalTarget.h"
#include "scan/DownloadsScanner.h"
#include "support/DiskFixtures.h"
#include "support/FixtureHome.h"
#include "support/ItemQueries.h"

#include <QTest>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

QString mailFolder(const FixtureHome &fx)
{
    return fx.homePath(QStringLiteral("Library/Containers/com.apple.mail/Data/Library/Mail Downloads"));
}

} // namespace

class TestDownloadsScanner : public QObject
{
    Q_OBJECT
private slots:
    void normalizedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("words") << "Visual Studio Code" << "visualstudiocode";
        // Digits, spaces and punctuation are removed, so the leading 1 and the 8 vanish.
        QTest::newRow("digits and punctuation") << "1Password 8 (beta)" << "passwordbeta";
        // Letters of any script are kept, and lowercased where they have a lower-case form.
        QTest::newRow("other scripts") << "Éditeur Ünï 日本" << "éditeurünï日本";
        // Lowercasing reaches letters beyond the first Unicode plane; the bold mathematical
        // capital has no lower-case form and stays as it is.
        QTest::newRow("letters outside the first plane") << "𐐀pp 𝐀" << "𐐨pp𝐀";
    }
    void normalizedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, normalized);
        QCOMPARE(normalizedAppName(name), normalized);
    }

    void installerMatching_data()
    {
        QTest::addColumn<QString>("installer");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("used");
        // The version adds nothing to the key, which equals the installed name.
        QTest::newRow("version after the name") << "Firefox 121.0.dmg" << QStringList{"Firefox"} << "firefox" << true;
        // A file name that begins with a digit gives an empty key, which matches nothing.
        QTest::newRow("starts with a number") << "1Password-8.dmg" << QStringList{"1Password 7"} << "" << false;
        // A key that starts with the installed name counts as used.
        QTest::newRow("installed name is a prefix") << "Slack-for-macOS.dmg" << QStringList{"Slack"}
                                                    << "slackformacos" << true;
        // An installed name that starts with the key counts only when the key has four or more
        // letters; a key of three must match exactly, and a key of two never matches.
        QTest::newRow("key of 3 is too short to be a prefix") << "vis.dmg" << QStringList{"Visual Studio Code"}
                                                              << "vis" << false;
        QTest::newRow("key of 4 may be a prefix") << "visu.dmg" << QStringList{"Visual Studio Code"} << "visu"
                                                  << true;
        QTest::newRow("key of 3 matches an equal name") << "Arc.dmg" << QStringList{"Arc"} << "arc" << true;
        QTest::newRow("key of 2 never") << "Go1.22.pkg" << QStringList{"Go"} << "go" << false;
        // The same holds from the other side: a two-letter installed name never matches, even as a
        // prefix of the key.
        QTest::newRow("installed name of 2 never") << "Gopher.dmg" << QStringList{"Go"} << "gopher" << false;
        QTest::newRow("nothing installed") << "Zoom.pkg" << QStringList{} << "zoom" << false;
        QTest::newRow("unrelated") << "Docker.dmg" << QStringList{"Firefox", "Slack"} << "docker" << false;
    }
    void installerMatching()
    {
        QFETCH(QString, installer);
        QFETCH(QStringList, installed);
        QFETCH(QString, key);
        QFETCH(bool, used);
        // Only the file name shapes the key; the folders in the path add nothing to it.
        QCOMPARE(installerKey(QStringLiteral("/Users/ann/Downloads/") + installer), key);

        FixtureHome fx;
        fx.writeFile(fx.homePath(QStringLiteral("Downloads/") + installer), 40'000);
        // The file is the only download, so exactly one item comes back. It is installers, marked
        // safe, when the installer was used, and otherInstallers, marked review, otherwise.
        const QList<CleanupItem> items = scanDownloads(fx.environment(), installed);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().id, used ? QStringLiteral("installers") : QStringLiteral("otherInstallers"));
        QCOMPARE(items.first().safety, used ? Safety::safe : Safety::review);
    }

    void downloadsFolder()
    {
        FixtureHome fx;
        const QString downloads = fx.homePath(QStringLiteral("Downloads"));
        const QString firefox = fx.writeFile(downloads + QStringLiteral("/Firefox 121.0.dmg"), 90'000);
        const QString setup = fx.writeFile(downloads + QStringLiteral("/Setup.PKG"), 30'000);
        // An empty file still joins a group as a part; its key starts with the installed name, so
        // it counts as used.
        const QString empty = fx.writeFile(downloads + QStringLiteral("/Firefox Nightly.dmg"), 0);
        // The .mpkg bundle is a folder and is listed as one part, sized by what it holds.
        const QString bundle = fx.writeFile(downloads + QStringLiteral("/Tool.mpkg/Contents/Packages/a.pkg"), 50'000);
        // The zip, the hidden file and the file in a subfolder appear in neither item.
        fx.writeFile(downloads + QStringLiteral("/notes.zip"), 30'000);
        fx.writeFile(downloads + QStringLiteral("/.Secret.dmg"), 30'000);
        fx.writeFile(downloads + QStringLiteral("/Archive/Old 1.0.dmg"), 30'000);

        const QList<CleanupItem> items = scanDownloads(fx.environment(), {QStringLiteral("Firefox")});
        QCOMPARE(items.size(), 2);
        const CleanupItem &used = items.at(0);
        QCOMPARE(used.id, QStringLiteral("installers"));
        QCOMPARE(used.name, QStringLiteral("Installers you\u2019ve already used (.dmg, .pkg)"));
        QCOMPARE(sortedPartNames(&used), (QStringList{"Firefox 121.0.dmg", "Firefox Nightly.dmg"}));
        // The location counts the parts; a single part reads 1 file, as the next test checks.
        QCOMPARE(used.location, QStringLiteral("~/Downloads \u00B7 2 files"));
        // Bytes are the sum of allocated sizes, not of the lengths written.
        QCOMPARE(used.bytes, FixtureHome::allocated(firefox) + FixtureHome::allocated(empty));
        // Installers reveal their first part, whereas the mail item reveals its folder.
        QCOMPARE(used.revealURL, used.action.parts.first().url);

        const CleanupItem &other = items.at(1);
        QCOMPARE(other.id, QStringLiteral("otherInstallers"));
        QCOMPARE(other.name, QStringLiteral("Other installers (.dmg, .pkg)"));
        QCOMPARE(sortedPartNames(&other), (QStringList{"Setup.PKG", "Tool.mpkg"}));
        QCOMPARE(other.bytes, FixtureHome::allocated(setup) + FixtureHome::allocated(bundle));
    }

    void groupsOfNothingAreDropped()
    {
        FixtureHome fx;
        // A zero-byte used installer leaves its group with no bytes, so that item is dropped. This
        // differs from the empty file above, which joined a group that had bytes.
        fx.writeFile(fx.homePath(QStringLiteral("Downloads/Firefox.dmg")), 0);
        fx.writeFile(fx.homePath(QStringLiteral("Downloads/Other.dmg")), 20'000);
        const QList<CleanupItem> items = scanDownloads(fx.environment(), {QStringLiteral("Firefox")});
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().id, QStringLiteral("otherInstallers"));
        QCOMPARE(items.first().location, QStringLiteral("~/Downloads \u00B7 1 file"));
    }

    void mailAttachments()
    {
        FixtureHome fx;
        // Without a Downloads or Mail folder, nothing is found.
        QVERIFY(scanDownloads(fx.environment(), {}).isEmpty());

        const QString folder = mailFolder(fx);
        const QString pdf = fx.writeFile(folder + QStringLiteral("/Invoice.pdf"), 25'000);
        const QString saved = fx.writeFile(folder + QStringLiteral("/1A2B/photo.jpg"), 60'000);
        // The .DS_Store file and the empty folder are not parts; the subfolder 1A2B is one part
        // covering everything inside it.
        fx.writeFile(folder + QStringLiteral("/.DS_Store"), 6000);
        fx.makeFolder(folder + QStringLiteral("/Empty"));

        const QList<CleanupItem> items = scanDownloads(fx.environment(), {});
        QCOMPARE(items.size(), 1);
        const CleanupItem &mail = items.first();
        QCOMPARE(mail.id, QStringLiteral("mail"));
        QCOMPARE(mail.safety, Safety::review);
        QCOMPARE(sortedPartNames(&mail), (QStringList{"1A2B", "Invoice.pdf"}));
        QCOMPARE(mail.bytes, FixtureHome::allocated(pdf) + FixtureHome::allocated(saved));
        QCOMPARE(mail.location,
                 QStringLiteral("~/Library/Containers/com.apple.mail/Data/Library/Mail Downloads"));
        QCOMPARE(mail.revealURL, folder);
    }

    // Named by bytes that are not UTF-8, an installer would be listed at a
    // path that does not exist; an attachment so named is never a part, so
    // it is not in the item's size either.
    void namesThatAreNotUtf8()
    {
        FixtureHome fx;
        const QString downloads = fx.homePath(QStringLiteral("Downloads"));
        const QString real = fx.writeFile(downloads + QStringLiteral("/Real.dmg"), 30'000);
        // The 90,000-byte installer with a non-UTF-8 name is checked to exist before the test
        // relies on it.
        QVERIFY(allocateRawNamed(downloads, "Fire\xff" "fox.dmg", 90'000) > 0);
        const QString pdf = fx.writeFile(mailFolder(fx) + QStringLiteral("/a.pdf"), 25'000);
        QVERIFY(allocateRawNamed(mailFolder(fx), "\xff.pdf", 40'000) > 0);

        // With nothing installed, Real.dmg goes to otherInstallers, first in the list, and the
        // mail item comes second.
        const QList<CleanupItem> items = scanDownloads(fx.environment(), {});
        QCOMPARE(items.size(), 2);
        // A part is the path, its allocated size and identityAt for that path; the odd-named
        // installer is not among them.
        QCOMPARE(items.at(0).action.parts, (QList<CleanupPart>{{real, FixtureHome::allocated(real), identityAt(real)}}));
        QCOMPARE(items.at(1).action.parts, (QList<CleanupPart>{{pdf, FixtureHome::allocated(pdf), identityAt(pdf)}}));
        // The 40,000-byte attachment is left out of the total.
        QCOMPARE(items.at(1).bytes, FixtureHome::allocated(pdf));
    }

    void mailComesLast()
    {
        FixtureHome fx;
        // The mail file is made first, yet its item comes last.
        fx.writeFile(mailFolder(fx) + QStringLiteral("/a.pdf"), 25'000);
        fx.writeFile(fx.homePath(QStringLiteral("Downloads/Other.dmg")), 20'000);
        fx.writeFile(fx.homePath(QStringLiteral("Downloads/Firefox.dmg")), 20'000);
        const QList<CleanupItem> items = scanDownloads(fx.environment(), {QStringLiteral("Firefox")});
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).id, QStringLiteral("installers"));
        QCOMPARE(items.at(1).id, QStringLiteral("otherInstallers"));
        QCOMPARE(items.at(2).id, QStringLiteral("mail"));
    }
};

QTEST_GUILESS_MAIN(TestDownloadsScanner)
#include "tst_downloadsscanner.moc"

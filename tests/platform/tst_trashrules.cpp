/*
 * Exercises the pure rules behind the freedesktop Trash and the mount table. These cover writing
 * and reading .trashinfo text, numbering a name that is taken, and judging a shared Trash folder
 * by its mode. They also cover telling whether a path lies directly in a files folder, parsing
 * mountinfo text and looking up mounts by path. Each _data slot adds named rows that the slot of
 * the same name reads with QFETCH, so a failure names its row. Only readsMountInfo touches the
 * running system, through readMountTable.
 */
#include "platform/MountTable.h"
#include "platform/TrashInfo.h"

#include <QTest>

using namespace tidwick;

// Lets std::optional<QString> serve as a QTest column type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTrashRules : public QObject
{
    Q_OBJECT
private slots:
    void infoFileRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << "/home/ann/notes.txt" << QByteArray("/home/ann/notes.txt");
        // Percent itself becomes %25 and a space %20, so decoding can never mistake a literal
        // percent for an escape.
        QTest::newRow("space and percent") << "/home/ann/50% off.txt" << QByteArray("/home/ann/50%25%20off.txt");
        QTest::newRow("not ascii") << "/home/ann/Café/日記" << QByteArray("/home/ann/Caf%C3%A9/%E6%97%A5%E8%A8%98");
        // Encoding the newline and = keeps the name from adding a second line or key to the info
        // file.
        QTest::newRow("newline and equals") << "/tmp/a\nPath=/etc/passwd" << QByteArray("/tmp/a%0APath%3D/etc/passwd");
        QTest::newRow("relative, for a volume's Trash") << "photos/a b.jpg" << QByteArray("photos/a%20b.jpg");
    }
    void infoFileRoundTrip()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, encoded);
        // A fixed local time. The expected text shows it written to the second with no zone
        // suffix.
        const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
        const QByteArray text = trashInfoText(path, when);
        QCOMPARE(text, "[Trash Info]\nPath=" + encoded + "\nDeletionDate=2026-03-05T14:07:09\n");
        // Reading the text back must give the exact path, closing the round trip.
        QCOMPARE(trashInfoPath(text), std::optional<QString>(path));
    }

    void infoPathIsReadOnlyFromItsGroup_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<QString>>("path");
        // Text from other programs may lack the final newline and must still parse.
        QTest::newRow("written by another program, no final newline")
            << QByteArray("[Trash Info]\nPath=/tmp/a%20b\nDeletionDate=2026-12-14T20:53:25")
            << std::optional<QString>(QStringLiteral("/tmp/a b"));
        // Only Path inside [Trash Info] counts, even when another group has one first.
        QTest::newRow("other group first") << QByteArray("[Other]\nPath=/x\n[Trash Info]\nPath=/y\n")
                                           << std::optional<QString>(QStringLiteral("/y"));
        // Without the group, or with no text at all, there is no path.
        QTest::newRow("no group") << QByteArray("Path=/x\n") << std::optional<QString>();
        QTest::newRow("empty") << QByteArray() << std::optional<QString>();
    }
    void infoPathIsReadOnlyFromItsGroup()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QString>, path);
        QCOMPARE(trashInfoPath(text), path);
    }

    void takenNamesGetANumber_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QString>("trashName");
        QTest::newRow("first try") << "report.pdf" << 1 << "report.pdf";
        // The number goes before the last extension: report.pdf on attempt 2 becomes report.2.pdf.
        // Attempt 1 keeps the name as it is.
        QTest::newRow("second") << "report.pdf" << 2 << "report.2.pdf";
        QTest::newRow("no extension") << "Caches" << 3 << "Caches.3";
        // A leading dot does not start an extension, so .npm takes the number at its end.
        QTest::newRow("dot file") << ".npm" << 2 << ".npm.2";
        // Only the last suffix is split off: backup.tar.gz becomes backup.tar.2.gz.
        QTest::newRow("archive") << "backup.tar.gz" << 2 << "backup.tar.2.gz";
    }
    void takenNamesGetANumber()
    {
        QFETCH(QString, name);
        QFETCH(int, attempt);
        QFETCH(QString, trashName);
        QCOMPARE(tidwick::trashName(name, attempt), trashName);
    }

    // The .trashinfo name must fit in one component as well.
    void longNamesAreShortened()
    {
        // 304 bytes, already beyond the 255-byte limit of one name component before .trashinfo is
        // added.
        const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".txt");
        // Attempt 9999 adds the longest number, .9999, and must still fit.
        for (int attempt : {1, 2, 9999}) {
            const QString name = trashName(longName, attempt);
            QVERIFY(QFile::encodeName(name + QStringLiteral(".trashinfo")).size() <= 255);
            QVERIFY(name.startsWith(QStringLiteral("aaaa")));
        }
        // Shortening must keep the number, so different attempts stay distinct.
        QVERIFY(trashName(longName, 2) != trashName(longName, 3));
        // 200 characters encode to 600 bytes, so the limit has to be counted in bytes rather than
        // characters.
        const QString wide = QString(200, QChar(0x65E5));  // three bytes each
        QVERIFY(QFile::encodeName(trashName(wide, 1) + QStringLiteral(".trashinfo")).size() <= 255);
    }

    void sharedTrashChecks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("usable");
        // Only a real folder with the sticky bit passes. A link or file carrying the same bits is
        // refused by its file type.
        QTest::newRow("sticky folder") << int(S_IFDIR | S_ISVTX | 0777) << true;
        QTest::newRow("folder without sticky bit") << int(S_IFDIR | 0777) << false;
        QTest::newRow("link") << int(S_IFLNK | S_ISVTX | 0777) << false;
        QTest::newRow("file") << int(S_IFREG | S_ISVTX | 0666) << false;
    }
    void sharedTrashChecks()
    {
        QFETCH(int, mode);
        QFETCH(bool, usable);
        // Only st_mode is set; every other field stays zero.
        struct stat st {};
        st.st_mode = mode_t(mode);
        QCOMPARE(sharedTrashUsable(st), usable);
    }

    void trashPathsLieInAFilesFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        // Inside means absolute and exactly one component below a folder named files.
        QTest::newRow("home Trash") << "/home/ann/.local/share/Trash/files/a" << true;
        QTest::newRow("volume Trash") << "/media/usb/.Trash-1000/files/a.2.txt" << true;
        QTest::newRow("relative") << "files/a" << false;
        QTest::newRow("the files folder itself") << "/home/ann/.local/share/Trash/files" << false;
        QTest::newRow("deeper") << "/home/ann/.local/share/Trash/files/a/b" << false;
        // A path with .. is refused even though its text starts in a files folder.
        QTest::newRow("climbs out") << "/home/ann/Trash/files/../../x" << false;
        QTest::newRow("working folder's files") << "/files/a" << false;
        QTest::newRow("empty") << "" << false;
    }
    void trashPathsLieInAFilesFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(isInTrashFiles(path), inside);
    }

    void readsMountInfo()
    {
        // Fields are mount ID, parent ID, major:minor, root and mount point. Spaces and
        // backslashes are escaped in octal as \040 and \134. The broken line, the x:y line and the
        // empty line are dropped, leaving three mounts.
        const QByteArray text =
            "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
            "40 22 0:35 / /media/My\\040Disk rw - vfat /dev/sdb1 rw\n"
            "41 22 0:36 / /mnt/back\\134slash rw - tmpfs tmpfs rw\n"
            "broken line\n"
            "42 22 x:y / /mnt/odd rw - tmpfs tmpfs rw\n"
            "\n";
        const std::vector<MountPoint> table = MountTable::fromMountInfo(text.toStdString()).mounts();
        QCOMPARE(table.size(), std::size_t(3));
        // 254:0 becomes major 254, minor 0.
        QCOMPARE(table.at(0), (MountPoint{"/", 254, 0}));
        QCOMPARE(table.at(1).path, std::string("/media/My Disk"));
        QCOMPARE(table.at(2).path, std::string("/mnt/back\\slash"));
        // The live table of the running system must read and hold at least one mount.
        const auto read = readMountTable();
        QVERIFY(read && !read->isEmpty());
    }

    void findsTheMountThatHoldsAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mount");
        QTest::newRow("root") << "/home/ann" << "/";
        QTest::newRow("below a mount") << "/media/usb/photos/a.jpg" << "/media/usb";
        QTest::newRow("the mount itself") << "/media/usb" << "/media/usb";
        // Matching is by whole components, so /media/usb does not hold /media/usb2.
        QTest::newRow("sibling with the same start") << "/media/usb2/a" << "/";
        // There are two mounts at /data: the later row, minor 3, must win, as a later mount hides
        // an earlier one.
        QTest::newRow("nested, the later mount hides") << "/data/a" << "/data";
    }
    void findsTheMountThatHoldsAPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, mount);
        const MountTable table(std::vector<MountPoint>{{"/", 254, 0}, {"/media/usb", 8, 1}, {"/data", 8, 2}, {"/data", 8, 3}});
        const auto found = table.holding(path.toStdString());
        QVERIFY(found);
        QCOMPARE(QString::fromStdString(found->path), mount);
        if (path == QLatin1String("/data/a"))
            QCOMPARE(found->minor, 3u);
        // An empty table holds no path at all.
        QVERIFY(!MountTable().holding("/x"));
    }

    void tellsWhatIsMountedBelowAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("below");
        QTest::newRow("mount just below") << "/home/ann/Caches/com.f" << true;
        QTest::newRow("mount deep below") << "/home/ann/Caches" << true;
        // A mount must lie strictly below the path. The mount point itself, and paths inside it,
        // have none below.
        QTest::newRow("the mount point itself") << "/home/ann/Caches/com.f/b" << false;
        QTest::newRow("inside the mount") << "/home/ann/Caches/com.f/b/c" << false;
        QTest::newRow("sibling with the same start") << "/home/ann/Caches/com.f/b2" << false;
        // com is a prefix of com.f and com.fx only as text, not as a whole component.
        QTest::newRow("name that starts another's") << "/home/ann/Caches/com" << false;
        // Root counts because the other mounts lie below it.
        QTest::newRow("root holds every mount") << "/" << true;
    }
    void tellsWhatIsMountedBelowAPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, below);
        const MountTable table(
            std::vector<MountPoint>{{"/", 254, 0}, {"/home/ann/Caches/com.f/b", 0, 40}, {"/home/ann/Caches/com.fx", 0, 41}});
        QCOMPARE(table.hasMountBelow(path.toStdString()), below);
        // An empty table reports nothing below any path.
        QVERIFY(!MountTable().hasMountBelow(path.toStdString()));
    }
};

QTEST_GUILESS_MAIN(TestTrashRules)
#include "tst_trashrules.moc"

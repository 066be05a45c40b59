// Application icons: the .icns reader with its guards against damaged and
// hostile files, the process's cache (one look on disk per bundle, the
// generic icon when there is none to read) and the provider's ids.
#include "app/AppIconCache.h"
#include "app/AppIconProvider.h"
#include "app/GenericAppIcon.h"
#include "app/IcnsImage.h"
#include "support/AppIconFiles.h"
#include "support/FixtureHome.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <sys/stat.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

// Writes the value as four bytes, most significant first: be32(264) gives 00 00 01 08. Every
// length in the files built below uses this order.
QByteArray be32(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
    return bytes;
}

// A file of the given entries (type, body), lengths as they should be.
QByteArray icnsOf(const QList<QPair<QByteArray, QByteArray>> &entries)
{
    QByteArray body;
    // Each entry is its four-byte type, then a length that counts those eight header bytes plus
    // the body: a 100-byte PNG gets length 108.
    for (const auto &[type, data] : entries)
        body += type + be32(quint32(8 + data.size())) + data;
    // The file's own length also covers its eight-byte header: entries of 108 and 208 bytes give 8
    // + 316 = 324.
    return "icns" + be32(quint32(8 + body.size())) + body;
}

// A square of one flat color, encoded as PNG in memory, so any pixel of the decoded picture tells
// which entry was used.
QByteArray pngOf(const QColor &color, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Red at 128 pixels, blue at 512, listed largest first.
QByteArray twoSizes()
{
    // With the 512 entry listed first, position alone cannot pick the answer: the 64 and 128 rows
    // expect the later red entry, the 300 and 900 rows the earlier blue one.
    return icnsOf({{"ic09", pngOf(Qt::blue, 512)}, {"ic07", pngOf(Qt::red, 128)}});
}

QColor middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QString bundleWithIcon(FixtureHome &home, const QString &name, const QByteArray &icns)
{
    // A bundle under the fixture's Applications folder with the id org.test.<name>, given the
    // bytes as its icon through giveAppIcon.
    const QString bundle = home.makeApp(home.rootPath(QStringLiteral("Applications")), name, QStringLiteral("org.test.") + name);
    giveAppIcon(home, bundle, icns);
    return bundle;
}

QString setIconKeys(FixtureHome &home, const QString &bundle, const QVariantMap &keys)
{
    // Writes the bundle's Info.plist from just these keys; an empty map leaves no icon named at
    // all.
    const QString plist = bundle + QStringLiteral("/Contents/Info.plist");
    home.writePlist(plist, keys);
    return bundle;
}

} // namespace

class TestAppIcons : public QObject
{
    Q_OBJECT

private slots:
    void picksTheSmallestLargeEnough_data();
    void picksTheSmallestLargeEnough();
    void damagedFilesReadAsNull_data();
    void damagedFilesReadAsNull();
    void mutatedFilesNeverCrash();
    void candidates_data();
    void candidates();
    void aBundleIsReadOnceForEverySize();
    void concurrentRequestsReadOnce();
    void whatCannotBeReadDrawsTheGenericIcon_data();
    void whatCannotBeReadDrawsTheGenericIcon();
    void aDroppedEntryIsReadAgain();
    void providerIdsSurviveAnyPath_data();
    void providerIdsSurviveAnyPath();
};

void TestAppIcons::picksTheSmallestLargeEnough_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QColor>("expected");
    // The expected color is the smallest entry at least side pixels wide, or the largest when none
    // is. So 64 and 128 take the red 128 entry, 300 takes the blue 512 entry, and 900, past every
    // entry, still takes blue.
    QTest::newRow("below the smallest") << 64 << QColor(Qt::red);
    QTest::newRow("exactly the smaller") << 128 << QColor(Qt::red);
    QTest::newRow("between") << 300 << QColor(Qt::blue);
    QTest::newRow("above the largest") << 900 << QColor(Qt::blue);
}

void TestAppIcons::picksTheSmallestLargeEnough()
{
    QFETCH(int, side);
    QFETCH(QColor, expected);
    const QImage image = decodeIcns(twoSizes(), side);
    // Whatever entry is chosen, the answer is exactly side × side pixels, so the 900 row needs an
    // upscale of the 512 entry.
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(middle(image), expected);
}

void TestAppIcons::damagedFilesReadAsNull_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = twoSizes();
    QTest::newRow("empty") << QByteArray();
    // Only the first four bytes change, so every length still adds up and the magic alone must
    // reject it.
    QTest::newRow("no magic") << "icnz" + good.mid(4);
    // Cutting ten bytes leaves the declared file and entry lengths pointing past the data.
    QTest::newRow("truncated") << good.left(good.size() - 10);
    QTest::newRow("header only") << good.left(8);
    // A declared file length of 4 is less than the eight-byte header that holds it.
    QTest::newRow("declares less than a header") << "icns" + be32(4) + good.mid(8);
    // The file length 16 matches the bytes given, but the entry's length of 4 is under its own
    // eight-byte header.
    QTest::newRow("entry shorter than its header") << "icns" + be32(16) + "ic07" + be32(4);
    // The file length 20 matches, while the entry claims 4000 bytes.
    QTest::newRow("entry past the end") << "icns" + be32(20) + "ic07" + be32(4000) + "abcd";
    // Four bytes after the header are too few for an entry's type and length.
    QTest::newRow("dangling bytes") << "icns" + be32(12) + "ic07";
    QByteArray many;
    // 300 entries, each a bare eight-byte header of an unknown type. Every length adds up, so only
    // a limit on how many entries are walked can reject this file.
    for (int i = 0; i < 300; ++i)
        many += "xxxx" + be32(8);
    QTest::newRow("too many entries") << "icns" + be32(quint32(8 + many.size())) + many;
    // A PNG whose header claims an enormous picture is never decoded.
    QByteArray huge = pngOf(Qt::red, 16);
    // Bytes 16 to 23 of a PNG are the width and height in its IHDR chunk. Here they claim 100,000
    // × 100,000 pixels while the pixel data stays 16 × 16.
    huge.replace(16, 8, be32(100'000) + be32(100'000));
    QTest::newRow("enormous png") << icnsOf({{"ic07", huge}});
    // The structure is sound, so only the image decoder can turn these bytes away.
    QTest::newRow("garbage in a png entry") << icnsOf({{"ic08", QByteArray(5000, 'z')}});
    // No entry of a kind that holds a picture, so there is nothing to scale.
    QTest::newRow("unknown kinds only") << icnsOf({{"TOC ", be32(0)}, {"info", QByteArray(40, 'a')}});
    // A valid file with zero bytes appended, so its total size exceeds icnsSizeCap by the good
    // file's length.
    QTest::newRow("over the size cap") << good + QByteArray(icnsSizeCap, '\0');
}

void TestAppIcons::damagedFilesReadAsNull()
{
    QFETCH(QByteArray, data);
    // 128 is a size the good file holds, so a null answer comes from the damage alone.
    QVERIFY(decodeIcns(data, 128).isNull());
}

void TestAppIcons::mutatedFilesNeverCrash()
{
    // Damage inside the images, where the file's structure still adds up,
    // reaches the image decoders: each answer is a picture of the side
    // asked or nothing.
    const QByteArray good = icnsBytes(QColor(200, 60, 20), 1, 128);
    // The undamaged file must decode; otherwise every round below could pass on nulls alone.
    QVERIFY(!decodeIcns(good, 64).isNull());
    // A fixed seed makes the 400 rounds the same on every run, so a failure can be repeated.
    QRandomGenerator random(25);
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = good;
        // Between 1 and 12 bytes are changed in each round.
        const int flips = 1 + random.bounded(12);
        for (int i = 0; i < flips; ++i)
            damaged[16 + random.bounded(damaged.size() - 16)] = char(random.bounded(256));
        const QImage image = decodeIcns(damaged, 64);
        QVERIFY(image.isNull() || image.size() == QSize(64, 64));
    }
}

void TestAppIcons::candidates_data()
{
    QTest::addColumn<QVariantMap>("keys");
    QTest::addColumn<QStringList>("expected");
    const QString file = QStringLiteral("CFBundleIconFile");
    const QString name = QStringLiteral("CFBundleIconName");
    QTest::newRow("none") << QVariantMap() << QStringList();
    // A bare name gets .icns added; a name that already has it is kept as it is.
    QTest::newRow("without extension") << QVariantMap{{file, "AppIcon"}} << QStringList{"AppIcon.icns"};
    QTest::newRow("with extension") << QVariantMap{{file, "AppIcon.icns"}} << QStringList{"AppIcon.icns"};
    QTest::newRow("name only") << QVariantMap{{name, "Mark"}} << QStringList{"Mark.icns"};
    // Both keys give candidates, CFBundleIconFile's first.
    QTest::newRow("file, then name") << QVariantMap{{file, "A"}, {name, "B"}} << QStringList{"A.icns", "B.icns"};
    // The same name from both keys yields one candidate.
    QTest::newRow("both the same") << QVariantMap{{file, "A"}, {name, "A"}} << QStringList{"A.icns"};
    // A value that climbs out of Resources is dropped, and the other key still counts.
    QTest::newRow("leaves the folder") << QVariantMap{{file, "../../../../outside"}, {name, "B"}} << QStringList{"B.icns"};
    QTest::newRow("dot dot") << QVariantMap{{file, ".."}} << QStringList();
    // A number is not read as the name "12"; it gives no candidate.
    QTest::newRow("not a string") << QVariantMap{{file, 12}} << QStringList();
}

void TestAppIcons::candidates()
{
    QFETCH(QVariantMap, keys);
    QFETCH(QStringList, expected);
    FixtureHome home;
    const QString bundle = home.makeApp(home.rootPath(QStringLiteral("Applications")), QStringLiteral("Kiwi"), {});
    setIconKeys(home, bundle, keys);
    QStringList files;
    for (const QString &path : AppIconCache::iconFileCandidates(bundle))
        files.append(path.mid(bundle.size() + QStringLiteral("/Contents/Resources/").size()));
    QCOMPARE(files, expected);
}

void TestAppIcons::aBundleIsReadOnceForEverySize()
{
    FixtureHome home;
    const QString bundle = bundleWithIcon(home, QStringLiteral("Kiwi"), icnsBytes(QColor(200, 60, 20), 0, 512));
    AppIconCache cache;
    // The grid's 54 points and the panel's 60, each a fifth larger.
    const QImage grid = cache.icon(bundle, 65);
    const QImage panel = cache.icon(bundle, 72);
    QCOMPARE(grid.size(), QSize(65, 65));
    QCOMPARE(panel.size(), QSize(72, 72));
    // A third size comes from the same read, so the lookup count stays at 1 across all three
    // sizes.
    QCOMPARE(cache.icon(bundle, 144).size(), QSize(144, 144));
    QCOMPARE(cache.diskLookups(bundle), 1);
    // What was read stays, even when the file changes.
    QFile::remove(bundle + QStringLiteral("/Contents/Resources/AppIcon.icns"));
    QCOMPARE(cache.icon(bundle, 65), grid);
    QCOMPARE(cache.diskLookups(bundle), 1);
    // Rules out a cache that answered with the generic icon all along, which would also keep the
    // count at one.
    QVERIFY(grid != genericAppIcon(65));
}

void TestAppIcons::concurrentRequestsReadOnce()
{
    FixtureHome home;
    const QString bundle = bundleWithIcon(home, QStringLiteral("Kiwi"), icnsBytes(QColor(20, 60, 200), 3, 512));
    AppIconCache cache;
    QList<QFuture<QImage>> requests;
    for (int i = 0; i < 8; ++i)
        requests.append(QtConcurrent::run([&cache, bundle, i] { return cache.icon(bundle, 60 + i); }));
    for (auto &request : requests)
        QVERIFY(!request.result().isNull());
    // One lookup among eight concurrent requests: the later ones must share the first read.
    QCOMPARE(cache.diskLookups(bundle), 1);
}

void TestAppIcons::whatCannotBeReadDrawsTheGenericIcon_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("no icon named") << "unnamed";
    QTest::newRow("named file missing") << "missing";
    QTest::newRow("cut short") << "truncated";
    QTest::newRow("not an icon") << "text";
    QTest::newRow("a link to a good icon") << "link";
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("outside the bundle") << "escape";
}

void TestAppIcons::whatCannotBeReadDrawsTheGenericIcon()
{
    QFETCH(QString, damage);
    FixtureHome home;
    const QByteArray good = icnsBytes(QColor(30, 160, 90), 2, 256);
    const QString bundle = bundleWithIcon(home, QStringLiteral("Kiwi"), good);
    const QString icon = bundle + QStringLiteral("/Contents/Resources/AppIcon.icns");
    // A valid icon outside the bundle, the target of the link case.
    const QString elsewhere = home.writeText(home.rootPath(QStringLiteral("good.icns")), good);
    // Every case starts with the bundle's icon gone. The branches below put something unreadable
    // in its place; the "missing" case leaves it gone.
    QFile::remove(icon);
    if (damage == QLatin1String("unnamed"))
        setIconKeys(home, bundle, {});
    else if (damage == QLatin1String("truncated"))
        home.writeText(icon, good.left(good.size() / 2));
    else if (damage == QLatin1String("text"))
        home.writeText(icon, "not an icon at all");
    else if (damage == QLatin1String("link"))
        home.makeSymlink(icon, elsewhere);
    else if (damage == QLatin1String("fifo"))
        home.makeFifo(icon);
    else if (damage == QLatin1String("folder"))
        home.makeFolder(icon);
    else if (damage == QLatin1String("escape"))
        setIconKeys(home, bundle, {{QStringLiteral("CFBundleIconFile"), QStringLiteral("../../../../good")}});
    AppIconCache cache;
    // Each kind of damage, even a link to a good file, must give the generic icon at the size
    // asked.
    QCOMPARE(cache.icon(bundle, 72), genericAppIcon(72));
    // The answer is kept: the bundle is not looked at again.
    QCOMPARE(cache.icon(bundle, 65), genericAppIcon(65));
    QCOMPARE(cache.diskLookups(bundle), 1);
}

void TestAppIcons::aDroppedEntryIsReadAgain()
{
    FixtureHome home;
    const QString kiwi = bundleWithIcon(home, QStringLiteral("Kiwi"), icnsBytes(Qt::red, 0, 128));
    const QString plum = bundleWithIcon(home, QStringLiteral("Plum"), icnsBytes(Qt::blue, 0, 128));
    // Room for one 128-pixel picture only.
    AppIconCache cache(128 * 128 * 4);
    const QImage first = cache.icon(kiwi, 100);
    // Kept at 100 pixels an entry takes 40,000 bytes, and at the file's 128 pixels 65,536 bytes.
    // Either way two entries exceed the 65,536-byte budget, so Plum's entry drops Kiwi's.
    cache.icon(plum, 100);
    // Kiwi is read from disk again and gives the same picture as before.
    QCOMPARE(cache.icon(kiwi, 100), first);
    QCOMPARE(cache.diskLookups(kiwi), 2);
    QCOMPARE(cache.diskLookups(plum), 1);
}

void TestAppIcons::providerIdsSurviveAnyPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/Applications/Kiwi.app";
    // Space, %, ?, # and & all have meaning in a URL, and non-ASCII text must also come back
    // intact.
    QTest::newRow("spaces and percent") << "/Applications/My App 100%.app";
    QTest::newRow("url delimiters") << "/Users/ann/Applications/What?#now&then.app";
    QTest::newRow("unicode") << "/Applications/Café ☕️.app";
}

void TestAppIcons::providerIdsSurviveAnyPath()
{
    QFETCH(QString, path);
    const QString source = AppIconProvider::sourceFor(path);
    QVERIFY(source.startsWith(QStringLiteral("image://appicon/")));
    const QUrl url(source);
    QVERIFY(url.isValid());
    // The id is the URL's path without its leading slash. It must decode back to the exact bundle
    // path, which a raw ? or # would have cut short.
    QCOMPARE(AppIconProvider::bundlePathOf(url.path().mid(1)), path);
    // An id that does not decode gives an empty path.
    QCOMPARE(AppIconProvider::bundlePathOf(QStringLiteral("not base64!")), QString());
}

QTEST_MAIN(TestAppIcons)
#include "tst_appicons.moc"

// What the preview reads of a file: a picture within the bound, the start
// of a text, the facts of anything else, and a clear word when the file is
// gone or has become something that must not be opened.

#include "app/PreviewContent.h"
#include "platform/RemovalTarget.h"
#include "support/FixtureHome.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <zlib.h>

using namespace tidwick;
using namespace tidwick::testing;

namespace {

using Kind = PreviewContent::Kind;

// Most significant byte first, as PNG stores its lengths, sizes and CRCs: 0x01020304 gives the
// bytes 01 02 03 04.
QByteArray bigEndian(quint32 v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

// A PNG of width x height RGB pixels, compressed as it is written, so
// that a picture of hundreds of megapixels never exists in memory here.
bool writeHugePng(const QString &path, quint32 width, quint32 height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Writes one PNG chunk: the data's length, then the type and data, then a CRC-32 over the type
    // and data only.
    const auto chunk = [&file](const char *type, const QByteArray &data) {
        QByteArray whole = QByteArray(type, 4) + data;
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef *>(whole.constData()), uInt(whole.size()));
        file.write(bigEndian(quint32(data.size())) + whole + bigEndian(crc));
    };
    // The PNG signature comes before any chunk.
    file.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    for (quint32 v : {width, height})
        header += bigEndian(v);
    header += QByteArray("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, not interlaced
    chunk("IHDR", header);
    // Zero-initialised so that zlib uses its default allocators. Level 1 keeps compression fast;
    // the test's 16000 × 12500 picture is 600 MB of pixel rows.
    z_stream z{};
    deflateInit(&z, 1);
    // One row is a zero filter byte followed by three bytes per pixel. For a width of 16000 that
    // is 48001 bytes, which with the 64 KiB output buffer is all the pixel memory this needs.
    QByteArray row(1 + 3 * int(width), '\0');
    QByteArray out(1 << 16, '\0');
    // Runs height + 1 times: the extra pass feeds no input and finishes the stream. Each row is a
    // single grey level, y * 255 / height, so the picture is a gradient that starts at black.
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last)
            std::fill(row.begin() + 1, row.end(), char(y * 255 / height));
        z.next_in = reinterpret_cast<Bytef *>(row.data());
        z.avail_in = last ? 0 : uInt(row.size());
        // Deflate is called again while it fills the whole buffer, since a full buffer may mean
        // more output is waiting. Each piece becomes its own IDAT chunk, and PNG joins these in
        // order.
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            const int made = out.size() - int(z.avail_out);
            if (made > 0)
                chunk("IDAT", out.left(made));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IEND", {});
    return file.error() == QFile::NoError;
}

QString writePicture(const QString &path, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(95, 127, 160));
    image.save(path, format);
    return path;
}

// Elements nested `depth` deep.
QByteArray deepSvg(int depth)
{
    // With a depth of 100000, the nesting reaches 100000 open groups before its single rectangle.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>" + QByteArray("<g>").repeated(depth)
           + "<rect width='5' height='5'/>" + QByteArray("</g>").repeated(depth) + "</svg>";
}

// Each level draws the one below ten times: 10^levels rectangles.
QByteArray fanOutSvg(int levels)
{
    // l0 is one rectangle, and each level above uses the level below ten times. fanOutSvg(9)
    // therefore stays a few kilobytes, while drawing it means a billion rectangles.
    QByteArray defs = "<g id='l0'><rect width='1' height='1'/></g>";
    for (int level = 1; level <= levels; ++level) {
        defs += "<g id='l" + QByteArray::number(level) + "'>";
        for (int i = 0; i < 10; ++i)
            defs += "<use xlink:href='#l" + QByteArray::number(level - 1) + "'/>";
        defs += "</g>";
    }
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='10' "
           "height='10'><defs>"
           + defs + "</defs><use xlink:href='#l" + QByteArray::number(levels) + "'/></svg>";
}

const QByteArray plainSvg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                            "width='40' height='20'><defs><rect id='r' width='10' height='10' fill='red'/></defs>"
                            "<use xlink:href='#r'/><use xlink:href='#r' x='20'/></svg>";

QByteArray gzipped(const QByteArray &data)
{
    z_stream z{};
    // Window bits of 16 + MAX_WBITS ask zlib for a gzip wrapper, the form that .svgz files take.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Sized past deflateBound so that one Z_FINISH call writes the whole stream; the truncate
    // below keeps only the bytes written.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(out.size() - int(z.avail_out));
    deflateEnd(&z);
    return out;
}

} // namespace

class TestFilePreview : public QObject
{
    Q_OBJECT
private slots:
    // A picture comes back whole when it fits, else shrunk into the bound
    // with its proportions, and its own size is told either way.
    void picturesFitTheBound_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("fits") << QSize(300, 200) << QByteArray("png") << QSize(800, 600) << QSize(300, 200);
        // 2400 × 1200 into 800 × 600: the width limits the scale to a third, giving 800 × 400.
        QTest::newRow("wide png") << QSize(2400, 1200) << QByteArray("png") << QSize(800, 600) << QSize(800, 400);
        // 1000 × 3000 into 800 × 600: the height limits the scale to a fifth, giving 200 × 600.
        QTest::newRow("tall jpeg") << QSize(1000, 3000) << QByteArray("jpg") << QSize(800, 600) << QSize(200, 600);
        // 1600 × 1600 into 400 × 300: the height limits the scale, giving 300 × 300.
        QTest::newRow("bmp, read whole then shrunk") << QSize(1600, 1600) << QByteArray("bmp") << QSize(400, 300)
                                                    << QSize(300, 300);
    }
    void picturesFitTheBound()
    {
        QFETCH(QSize, stored);
        QFETCH(QByteArray, format);
        QFETCH(QSize, bound);
        QFETCH(QSize, decoded);
        FixtureHome home;
        const QString path = writePicture(home.homePath("picture." + QString::fromLatin1(format)), stored, format);
        const PreviewContent content = readPreview(path, bound);
        QCOMPARE(content.kind, Kind::image);
        QCOMPARE(content.image.size(), decoded);
        // imageSize keeps the stored size even when the image was shrunk.
        QCOMPARE(content.imageSize, stored);
        QVERIFY(content.problem.isEmpty());
    }

    // 200 megapixels would take 800 MB whole: the picture is read row by
    // row into the bound instead (a whole reading would be refused).
    void aHugePictureIsReadIntoTheBound()
    {
        FixtureHome home;
        const QString path = home.homePath(QStringLiteral("panorama.png"));
        // 16000 × 12500 into 1200 × 900: the height's scale of 0.072 is smaller than the width's
        // 0.075, so the result is 1152 × 900.
        QVERIFY(writeHugePng(path, 16'000, 12'500));
        const PreviewContent content = readPreview(path, QSize(1200, 900));
        QCOMPARE(content.kind, Kind::image);
        QCOMPARE(content.imageSize, QSize(16'000, 12'500));
        QCOMPARE(content.image.size(), QSize(1152, 900));
    }

    // Asked to stop, the reading gives up before decoding anything.
    void aStoppedReadingDecodesNothing()
    {
        FixtureHome home;
        const QString path = writePicture(home.homePath(QStringLiteral("p.png")), QSize(400, 300), "png");
        std::stop_source stop;
        // The stop is requested before the call, so the reading sees it from the start.
        stop.request_stop();
        const PreviewContent content = readPreview(path, QSize(800, 600), stop.get_token());
        QVERIFY(content.image.isNull());
        // With nothing decoded, the result falls back to the file's facts.
        QCOMPARE(content.kind, Kind::info);
    }

    // The first 64 KiB of a text, never a character cut in two, and a
    // word that the file goes on.
    void textsShowTheirStart()
    {
        FixtureHome home;
        // 'é' is two bytes: the last one straddles the 64 KiB mark.
        QByteArray text = QByteArray(previewTextBytes - 1, 'a') + "é and more";
        const PreviewContent cut = readPreview(home.writeText(home.homePath("long.log"), text), {});
        QCOMPARE(cut.kind, Kind::text);
        QCOMPARE(cut.text, QString(previewTextBytes - 1, QLatin1Char('a')));
        QVERIFY(cut.textIsCut);

        // A short text with a multi-byte apostrophe comes back whole and is not marked as cut.
        const PreviewContent whole = readPreview(home.writeText(home.homePath("notes"), "Ann’s list\nmilk\n"), {});
        QCOMPARE(whole.kind, Kind::text);
        QCOMPARE(whole.text, QStringLiteral("Ann’s list\nmilk\n"));
        QVERIFY(!whole.textIsCut);
    }

    // Everything else shows its facts, with a sentence where something is wrong.
    void otherFilesShowTheirFacts_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("hasFacts");
        QTest::newRow("a film") << "film" << "" << true;
        QTest::newRow("binary named as text") << "nul" << "" << true;
        QTest::newRow("not a picture after all") << "fake" << "Tidwick couldn’t read this picture." << true;
        QTest::newRow("gone") << "gone" << "This file isn’t there any more." << false;
        QTest::newRow("now a link") << "link" << "This is now a link to another file, so Tidwick doesn’t open it." << false;
        QTest::newRow("now a FIFO") << "fifo" << "This is no longer an ordinary file." << false;
    }
    void otherFilesShowTheirFacts()
    {
        QFETCH(QString, make);
        QFETCH(QString, problem);
        QFETCH(bool, hasFacts);
        FixtureHome home;
        // Only the fake case is named .png, so its text is tried as a picture; every other case is
        // named .mov.
        const QString path = home.homePath(QStringLiteral("Movies/item.") + (make == "fake" ? "png" : "mov"));
        if (make == "film")
            home.writeFile(path, 40'000);
        else if (make == "nul")
            home.writeText(path.left(path.size() - 3) + "txt", QByteArray("text\0more", 9));
        else if (make == "fake")
            home.writeText(path, "not a picture");
        else if (make == "link")
            home.makeSymlink(path, home.writeFile(home.homePath("elsewhere.mov"), 10));
        else if (make == "fifo")
            home.makeFifo(path);
        // The gone case makes nothing, yet the name below still comes from the path.
        const QString read = make == "nul" ? path.left(path.size() - 3) + "txt" : path;
        const PreviewContent content = readPreview(read, QSize(800, 600));
        QCOMPARE(content.kind, Kind::info);
        QCOMPARE(content.problem, problem);
        QCOMPARE(content.name, read.section(QLatin1Char('/'), -1));
        // A missing fact shows as negative bytes and no date, and both must agree with hasFacts.
        QCOMPARE(content.bytes >= 0, hasFacts);
        QCOMPARE(content.modified.has_value(), hasFacts);
        if (hasFacts) {
            QCOMPARE(content.bytes, FixtureHome::allocated(read));
            QVERIFY(!content.typeName.isEmpty());
        }
    }

    // A package the list offers is a folder: it shows its facts, with the
    // size and the date the list shows (its newest file's, not the folder's
    // own), while it is the very folder the list found.
    void listedPackagesShowTheirFacts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("dated");  // by the list, the folder, never opened, or none
        QTest::newRow("a listed virtual machine")
            << "Win.utm" << "same" << "" << "UTM package" << qint64(7'300'000'000) << "list";
        QTest::newRow("a listed library")
            << "Trip.fcpbundle" << "same" << "" << "FCPBUNDLE package" << qint64(7'300'000'000) << "list";
        QTest::newRow("a listed package never opened")
            << "Win.utm" << "never opened" << "" << "UTM package" << qint64(7'300'000'000) << "none";
        QTest::newRow("a song without its row") << "Song.band" << "none" << "" << "BAND package" << qint64(-1) << "folder";
        QTest::newRow("another folder put in its place")
            << "Win.utm" << "other" << "This is no longer an ordinary file." << "" << qint64(-1) << "none";
        QTest::newRow("a plain folder")
            << "Stuff" << "same" << "This is no longer an ordinary file." << "" << qint64(-1) << "none";
    }
    void listedPackagesShowTheirFacts()
    {
        QFETCH(QString, name);
        QFETCH(QString, listing);
        QFETCH(QString, problem);
        QFETCH(QString, dated);
        FixtureHome home;
        const QString path = home.homePath("Movies/" + name);
        // The newest file inside is a year old; the folder itself changed today.
        const QDateTime newest = QDateTime::currentDateTimeUtc().addDays(-400);
        home.writeFile(path + "/Data/disk.img", 40'000);
        home.setModified(path + "/Data/disk.img", newest);
        // Read after the folder's contents were made, and cut to whole seconds like the comparison
        // below.
        const QDateTime folderOwn = QDateTime::fromSecsSinceEpoch(QFileInfo(path).lastModified().toSecsSinceEpoch());
        LargeFile row;
        row.url = path;
        row.bytes = 7'300'000'000;
        // The identity of the folder at the path, as the list would record it.
        row.identity = identityAt(path);
        if (listing != "never opened")
            row.lastUsed = newest;
        if (listing == "other")
            row.identity = identityAt(home.makeFolder(home.homePath("Movies/elsewhere")));
        // The none case passes no row at all, so the size is unknown and the folder's own date is
        // expected.
        const auto listed = listing == "none" ? std::nullopt : std::optional(row);
        const PreviewContent content = readPreview(path, QSize(800, 600), {}, listed);
        QCOMPARE(content.kind, Kind::info);
        QCOMPARE(content.problem, problem);
        QCOMPARE(content.name, name);
        // QTEST reads typeName and bytes straight from the data row, without a QFETCH.
        QTEST(content.typeName, "typeName");
        QTEST(content.bytes, "bytes");
        const std::optional<QDateTime> expected = dated == "list" ? std::optional(newest)
                                                  : dated == "folder" ? std::optional(folderOwn)
                                                                      : std::nullopt;
        QCOMPARE(content.modified.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(content.modified->toSecsSinceEpoch(), expected->toSecsSinceEpoch());
        QVERIFY(content.text.isEmpty());
    }

    // A picture that cannot be drawn, or would cost too much to draw, shows
    // its facts and says so, never its source; one within bounds is drawn.
    void picturesBeyondDrawingShowTheirFacts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("plain") << "ok.svg" << plainSvg << true;
        QTest::newRow("plain, compressed") << "ok.svgz" << gzipped(plainSvg) << true;
        QTest::newRow("not well-formed") << "broken.svg" << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><g>") << false;
        QTest::newRow("deep nesting") << "deep.svg" << deepSvg(100'000) << false;
        QTest::newRow("use fan-out") << "fan.svg" << fanOutSvg(9) << false;
        // Two groups that each use the other, so drawing never reaches a rectangle.
        QTest::newRow("use cycle")
            << "cycle.svg"
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='9' "
                          "height='9'><g id='a'><use xlink:href='#b'/></g><g id='b'><use xlink:href='#a'/></g></svg>")
            << false;
        QTest::newRow("compressed fan-out") << "fan.svgz" << gzipped(fanOutSvg(9)) << false;
        // 20 MiB of spaces compress to a small file that inflates back to 20 MiB.
        QTest::newRow("compressed past the bound") << "big.svgz" << gzipped(QByteArray(20 * 1024 * 1024, ' ')) << false;
    }
    void picturesBeyondDrawingShowTheirFacts()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(bool, drawn);
        FixtureHome home;
        const QString path = home.writeText(home.homePath("Pictures/" + name), data);
        const PreviewContent content = readPreview(path, QSize(400, 400));
        QCOMPARE(content.kind, drawn ? Kind::image : Kind::info);
        // Every undrawn picture gives the same sentence, whatever stopped it.
        QCOMPARE(content.problem, drawn ? QString() : QStringLiteral("Tidwick couldn’t read this picture."));
        QVERIFY(content.text.isEmpty());
        // The facts are read even when drawing is refused.
        QCOMPARE(content.bytes, FixtureHome::allocated(path));
        QVERIFY(content.modified.has_value());
        if (drawn)
            QCOMPARE(content.imageSize, QSize(40, 20));
    }
};

QTEST_MAIN(TestFilePreview)

#include "tst_filepreview.moc"

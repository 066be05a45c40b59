/*
 * Builds the large-file screen's test state from QML. list writes a real file for each entry into
 * the fixture home, optionally reserves blocks for it, and gives the same LargeFile list both to
 * the fake scanner and to the AppState, so a later search answers what is already shown. reset
 * clears the state and stamps the last search as now, so showing the screen starts no search.
 * forgetLastSearch clears that stamp so the next appearance starts a search, and the search stays
 * held until finishSearch opens the large-file gate. Failing removals and the paths sent to the
 * Trash go through the state fixture's removal object.
 */
#include "LargeFilesFixture.h"

#include "ScreenFixture.h"
#include "platform/RemovalTarget.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

namespace tidwick::testing {

namespace {

// Seconds in a day, for the addSecs arithmetic in list.
constexpr qint64 day = 86'400;

// Blocks reserved past the content, so the file takes the size the list
// shows and a removal frees that much; what it reads stays the content.
void reserveBlocks(const QString &path, qint64 bytes)
{
    // The file already exists, written by writeContent; if it cannot be opened, nothing is
    // reserved.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // FALLOC_FL_KEEP_SIZE allocates blocks 0..bytes without changing the file length, so reads
    // return only the written content. A zero length is skipped because fallocate needs a positive
    // one.
    if (bytes > 0)
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes);
    ::close(fd);
}

// A picture larger than the preview window, so that it is read scaled down.
void paintPicture(const QString &path)
{
    QImage image(2400, 1600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(95, 127, 160));
    sky.setColorAt(1, QColor(242, 154, 110));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(202, 53, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(1200, 900), 360, 360);
    painter.end();
    // The format is named outright, so the PNG is written whatever extension the path has.
    image.save(path, "PNG");
}

} // namespace

LargeFilesFixture::LargeFilesFixture(ScreenFixture &screen) : m_screen(screen) {}

void LargeFilesFixture::reset()
{
    AppState &s = m_screen.state();
    StateFixture &fixture = m_screen.stateFixture();
    // Failures that failRemovalOf set in the last test would otherwise carry over.
    fixture.removal->clearFailures();
    s.setQuickLookURL(std::nullopt);
    s.setFocusedFileID(std::nullopt);
    s.setFileSelection({});
    s.setFiles({});
    s.setFileResult(std::nullopt);
    s.setAlwaysUseTrash(true);
    // Stamping the last search as now is what keeps showing the screen from starting a search.
    s.setFilesScannedAt(fixture.clock->now());
}

QStringList LargeFilesFixture::list(const QVariantList &entries)
{
    StateFixture &fixture = m_screen.stateFixture();
    const QDateTime now = fixture.clock->now();
    QList<LargeFile> files;
    QStringList paths;
    for (const QVariant &entry : entries) {
        const QVariantMap map = entry.toMap();
        LargeFile file;
        file.url = writeContent(fixture.home.homePath(map.value(QStringLiteral("name")).toString()),
                                map.value(QStringLiteral("content")).toString());
        // The identity is read only after writeContent has put the file on disk.
        file.identity = identityAt(file.url);
        // This is the listed size. It matches the disk only when `reserve` is set, and never for
        // the content itself.
        file.bytes = qint64(map.value(QStringLiteral("bytes")).toDouble());
        // Only where a test removes the file and reads what it freed: the
        // lists run to hundreds of gigabytes.
        if (map.value(QStringLiteral("reserve")).toBool())
            reserveBlocks(file.url, file.bytes);
        // An absent kind gives FileKind::other.
        file.kind = FileKind(map.value(QStringLiteral("kind"), int(FileKind::other)).toInt());
        // Ages count back from the fixture clock. For example, days 30 gives now minus 2,592,000
        // seconds; an absent value gives now. lastUsed is left unset when `opened` is absent.
        file.since = now.addSecs(-map.value(QStringLiteral("days")).toLongLong() * day);
        if (map.contains(QStringLiteral("opened")))
            file.lastUsed = now.addSecs(-map.value(QStringLiteral("opened")).toLongLong() * day);
        files.append(file);
        paths.append(file.url);
    }
    // Both receive the same list, so a search that runs again answers exactly what the state
    // already shows.
    m_screen.fakes().setFiles(files);
    m_screen.state().setFiles(files);
    return paths;
}

QString LargeFilesFixture::writeContent(const QString &path, const QString &content)
{
    FixtureHome &home = m_screen.stateFixture().home;
    if (content == QLatin1String("image")) {
        // The file is first made through the home and then overwritten with the painted PNG.
        home.writeFile(path, 1);
        paintPicture(path);
        return path;
    }
    if (content == QLatin1String("text")) {
        QByteArray text;
        for (int line = 1; text.size() < 100'000; ++line)
            text += "line " + QByteArray::number(line) + ": the quick brown fox\n";
        return home.writeText(path, text);
    }
    // Absent or unknown content gives a 16-byte file.
    return home.writeFile(path, 16);
}

void LargeFilesFixture::forgetLastSearch()
{
    m_screen.state().setFilesScannedAt(std::nullopt);
}

void LargeFilesFixture::finishSearch()
{
    AppState &s = m_screen.state();
    m_screen.fakes().open(GatedScanners::largeFiles);
    // The gate stays open until the search has stored its answer or 5 seconds pass.
    if (!QTest::qWaitFor([&s] { return !s.isScanningFiles(); }, 5000))
        qWarning("The large-file search did not end.");
    // Closing every gate again makes the next search wait for the test.
    m_screen.fakes().closeAll();
}

void LargeFilesFixture::deleteFile(const QString &path)
{
    // Deleted behind the state's back; the state still lists the file.
    QFile::remove(path);
}

void LargeFilesFixture::failRemovalOf(const QString &path)
{
    m_screen.stateFixture().removal->failFor({path});
}

bool LargeFilesFixture::exists(const QString &path) const
{
    return QFile::exists(path);
}

QStringList LargeFilesFixture::trashed() const
{
    QStringList paths;
    // Each trash call carries its own list of paths, and they are joined in call order.
    for (const QStringList &call : m_screen.stateFixture().removal->trashCalls())
        paths += call;
    return paths;
}

QString LargeFilesFixture::home() const
{
    return m_screen.stateFixture().home.home();
}

} // namespace tidwick::testing

#include "support/DiskFixtures.h"
#include "support/SampleHome.h"

namespace tidwick::testing {

namespace {

QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(10, 0), Qt::UTC);
}

// Blocks are reserved rather than written, so the sample is quick to make.
void big(FixtureHome &fx, const QString &path, qint64 bytes, const QDateTime &modified)
{
    allocateFile(path, bytes);
    fx.setModified(path, modified);
}

void addFindings(FixtureHome &fx)
{
    const auto home = [&](const char *relative) { return fx.homePath(QLatin1String(relative)); };
    big(fx, home("Movies/Holiday 2023.mov"), 120'000'000, day(2023, 8, 1));
    big(fx, home("Movies/Wedding.fcpbundle/Original Media/A001.mov"), 110'000'000, day(2022, 9, 17));
    big(fx, home("Movies/Wedding.fcpbundle/Render Files/render.dat"), 10'000'000, day(2022, 9, 20));
    big(fx, home("Downloads/ubuntu-24.04-desktop-amd64.iso"), 140'000'000, day(2024, 5, 2));
    big(fx, home("Downloads/Xcode_15.4.xip"), 120'000'000, day(2024, 6, 11));
    big(fx, home("Downloads/Screen Recording.mov"), 105'000'000, day(2026, 6, 10));
    big(fx, home("Documents/Archive/Photos 2019.zip"), 115'000'000, day(2020, 1, 5));
    big(fx, home("Documents/Interviews/Interview with Sam.m4a"), 110'000'000, day(2025, 2, 14));
    big(fx, home("Documents/Manuals/Service Manual.pdf"), 101'000'000, day(2021, 11, 3));
    big(fx, home("Documents/Virtual Machines/Windows 11.utm/Data/disk.qcow2"), 150'000'000, day(2025, 1, 20));
    fx.setModified(fx.writePlist(home("Documents/Virtual Machines/Windows 11.utm/config.plist"),
                                 {{QStringLiteral("Name"), QStringLiteral("Windows 11")}}),
                   day(2025, 1, 18));
    big(fx, home("Music/GarageBand/Demo.band/Media/take1.aif"), 115'000'000, day(2023, 3, 8));
    big(fx, home("Desktop/old-site-backup.tar.gz"), 125'000'000, day(2024, 10, 30));
}

// Large, but never reported: hidden, inside dependency folders or bundles,
// binaries, or behind a link.
void addLookalikes(FixtureHome &fx)
{
    const auto home = [&](const char *relative) { return fx.homePath(QLatin1String(relative)); };
    big(fx, home(".cache/models/weights.bin"), 101'000'000, day(2025, 4, 1));
    big(fx, home("Documents/Projects/web/node_modules/.cache/bundle.pack"), 101'000'000, day(2025, 5, 1));
    big(fx, home("Documents/Projects/app/build/app.dmg"), 101'000'000, day(2025, 5, 2));
    big(fx, home("Documents/Projects/app/libengine.dylib"), 101'000'000, day(2025, 5, 3));
    fx.makeSymlink(home("Desktop/Holiday.mov"), home("Movies/Holiday 2023.mov"));
}

// Enough spread over the folders for the storage map to have rings to show.
void addStorageTree(FixtureHome &fx)
{
    const auto home = [&](const char *relative) { return fx.homePath(QLatin1String(relative)); };
    for (int i = 0; i < 36; ++i)
        big(fx, home("Pictures/Photos/2025") + QStringLiteral("/IMG_%1.heic").arg(4100 + i),
            1'500'000 + qint64(i) * 90'000, day(2025, 1 + i % 12, 1 + i % 27));
    for (int i = 0; i < 12; ++i)
        big(fx, home("Music/Library") + QStringLiteral("/Track %1.m4a").arg(i + 1), 6'000'000 + qint64(i) * 400'000,
            day(2024, 7, 1 + i));
    for (int i = 0; i < 8; ++i)
        big(fx, home("Documents/Projects/app/src") + QStringLiteral("/module%1.swift").arg(i), 40'000 * (i + 1),
            day(2026, 5, 1 + i));
    big(fx, home("Library/Application Support/Spotify/PersistentCache/Storage/data.bnk"), 48'000'000,
        day(2026, 6, 1));
    big(fx, home("Library/Mail/V10/MailData/Envelope Index"), 22'000'000, day(2026, 6, 14));
    big(fx, home("Library/Messages/chat.db"), 15'000'000, day(2026, 6, 14));
    big(fx, fx.rootPath(QStringLiteral("Library/Fonts/Supplemental.ttc")), 30'000'000, day(2024, 1, 1));
    big(fx, fx.rootPath(QStringLiteral("opt/homebrew/Cellar/ffmpeg/7.0/lib/libavcodec.a")), 45'000'000,
        day(2025, 3, 3));
    big(fx, fx.rootPath(QStringLiteral("opt/homebrew/Cellar/python@3.12/3.12.4/lib/libpython3.12.a")), 28'000'000,
        day(2025, 3, 3));
}

} // namespace

void addSampleLargeFiles(FixtureHome &fx)
{
    addFindings(fx);
    addLookalikes(fx);
    addStorageTree(fx);
}

} // namespace tidwick::testing

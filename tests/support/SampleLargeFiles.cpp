/*
 * Builds the large-file part of the sample home from four tables of SampleFile entries, a batch of
 * generated medium files, one virtual-machine config plist and one symlink. The table overload of
 * place resolves each entry's path under the home or under the system root and hands it to the
 * single-file place, which reserves the bytes and then stamps the modification date. The symlink
 * is made only after its target has been placed, and the plist is dated two days before the disk
 * image beside it.
 */
#include "support/DiskFixtures.h"
#include "support/SampleHome.h"

namespace tidwick::testing {

namespace {

// One row of a table: a relative path, a size in bytes and the calendar date it was last modified.
struct SampleFile {
    const char *path;  // below the home folder
    qint64 bytes;
    int year, month, day;
};

// What the large-file list shows: one or more of every kind.
constexpr SampleFile findings[] = {
    {"Movies/Holiday 2023.mov", 120'000'000, 2023, 8, 1},
    {"Movies/Wedding.fcpbundle/Original Media/A001.mov", 110'000'000, 2022, 9, 17},
    {"Movies/Wedding.fcpbundle/Render Files/render.dat", 10'000'000, 2022, 9, 20},
    {"Downloads/ubuntu-24.04-desktop-amd64.iso", 140'000'000, 2024, 5, 2},
    {"Downloads/Xcode_15.4.xip", 120'000'000, 2024, 6, 11},
    {"Downloads/Screen Recording.mov", 105'000'000, 2026, 6, 10},
    {"Documents/Archive/Photos 2019.zip", 115'000'000, 2020, 1, 5},
    {"Documents/Interviews/Interview with Sam.m4a", 110'000'000, 2025, 2, 14},
    {"Documents/Manuals/Service Manual.pdf", 101'000'000, 2021, 11, 3},
    {"Documents/Virtual Machines/Windows 11.utm/Data/disk.qcow2", 150'000'000, 2025, 1, 20},
    {"Music/GarageBand/Demo.band/Media/take1.aif", 115'000'000, 2023, 3, 8},
    {"Desktop/old-site-backup.tar.gz", 125'000'000, 2024, 10, 30},
};

// Large, but never reported: hidden, in dependency or build folders, or binaries.
constexpr SampleFile lookalikes[] = {
    {".cache/models/weights.bin", 101'000'000, 2025, 4, 1},
    {"Documents/Projects/web/node_modules/.cache/bundle.pack", 101'000'000, 2025, 5, 1},
    {"Documents/Projects/app/build/app.dmg", 101'000'000, 2025, 5, 2},
    {"Documents/Projects/app/libengine.dylib", 101'000'000, 2025, 5, 3},
};

// Spread over the home's Library so the storage map has rings to show there too.
constexpr SampleFile libraryFiles[] = {
    {"Library/Application Support/Spotify/PersistentCache/Storage/data.bnk", 48'000'000, 2026, 6, 1},
    {"Library/Mail/V10/MailData/Envelope Index", 22'000'000, 2026, 6, 14},
    {"Library/Messages/chat.db", 15'000'000, 2026, 6, 14},
};

// Below the system root rather than the home.
constexpr SampleFile systemFiles[] = {
    {"Library/Fonts/Supplemental.ttc", 30'000'000, 2024, 1, 1},
    {"opt/homebrew/Cellar/ffmpeg/7.0/lib/libavcodec.a", 45'000'000, 2025, 3, 3},
    {"opt/homebrew/Cellar/python@3.12/3.12.4/lib/libpython3.12.a", 28'000'000, 2025, 3, 3},
};

QDateTime day(int year, int month, int dayOfMonth)
{
    // The time is fixed at 10:00 UTC, so the stamped dates are the same whatever the local time
    // zone.
    return QDateTime(QDate(year, month, dayOfMonth), QTime(10, 0), Qt::UTC);
}

// Blocks are reserved rather than written, so the sample is quick to make.
void place(FixtureHome &fx, const QString &path, qint64 bytes, const QDateTime &modified)
{
    allocateFile(path, bytes);
    fx.setModified(path, modified);
}

// With underHome false, the paths are resolved with rootPath instead of homePath, as systemFiles
// needs.
template <std::size_t N> void place(FixtureHome &fx, const SampleFile (&files)[N], bool underHome = true)
{
    for (const SampleFile &file : files) {
        // QLatin1String reads each byte as one character, which holds because every path in these
        // tables is ASCII.
        const QString relative = QLatin1String(file.path);
        place(fx, underHome ? fx.homePath(relative) : fx.rootPath(relative), file.bytes,
              day(file.year, file.month, file.day));
    }
}

// Many medium files, for folders the map can open.
void addCollections(FixtureHome &fx)
{
    // Names run IMG_4100 to IMG_4135 and sizes from 1,500,000 to 4,650,000 bytes. The month cycles
    // 1 to 12 and the day 1 to 27, so every date is valid; i = 35 gives December 9.
    for (int i = 0; i < 36; ++i)
        place(fx, fx.homePath(QStringLiteral("Pictures/Photos/2025/IMG_%1.heic").arg(4100 + i)),
              1'500'000 + qint64(i) * 90'000, day(2025, 1 + i % 12, 1 + i % 27));
    // Tracks 1 to 12 grow from 6,000,000 to 10,400,000 bytes, dated July 1 to 12, 2024.
    for (int i = 0; i < 12; ++i)
        place(fx, fx.homePath(QStringLiteral("Music/Library/Track %1.m4a").arg(i + 1)),
              6'000'000 + qint64(i) * 400'000, day(2024, 7, 1 + i));
    // Eight small sources of 40,000 to 320,000 bytes, dated May 1 to 8, 2026.
    for (int i = 0; i < 8; ++i)
        place(fx, fx.homePath(QStringLiteral("Documents/Projects/app/src/module%1.swift").arg(i)),
              40'000 * (i + 1), day(2026, 5, 1 + i));
}

} // namespace

void addSampleLargeFiles(FixtureHome &fx)
{
    place(fx, findings);
    // writePlist's result is used as the path whose date is set.
    fx.setModified(fx.writePlist(fx.homePath(QStringLiteral("Documents/Virtual Machines/Windows 11.utm/config.plist")),
                                 {{QStringLiteral("Name"), QStringLiteral("Windows 11")}}),
                   day(2025, 1, 18));
    place(fx, lookalikes);
    // Made after findings is placed, so the link on the Desktop points at a file that already
    // exists.
    fx.makeSymlink(fx.homePath(QStringLiteral("Desktop/Holiday.mov")),
                   fx.homePath(QStringLiteral("Movies/Holiday 2023.mov")));
    place(fx, libraryFiles);
    place(fx, systemFiles, false);
    addCollections(fx);
}

} // namespace tidwick::testing

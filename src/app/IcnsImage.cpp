#include "app/IcnsImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace tidwick {
namespace {

// The image kinds an .icns file holds: their side in pixels, the mask
// that goes with the old run-length kinds, and a rank among equal sides
// (the newer, PNG-holding kinds first).
struct IconKind {
    const char *type;
    int side;
    const char *mask;
    int rank;
};

constexpr std::array<IconKind, 17> iconKinds{{
    {"ic10", 1024, nullptr, 0}, {"ic09", 512, nullptr, 0}, {"ic14", 512, nullptr, 1},
    {"ic08", 256, nullptr, 0},  {"ic13", 256, nullptr, 1}, {"ic07", 128, nullptr, 0},
    {"it32", 128, "t8mk", 2},   {"icp6", 64, nullptr, 0},  {"ic12", 64, nullptr, 1},
    {"ih32", 48, "h8mk", 2},    {"icp5", 32, nullptr, 0},  {"ic11", 32, nullptr, 1},
    {"ic05", 32, nullptr, 2},   {"il32", 32, "l8mk", 3},   {"icp4", 16, nullptr, 0},
    {"ic04", 16, nullptr, 1},   {"is32", 16, "s8mk", 2},
}};

// Beyond these, a file is not an icon but an attack on its reader.
constexpr int entryLimit = 256;
constexpr int pngSideLimit = 2048;

struct Entry {
    QByteArray type;
    qsizetype offset = 0;  // of its header
    qsizetype length = 0;  // header included
};

quint32 bigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// The file's entries, each whole inside the length the header declares;
// none when anything does not add up.
std::optional<std::vector<Entry>> entriesOf(const QByteArray &data)
{
    if (data.size() < 8 || !data.startsWith("icns"))
        return std::nullopt;
    const quint32 declared = bigEndian32(data.constData() + 4);
    if (declared < 8 || declared > quint32(data.size()))
        return std::nullopt;
    std::vector<Entry> entries;
    qsizetype at = 8;
    while (at < qsizetype(declared)) {
        if (qsizetype(declared) - at < 8 || int(entries.size()) == entryLimit)
            return std::nullopt;
        const quint32 length = bigEndian32(data.constData() + at + 4);
        if (length < 8 || length > quint32(qsizetype(declared) - at))
            return std::nullopt;
        entries.push_back({data.mid(at, 4), at, qsizetype(length)});
        at += qsizetype(length);
    }
    return entries;
}

const IconKind *kindOf(const QByteArray &type)
{
    const auto found = std::find_if(iconKinds.begin(), iconKinds.end(),
                                    [&](const IconKind &kind) { return type == kind.type; });
    return found == iconKinds.end() ? nullptr : &*found;
}

// A PNG image whose header claims more than an icon ever holds is refused
// before anything is allocated for it.
bool plausiblePng(const QByteArray &data, const Entry &entry)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const QByteArray body = data.mid(entry.offset + 8, entry.length - 8);
    if (!body.startsWith(signature))
        return true;
    if (body.size() < 24 || body.mid(12, 4) != "IHDR")
        return false;
    const quint32 width = bigEndian32(body.constData() + 16);
    const quint32 height = bigEndian32(body.constData() + 20);
    return width > 0 && height > 0 && width <= pngSideLimit && height <= pngSideLimit;
}

// The images to try, best first: the smallest at least `side`, then the
// larger ones, then the smaller ones from the largest down.
std::vector<const Entry *> candidates(const std::vector<Entry> &entries, int side)
{
    std::vector<const Entry *> usable;
    for (const Entry &entry : entries)
        if (kindOf(entry.type))
            usable.push_back(&entry);
    const auto key = [side](const Entry *entry) {
        const IconKind *kind = kindOf(entry->type);
        const bool bigEnough = kind->side >= side;
        return std::tuple(bigEnough ? 0 : 1, bigEnough ? kind->side : -kind->side, kind->rank);
    };
    std::stable_sort(usable.begin(), usable.end(),
                     [&](const Entry *a, const Entry *b) { return key(a) < key(b); });
    return usable;
}

// A file of one image (and its mask), which is all Qt's plugin reads.
QByteArray singleImageFile(const QByteArray &data, const std::vector<Entry> &entries, const Entry &image)
{
    QByteArray body = data.mid(image.offset, image.length);
    if (const char *mask = kindOf(image.type)->mask) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry &entry) { return entry.type == mask; });
        if (found != entries.end())
            body += data.mid(found->offset, found->length);
    }
    QByteArray file("icns");
    const quint32 length = quint32(8 + body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.append(char((length >> shift) & 0xff));
    return file + body;
}

QImage decodeOne(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "icns");
    reader.setAutoTransform(false);
    return reader.read();
}

// Scaled to fit the square, centred, keeping its proportions.
QImage fitted(const QImage &image, int side)
{
    if (image.width() == side && image.height() == side)
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return square;
}

} // namespace

QImage decodeIcns(const QByteArray &data, int side)
{
    if (side <= 0 || data.size() > icnsSizeCap)
        return {};
    const auto entries = entriesOf(data);
    if (!entries)
        return {};
    for (const Entry *entry : candidates(*entries, side)) {
        if (!plausiblePng(data, *entry))
            continue;
        const QImage image = decodeOne(singleImageFile(data, *entries, *entry));
        if (!image.isNull())
            return fitted(image, side);
    }
    return {};
}

} // namespace tidwick

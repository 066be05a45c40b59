#pragma once

#include "model/Enums.h"
#include "model/LargeFile.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <stop_token>

namespace tidwick {

// What the preview window shows of one file: a picture scaled to fit, the
// start of a text, or the facts about the file.
struct PreviewContent {
    enum class Kind { info, image, text };

    Kind kind = Kind::info;
    QImage image;     // never larger than the bound it was read for
    QSize imageSize;  // the picture's own size, when known
    QString text;
    bool textIsCut = false;  // the file goes on past `text`
    QString name;
    FileKind fileKind = FileKind::other;  // as the file list sorts it, for its badge
    QString typeName;  // the desktop's word for the type ("PNG image")
    qint64 bytes = -1;  // allocated, as the file list counts it; -1 unknown
    std::optional<QDateTime> modified;
    std::optional<QDateTime> created;
    QString problem;  // why nothing more can be shown, as a sentence
};

// How much of a text file the preview reads.
constexpr qint64 previewTextBytes = 64 * 1024;
// A picture whose format cannot be decoded at a smaller size is read whole
// only up to this many bytes of pixels.
constexpr qint64 previewFullDecodeLimit = 256LL * 1024 * 1024;

// Reads what the preview shows of `path` without following a link or
// opening anything but a regular file, or a package folder that is still
// the object `listed` (the file list's row for the path, when there is one)
// found: a package shows its facts with the listed size. A picture is
// decoded to fit inside `bound` (device pixels); a request to `stop` ends a
// decode part-way. Safe on any thread; slow for big pictures, so never on
// the main one.
PreviewContent readPreview(const QString &path, QSize bound, std::stop_token stop = {},
                           const std::optional<LargeFile> &listed = std::nullopt);

} // namespace tidwick

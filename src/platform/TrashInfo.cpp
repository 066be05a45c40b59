/*
 * Builds and reads freedesktop.org .trashinfo text, picks numbered names that fit beside their
 * .trashinfo, and checks Trash folders and paths. Every function here is a plain rule over its
 * arguments.
 */
#include "platform/TrashInfo.h"

#include "platform/FileInfo.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace tidwick {

namespace {

// 255 minus the 10 bytes of ".trashinfo" leaves 245 bytes for the item's name.
constexpr qsizetype maxNameBytes = 255 - qsizetype(sizeof(".trashinfo") - 1);

} // namespace

QByteArray trashInfoText(const QString &path, const QDateTime &deletedAt)
{
    // Each byte of the encoded path except '/' is percent-encoded if needed, so "/a b" is written
    // as "/a%20b".
    return QByteArrayLiteral("[Trash Info]\nPath=")
           + QFile::encodeName(path).toPercentEncoding(QByteArrayLiteral("/"))
           + QByteArrayLiteral("\nDeletionDate=")
           + deletedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
           + '\n';
}

std::optional<QString> trashInfoPath(const QByteArray &text)
{
    bool inGroup = false;
    // Only a Path= line inside the [Trash Info] group counts, and the first such line wins; any
    // other group header ends the group.
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
            continue;
        }
        if (inGroup && line.startsWith("Path="))
            return QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
    }
    return std::nullopt;
}

bool isEmptiedTrashInfo(const QByteArray &text)
{
    // Empty text also counts, since all_of holds over no bytes.
    return std::all_of(text.begin(), text.end(), [](char byte) { return byte == '\0'; });
}

QString trashName(const QString &name, int attempt)
{
    QString stem = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Requiring dot > 0 keeps a leading-dot name whole, so ".npm" becomes ".npm.2" rather than
    // ".2.npm".
    if (attempt > 1 && dot > 0) {
        stem = name.left(dot);
        extension = name.mid(dot);
    }
    const QString suffix = attempt > 1 ? QLatin1Char('.') + QString::number(attempt) : QString();
    auto bytes = [&] { return QFile::encodeName(stem + suffix + extension).size(); };
    // The extension is shortened before the stem, and the number suffix is never cut.
    while (bytes() > maxNameBytes && !extension.isEmpty())
        extension.chop(1);
    while (bytes() > maxNameBytes && !stem.isEmpty()) {
        stem.chop(1);
        // After one chop, a high surrogate left at the end is dropped as well, so no half
        // character remains.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + suffix + extension;
}

bool sharedTrashUsable(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && (st.st_mode & S_ISVTX);
}

bool isInTrashFiles(const QString &path)
{
    // Comparing against cleanPath turns down "..", doubled slashes and a trailing slash.
    if (!path.startsWith(QLatin1Char('/')) || QDir::cleanPath(path) != path)
        return false;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash);
    // The length check rejects the six-character folder "/files" at the root.
    return slash > 0 && slash + 1 < path.size() && fileName(folder) == QLatin1String("files")
           && folder.size() > 6;
}

} // namespace tidwick

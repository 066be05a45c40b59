/*
 * Text checks and splits on names and paths: grapheme counts, dot-separated pieces, a file name's
 * stem, and whether text may stand as one path component.
 */
#include "scan/TextRules.h"

#include "platform/FileInfo.h"

#include <QTextBoundaryFinder>

namespace tidwick {

int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QStringList dottedPieces(const QString &text)
{
    return text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

QString fileNameWithoutExtension(const QString &path)
{
    const QString name = fileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // -1 means no dot; 0 is a leading dot, so ".profile" stays whole and "a.tar.gz" gives "a.tar".
    return dot <= 0 ? name : name.left(dot);
}

bool isSafePathComponent(const QString &text)
{
    // Empty text, "." and "..", a slash or a NUL all fail.
    return !text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("..")
           && !text.contains(QLatin1Char('/')) && !text.contains(QChar(0));
}

} // namespace tidwick

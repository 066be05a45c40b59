// Draws the application icon for the desktop, the detailed logo on
// transparency, once per size:
//   tidwick-icon OUTDIR SIZE...   writes OUTDIR/SIZE/app.tidwick.Tidwick.png

#include "design/ArtworkPainter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tidwick-icon OUTDIR SIZE...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        // toInt returns 0 for text that is not a number, so "abc" fails the range check below just
        // as "0" or "5000" does.
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "tidwick-icon: %s is not a size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // Starting from transparency leaves only the logo's pixels visible in the saved PNG.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        tidwick::paintAppLogo(painter, QRectF(0, 0, size, size), true);
        // The painter is ended before the image is saved.
        painter.end();
        const QString path = QStringLiteral("%1/%2/app.tidwick.Tidwick.png").arg(folder).arg(size);
        // For size 48, mkpath creates OUTDIR/48 and the image goes to
        // OUTDIR/48/app.tidwick.Tidwick.png. The first failure exits with 1, and the sizes written
        // before it stay on disk.
        if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "tidwick-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>

class QPainter;

namespace tidwick {

// The palette colours the illustrations draw with.
struct IllustrationColors {
    QColor warmBackground;
    QColor accent;
    QColor onAccent;
    QColor warmForeground;
    QColor chartSlate;

    static IllustrationColors forAppearance(bool dark);
};

// Each draws the artwork into `canvas` (in the painter's coordinates): the
// sweep mark fitted to the canvas's top-left square, the logo and the
// illustrations stretched over the whole canvas from their 100-unit grid.
void paintSweepGlyph(QPainter &painter, const QRectF &canvas, const QColor &color, qreal lineWidth);
void paintAppLogo(QPainter &painter, const QRectF &canvas, bool detailed);
void paintIdleIllustration(QPainter &painter, const QRectF &canvas, const IllustrationColors &colors);
void paintSpotlessIllustration(QPainter &painter, const QRectF &canvas, const IllustrationColors &colors);

// The menu-bar mark drawn in black into `rect` (inset by half a point, a
// fixed 1.6-point stroke). Without an active painter it draws nothing and
// returns false.
bool drawMenuBarIcon(QPainter *painter, const QRectF &rect);

// The 18 x 18 point menu-bar mark in black on transparency at the given pixel ratio.
QImage menuBarIconImage(qreal devicePixelRatio);

// The menu-bar mark for a tray, at 1x and 2x, flagged as a mask so that
// platforms which recolour template images do so. Built once.
const QIcon &menuBarIcon();

inline constexpr qreal menuBarIconSize = 18.0;

// A tray does not recolour its icons and rarely says what colour it is, so
// the tray's mark is a light stroke in a dark halo: the stroke reads on a
// dark panel, the halo on a light one. One square image of `pixels`.
inline constexpr QRgb trayMarkFill = 0xfff4f4f6;
inline constexpr QRgb trayMarkHalo = 0xff1c1c1e;
QImage trayMarkImage(int pixels);

} // namespace tidwick

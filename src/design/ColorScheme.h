/*
 * Declares the QML colour object. Each colour property's getter is generated by a macro that
 * passes the property's own name as a string to resolve, so every property name must also be a
 * palette key. Every property, chartPalette and dark included, notifies through the single changed
 * signal. One light-or-dark flip therefore makes QML re-read all of them at once. Adding a colour
 * takes a Q_PROPERTY line and a matching macro line with the same name.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>

namespace tidwick {

// Every palette colour by name, resolved for the current appearance: the QML
// singleton `Color` (`Color.accent`). Bindings re-evaluate when the
// appearance changes. Declared in C++ because QML cannot declare a property
// named like a signal handler (`onAccent`).
class ColorScheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY changed)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY changed)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY changed)
    Q_PROPERTY(QColor textTertiary READ textTertiary NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY changed)
    Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY changed)
    Q_PROPERTY(QColor hoverFill READ hoverFill NOTIFY changed)
    Q_PROPERTY(QColor controlFill READ controlFill NOTIFY changed)
    Q_PROPERTY(QColor segmentSelection READ segmentSelection NOTIFY changed)
    Q_PROPERTY(QColor selectionFill READ selectionFill NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentWash READ accentWash NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
    Q_PROPERTY(QColor warmBackground READ warmBackground NOTIFY changed)
    Q_PROPERTY(QColor warmForeground READ warmForeground NOTIFY changed)
    Q_PROPERTY(QColor checkBorder READ checkBorder NOTIFY changed)
    Q_PROPERTY(QColor safeBackground READ safeBackground NOTIFY changed)
    Q_PROPERTY(QColor safeForeground READ safeForeground NOTIFY changed)
    Q_PROPERTY(QColor regeneratesBackground READ regeneratesBackground NOTIFY changed)
    Q_PROPERTY(QColor regeneratesForeground READ regeneratesForeground NOTIFY changed)
    Q_PROPERTY(QColor reviewBackground READ reviewBackground NOTIFY changed)
    Q_PROPERTY(QColor reviewForeground READ reviewForeground NOTIFY changed)
    Q_PROPERTY(QColor progressTrack READ progressTrack NOTIFY changed)
    Q_PROPERTY(QColor panelBackground READ panelBackground NOTIFY changed)
    Q_PROPERTY(QColor chartAccent READ chartAccent NOTIFY changed)
    Q_PROPERTY(QColor chartPeach READ chartPeach NOTIFY changed)
    Q_PROPERTY(QColor chartSlate READ chartSlate NOTIFY changed)
    Q_PROPERTY(QColor chartGreen READ chartGreen NOTIFY changed)
    Q_PROPERTY(QColor chartGrey READ chartGrey NOTIFY changed)
    Q_PROPERTY(QColor chartSilver READ chartSilver NOTIFY changed)
    // The six chart colours in order; a series at position i takes chartPalette[i % 6].
    Q_PROPERTY(QVariantList chartPalette READ chartPalette NOTIFY changed)

public:
    // The constructor subscribes to the shared Appearance instance, so changed starts following
    // the appearance from creation.
    explicit ColorScheme(QObject *parent = nullptr);

    bool dark() const;
    QVariantList chartPalette() const;
    // Exposed to QML so that a series can ask for one colour by position instead of indexing
    // chartPalette. The position is handed unchanged to the palette's chartColor.
    Q_INVOKABLE QColor chartColor(int position) const;

// #name turns the argument into a string, so TIDWICK_PALETTE_GETTER(accent) defines accent()
// returning resolve("accent"). The getter's name and the key it looks up cannot drift apart.
#define TIDWICK_PALETTE_GETTER(name) \
    QColor name() const { return resolve(QStringLiteral(#name)); }
    TIDWICK_PALETTE_GETTER(windowBackground)
    TIDWICK_PALETTE_GETTER(textPrimary)
    TIDWICK_PALETTE_GETTER(textSecondary)
    TIDWICK_PALETTE_GETTER(textTertiary)
    TIDWICK_PALETTE_GETTER(separator)
    TIDWICK_PALETTE_GETTER(cardBackground)
    TIDWICK_PALETTE_GETTER(cardBorder)
    TIDWICK_PALETTE_GETTER(hoverFill)
    TIDWICK_PALETTE_GETTER(controlFill)
    TIDWICK_PALETTE_GETTER(segmentSelection)
    TIDWICK_PALETTE_GETTER(selectionFill)
    TIDWICK_PALETTE_GETTER(accent)
    TIDWICK_PALETTE_GETTER(accentWash)
    TIDWICK_PALETTE_GETTER(onAccent)
    TIDWICK_PALETTE_GETTER(warmBackground)
    TIDWICK_PALETTE_GETTER(warmForeground)
    TIDWICK_PALETTE_GETTER(checkBorder)
    TIDWICK_PALETTE_GETTER(safeBackground)
    TIDWICK_PALETTE_GETTER(safeForeground)
    TIDWICK_PALETTE_GETTER(regeneratesBackground)
    TIDWICK_PALETTE_GETTER(regeneratesForeground)
    TIDWICK_PALETTE_GETTER(reviewBackground)
    TIDWICK_PALETTE_GETTER(reviewForeground)
    TIDWICK_PALETTE_GETTER(progressTrack)
    TIDWICK_PALETTE_GETTER(panelBackground)
    TIDWICK_PALETTE_GETTER(chartAccent)
    TIDWICK_PALETTE_GETTER(chartPeach)
    TIDWICK_PALETTE_GETTER(chartSlate)
    TIDWICK_PALETTE_GETTER(chartGreen)
    TIDWICK_PALETTE_GETTER(chartGrey)
    TIDWICK_PALETTE_GETTER(chartSilver)
#undef TIDWICK_PALETTE_GETTER

signals:
    // Emitted when the appearance switches between light and dark. Every property's NOTIFY points
    // here.
    void changed();

private:
    // This is private, so QML reaches colours only through the named properties and chartColor.
    QColor resolve(const QString &name) const;
};

} // namespace tidwick

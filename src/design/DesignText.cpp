/*
 * Measures one line of text as Qt Quick lays it out, and fits labels to a width, first by
 * shrinking and then by cutting with an ellipsis. DesignText passes both the fitting and the
 * safety labels to QML.
 */
#include "design/DesignText.h"

#include "model/Enums.h"

#include <QTextLayout>
#include <cmath>

namespace tidwick {

qreal textWidth(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal width = 0;
    if (line.isValid()) {
        // Making the line as wide as the whole string keeps it on one line.
        line.setNumColumns(int(text.size()));
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    // The width is rounded up to whole points, so 41.2 becomes 42.
    return std::ceil(width);
}

FittedLabel fitLabel(const QString &text, const QFont &font, qreal room, qreal minimumScale)
{
    const auto scaleFor = [&](const QString &shown) {
        const qreal width = textWidth(shown, font);
        // A room of 80 with a width of 100 gives a scale of 0.8.
        return width <= room ? 1.0 : room / width;
    };
    if (scaleFor(text) >= minimumScale)
        return {text, scaleFor(text)};
    // One character is dropped at a time from the end, so the first cut that fits keeps the most
    // text.
    for (qsizetype kept = text.size() - 1; kept > 0; --kept) {
        // Cuts that would split a surrogate pair are skipped.
        if (text.at(kept - 1).isHighSurrogate())
            continue;
        const QString cut = text.left(kept) + QChar(0x2026);
        if (scaleFor(cut) >= minimumScale)
            return {cut, scaleFor(cut)};
    }
    // When even one character plus the ellipsis is too wide, the result is empty text at scale 1.
    return {QString(), 1};
}

QString DesignText::safetyLabel(int safety) const
{
    switch (safety) {
    case int(Safety::safe):
    case int(Safety::regenerates):
    case int(Safety::review):
        return tidwick::safetyLabel(Safety(safety));
    default:
        return {};
    }
}

QVariantMap DesignText::fittedLabel(const QString &text, const QFont &font, qreal room, qreal minimumScale) const
{
    const FittedLabel fitted = fitLabel(text, font, room, minimumScale);
    return {{QStringLiteral("text"), fitted.text}, {QStringLiteral("scale"), fitted.scale}};
}

} // namespace tidwick

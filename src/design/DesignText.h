#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tidwick {

// A short label made to fit a width: the text as shown and the scale it is
// drawn at.
struct FittedLabel {
    QString text;
    qreal scale = 1;
};

// The width a Text item takes for one line of `text` in `font`, in whole
// points: laid out with the font's design metrics, as Qt Quick lays text out.
qreal textWidth(const QString &text, const QFont &font);

// `text` in `font` within `room` points: whole and full size where it fits,
// else shrunk, but to no less than `minimumScale` of its size; still too
// wide, it keeps as many of its first letters as fit with "…".
FittedLabel fitLabel(const QString &text, const QFont &font, qreal room, qreal minimumScale);

// Texts the components show that the model defines (the QML singleton `Design`).
class DesignText : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The safety badge's label for a `Safety` value; empty for anything else.
    Q_INVOKABLE QString safetyLabel(int safety) const;
    // fitLabel for QML: { text, scale }.
    Q_INVOKABLE QVariantMap fittedLabel(const QString &text, const QFont &font, qreal room, qreal minimumScale) const;
};

} // namespace tidwick

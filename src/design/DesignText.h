#pragma once

#include <QFont>
#include <QObject>
#include <QString>

namespace tidwick {

// The width a Text item takes for one line of `text` in `font`, in whole
// points: laid out with the font's design metrics, as Qt Quick lays text out.
qreal textWidth(const QString &text, const QFont &font);

// Texts the components show that the model defines (the QML singleton `Design`).
class DesignText : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The safety badge's label for a `Safety` value; empty for anything else.
    Q_INVOKABLE QString safetyLabel(int safety) const;
};

} // namespace tidwick

#pragma once

#include <QObject>
#include <QString>

namespace tidwick {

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

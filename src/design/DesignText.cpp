#include "design/DesignText.h"

#include "model/Enums.h"

namespace tidwick {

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

} // namespace tidwick

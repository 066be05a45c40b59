#pragma once

// The model's enumerations under one QML name, so that QML and its tools
// know the enum-typed properties of AppState (`Model.access` reads as
// OnboardingStep::access wherever the value names one enumerator only).

#include "model/Enums.h"

#include <QtQml/qqmlregistration.h>

namespace tidwick::qml::ModelEnumsForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(tidwick)
QML_NAMED_ELEMENT(Model)
} // namespace tidwick::qml::ModelEnumsForeign

#pragma once

// The first-run steps' C++ rules under their QML names.

#include "state/OnboardingGuide.h"

#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tidwick::qml {

struct OnboardingGuideForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::OnboardingGuide)
    QML_NAMED_ELEMENT(Onboarding)
    QML_SINGLETON
public:
    // Stateless: each engine gets its own, answering for this platform.
    static tidwick::OnboardingGuide *create(QQmlEngine *, QJSEngine *) { return new tidwick::OnboardingGuide; }
};

struct AccessStepFaceForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::AccessStepFace)
    QML_ANONYMOUS
};

struct NotificationsStepFaceForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::NotificationsStepFace)
    QML_ANONYMOUS
};

} // namespace tidwick::qml

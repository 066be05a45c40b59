#pragma once

// The design system's C++ types under their QML names. The types live in
// src/design, which knows nothing of this module.

#include "design/Appearance.h"
#include "design/ArtworkItems.h"
#include "design/BlurredShadow.h"
#include "design/ColorScheme.h"
#include "design/DesignText.h"
#include "design/FlowLayout.h"
#include "design/FocusKeeper.h"
#include "design/Hatching.h"
#include "design/KeyboardUse.h"
#include "design/Palette.h"
#include "design/Spring.h"
#include "design/StorageChart.h"
#include "design/StorageRowModel.h"
#include "design/SunburstChart.h"
#include "design/TableColumns.h"
#include "design/Symbol.h"
#include "design/Typography.h"

#include <QJSEngine>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tidwick::qml {

struct AppearanceForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Appearance)
    QML_NAMED_ELEMENT(Appearance)
    QML_SINGLETON
public:
    // One appearance for the whole process, shared with the painted items.
    static tidwick::Appearance *create(QQmlEngine *, QJSEngine *)
    {
        auto *appearance = tidwick::Appearance::instance();
        QJSEngine::setObjectOwnership(appearance, QJSEngine::CppOwnership);
        return appearance;
    }
};

struct ColorSchemeForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::ColorScheme)
    QML_NAMED_ELEMENT(Color)
    QML_SINGLETON
};

struct PaletteForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Palette)
    QML_NAMED_ELEMENT(PaletteTable)
    QML_SINGLETON
};

struct TypographyForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Typography)
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON
};

struct MotionForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Motion)
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON
};

// Where the keyboard is and where it goes: whether it is in use (the focus
// ring's rule), and the lists and pages that keep it when a control goes.
struct KeyboardUseForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::KeyboardUse)
    QML_NAMED_ELEMENT(KeyboardUse)
    QML_SINGLETON
public:
    static tidwick::KeyboardUse *create(QQmlEngine *, QJSEngine *)
    {
        auto *use = tidwick::KeyboardUse::instance();
        QJSEngine::setObjectOwnership(use, QJSEngine::CppOwnership);
        return use;
    }
};

struct FocusKeeperForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::FocusKeeper)
    QML_NAMED_ELEMENT(FocusKeeper)
    QML_UNCREATABLE("FocusKeeper is only attached.")
    QML_ATTACHED(tidwick::FocusKeeper)
};

struct DesignTextForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::DesignText)
    QML_NAMED_ELEMENT(Design)
    QML_SINGLETON
};

// The painted items' bases, so that tools know the artwork types are items.
struct SquareArtworkForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::SquareArtwork)
    QML_ANONYMOUS
};

struct IllustrationForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Illustration)
    QML_ANONYMOUS
};

struct SweepGlyphForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::SweepGlyph)
    QML_NAMED_ELEMENT(SweepGlyph)
};

struct AppLogoForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::AppLogo)
    QML_NAMED_ELEMENT(AppLogo)
};

struct IdleIllustrationForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::IdleIllustration)
    QML_NAMED_ELEMENT(IdleIllustration)
};

struct SpotlessIllustrationForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::SpotlessIllustration)
    QML_NAMED_ELEMENT(SpotlessIllustration)
};

struct MenuBarIconForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::MenuBarIcon)
    QML_NAMED_ELEMENT(MenuBarIcon)
};

struct CornerCapForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::CornerCap)
    QML_NAMED_ELEMENT(CornerCap)
};

struct BlurredShadowForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::BlurredShadow)
    QML_NAMED_ELEMENT(BlurredShadow)
};

struct HatchingForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Hatching)
    QML_NAMED_ELEMENT(Hatching)
};

struct FlowLayoutForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::FlowLayout)
    QML_NAMED_ELEMENT(FlowLayout)
};

struct TableColumnsForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::TableColumns)
    QML_NAMED_ELEMENT(TableColumns)
};

struct SymbolForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Symbol)
    QML_NAMED_ELEMENT(Symbol)
};

// The storage map's rules and its painted sunburst.
struct StorageChartForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::StorageChart)
    QML_NAMED_ELEMENT(StorageChart)
    QML_SINGLETON
};

struct StorageRowModelForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::StorageRowModel)
    QML_NAMED_ELEMENT(StorageRowModel)
};

struct SunburstChartForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::SunburstChart)
    QML_NAMED_ELEMENT(SunburstChart)
};

} // namespace tidwick::qml

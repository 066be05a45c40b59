#pragma once

// The shell's C++ objects under their QML names. Each is a singleton that
// main creates once and sets in QmlInstance before the first window loads;
// the factories only hand that object out.

#include "app/AppIconProvider.h"
#include "app/AppInfo.h"
#include "app/Formatting.h"
#include "app/MenuBarKeys.h"
#include "app/MenuBarPanelModel.h"
#include "app/QmlInstances.h"
#include "app/StartupTask.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"
#include "state/AppListModel.h"
#include "state/AppState.h"

#include <QJSEngine>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace tidwick::qml {

template <class T>
T *processInstance(T *instance, const char *name)
{
    if (!instance)
        qWarning("%s is used before main has set it.", name);
    else
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

struct UpdaterForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Updater)
    QML_NAMED_ELEMENT(Updater)
    QML_SINGLETON
public:
    static tidwick::Updater *create(QQmlEngine *, QJSEngine *)
    {
        return processInstance(QmlInstance<tidwick::Updater>::get(), "Updater");
    }
};

struct AppStateForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON
public:
    static tidwick::AppState *create(QQmlEngine *, QJSEngine *)
    {
        return processInstance(QmlInstance<tidwick::AppState>::get(), "AppState");
    }
};

// The sweep review's rows, which AppState hands out.
struct SweepReviewModelForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::SweepReviewModel)
    QML_NAMED_ELEMENT(SweepReviewModel)
    QML_UNCREATABLE("AppState.sweepRows is the one list of the sweep review.")
};

struct WindowOpenerForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::WindowOpener)
    QML_NAMED_ELEMENT(WindowOpener)
    QML_SINGLETON
public:
    static tidwick::WindowOpener *create(QQmlEngine *, QJSEngine *)
    {
        return processInstance(QmlInstance<tidwick::WindowOpener>::get(), "WindowOpener");
    }
};

struct AppInfoForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::AppInfo)
    QML_NAMED_ELEMENT(AppInfo)
    QML_SINGLETON
public:
    static tidwick::AppInfo *create(QQmlEngine *, QJSEngine *)
    {
        return processInstance(tidwick::AppInfo::instance(), "AppInfo");
    }
};

struct FormattingForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::Formatting)
    QML_NAMED_ELEMENT(Format)
    QML_SINGLETON
};

struct StartupTaskForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::StartupTask)
    QML_NAMED_ELEMENT(StartupTask)
};

struct MenuBarKeysForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::MenuBarKeys)
    QML_NAMED_ELEMENT(MenuBarKeys)
};

struct MenuBarPanelModelForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::MenuBarPanelModel)
    QML_NAMED_ELEMENT(MenuBarPanelModel)
};

// The uninstaller's grid model, AppState.appList, known to QML by its type.
struct AppListModelForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::AppListModel)
    QML_ANONYMOUS
};

// The uninstaller's application icons: `AppIcons.source(path)`.
struct AppIconsForeign {
    Q_GADGET
    QML_FOREIGN(tidwick::AppIcons)
    QML_NAMED_ELEMENT(AppIcons)
    QML_SINGLETON
};

} // namespace tidwick::qml

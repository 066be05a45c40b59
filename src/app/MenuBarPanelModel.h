#pragma once

#include "app/WindowOpener.h"
#include "model/Enums.h"
#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace tidwick {

// What the menu-bar panel shows and does, over the one AppState: the status
// card's texts and button, the disk line, and the rows that bring up the
// main window. The panel view binds to these and holds nothing itself.
class MenuBarPanelModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(tidwick::AppState *state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(tidwick::WindowOpener *windows READ windows WRITE setWindows NOTIFY changed)

    Q_PROPERTY(QString lastSweptText READ lastSweptText NOTIFY changed)
    Q_PROPERTY(QString volumeName READ volumeName NOTIFY changed)
    Q_PROPERTY(QString diskText READ diskText NOTIFY changed)
    Q_PROPERTY(double usedShare READ usedShare NOTIFY changed)

    Q_PROPERTY(bool ready READ isReady NOTIFY changed)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    Q_PROPERTY(QString sweepingDetail READ sweepingDetail NOTIFY changed)
    Q_PROPERTY(QString doneTitle READ doneTitle NOTIFY changed)
    Q_PROPERTY(QString doneDetail READ doneDetail NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)

public:
    explicit MenuBarPanelModel(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    WindowOpener *windows() const { return m_windows; }
    void setWindows(WindowOpener *windows);

    QString lastSweptText() const;
    QString volumeName() const;
    QString diskText() const;
    double usedShare() const;

    // Something safe to sweep is known: a scan has finished and found more
    // than nothing outside the review-first findings.
    bool isReady() const;
    bool isScanning() const;
    QString title() const;
    QString detail() const;
    QString buttonTitle() const;
    bool buttonEnabled() const;
    QString sweepingDetail() const;
    QString doneTitle() const;
    QString doneDetail() const;
    bool canUndo() const;

    // The card's button: the quick sweep when ready (as the card was drawn),
    // otherwise a scan that leaves the main window's page alone.
    Q_INVOKABLE void sweepOrScan(bool ready);
    Q_INVOKABLE void undo();
    // Brings up the main window, opening it when closed, and puts the panel
    // away. With an item, after the onboarding, shows that page first.
    Q_INVOKABLE void openMainWindow();
    Q_INVOKABLE void openMainWindowAt(tidwick::SidebarItem item);

signals:
    void changed();

private:
    void follow(AppState *state);

    QPointer<AppState> m_state;
    QPointer<WindowOpener> m_windows;
};

} // namespace tidwick

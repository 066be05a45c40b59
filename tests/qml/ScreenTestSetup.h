#pragma once

#include "ScreenFixture.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QQmlEngine;

namespace tidwick::testing {

// What every screen's Qt Quick Test main does: the Tidwick module from the
// resources, one AppState over a fixture home for the whole run (`fixture`
// in QML), and the screen's own fixture beside it under its name. Each test
// file gets an engine of its own; the state outlives them and each test
// starts it afresh.
class ScreenTestSetup : public QObject
{
    Q_OBJECT
public:
    using MakeFixture = std::function<std::unique_ptr<ScreenFixture>()>;
    using MakeScreen = std::function<std::unique_ptr<QObject>(ScreenFixture &)>;

    explicit ScreenTestSetup(QString screenName = {}, MakeScreen makeScreen = {}, MakeFixture makeFixture = {});
    ~ScreenTestSetup() override;

public slots:
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

protected:
    // For what a screen needs beyond the fixtures.
    virtual void prepareEngine(QQmlEngine &) {}
    virtual void started() {}
    virtual void finishing() {}

    ScreenFixture &screens() { return *m_fixture; }
    QObject *screen() { return m_screen.get(); }

private:
    QString m_screenName;
    MakeScreen m_makeScreen;
    MakeFixture m_makeFixture;
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<QObject> m_screen;
};

} // namespace tidwick::testing

/*
 * Drives `WindowOpener` against a real QML engine: each identifier maps to at most one open
 * window, closing a window destroys it, and fixed window sizes and the about box's
 * acknowledgements sheet behave as required. The last test checks that the update dialog opens and
 * closes together with the updater's shown outcome. `initTestCase` registers the updater, app
 * state and opener as QML instances before any test opens a window, and every test closes what it
 * opened so later tests start without open windows.
 */
#include "app/QmlInstances.h"
#include "platform/SettingsStore.h"
#include "app/Shell.h"
#include "statesupport/StateFixture.h"
#include "app/Updater.h"
#include "app/WindowOpener.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the statically built QML plugin so its module can be imported by the engine.
Q_IMPORT_QML_PLUGIN(TidwickPlugin)

using namespace tidwick;

class TestWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Settings go to a temporary folder, so the tests never touch a real settings file.
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.plist")));
        m_updater = std::make_unique<Updater>(*m_store, UpdaterConfig(), std::make_shared<SystemClock>(),
                                              UrlOpener());
        QmlInstance<Updater>::set(m_updater.get());
        QmlInstance<AppState>::set(&m_state.state());
        // This is the resource prefix under which compiled QML modules are found.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_windows = std::make_unique<WindowOpener>(m_engine);
        QmlInstance<WindowOpener>::set(m_windows.get());
    }

    void cleanupTestCase()
    {
        // The opener goes first, while the instances its windows may use are still set.
        m_windows.reset();
        QmlInstance<WindowOpener>::set(nullptr);
        QmlInstance<AppState>::set(nullptr);
    }

    void openingAgainRaisesTheOneWindow_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("title");
        QTest::newRow("main") << "main" << "Tidwick";
        QTest::newRow("about") << "about" << "About Tidwick";
    }

    void openingAgainRaisesTheOneWindow()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, title);
        QSignalSpy opened(m_windows.get(), &WindowOpener::windowOpened);
        QQuickWindow *first = m_windows->open(identifier);
        QVERIFY(first);
        QCOMPARE(first->title(), title);
        QVERIFY(first->isVisible());
        // Opening an open identifier returns the same window and emits `windowOpened` no second
        // time.
        QCOMPARE(m_windows->open(identifier), first);
        QCOMPARE(opened.count(), 1);

        // A closed window is gone; opening it again builds a new one.
        QSignalSpy closed(m_windows.get(), &WindowOpener::windowClosed);
        QPointer<QQuickWindow> old(first);
        m_windows->closeWindow(identifier);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(m_windows->window(identifier), nullptr);
        // The old window may be deleted only after `closeWindow` returns, so the test waits for
        // the guard to become null.
        QTRY_VERIFY(!old);
        QQuickWindow *second = m_windows->open(identifier);
        QVERIFY(second);
        QCOMPARE(opened.count(), 2);
        m_windows->closeWindow(identifier);
    }

    void theMainWindowsSizes()
    {
        QQuickWindow *window = m_windows->open(QStringLiteral("main"));
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(1100, 720));
        // The menu bar sits above the root view, which never gets smaller
        // than 980 x 640.
        auto *root = qobject_cast<QQuickItem *>(window->property("contentItem").value<QObject *>());
        QVERIFY(root);
        QCOMPARE(window->minimumWidth(), 980);
        // The window's height minus the root's height is the menu bar; subtracting it from the
        // minimum height gives the root's minimum, e.g. 670 − (720 − 690) = 640.
        QCOMPARE(window->minimumHeight() - (window->height() - root->height()), 640);
        m_windows->closeWindow(QStringLiteral("main"));
    }

    void theAboutWindowTakesItsContentsSize()
    {
        QQuickWindow *window = m_windows->open(QStringLiteral("about"));
        QVERIFY(window);
        QCOMPARE(window->width(), 340);
        // The height follows the contents, so only a lower bound is checked; equal minimum and
        // maximum sizes keep the window from being resized.
        QVERIFY(window->height() > 112 + 28 + 22);
        QCOMPARE(window->minimumSize(), window->size());
        QCOMPARE(window->maximumSize(), window->size());
        m_windows->closeWindow(QStringLiteral("about"));
    }

    void anUnknownIdentifierOpensNothing()
    {
        // The test fails if this exact warning is not emitted, and the warning is kept out of the
        // output.
        QTest::ignoreMessage(QtWarningMsg, "No window is called \"settings\".");
        QCOMPARE(m_windows->open(QStringLiteral("settings")), nullptr);
    }

    void returnClosesTheAcknowledgementsSheet()
    {
        QQuickWindow *about = m_windows->open(QStringLiteral("about"));
        QVERIFY(about);
        QVariant result;
        // The about window's QML method is called by name and returns the sheet window wrapped in
        // a `QVariant`.
        QVERIFY(QMetaObject::invokeMethod(about, "showAcknowledgements", Q_RETURN_ARG(QVariant, result)));
        QPointer<QQuickWindow> sheet(qobject_cast<QQuickWindow *>(result.value<QObject *>()));
        QVERIFY(sheet);
        QCOMPARE(sheet->size(), QSize(520, 420));
        QCOMPARE(sheet->transientParent(), about);
        QCOMPARE(sheet->modality(), Qt::WindowModal);
        // The key click only reaches the sheet once it is the active window.
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QTest::keyClick(sheet, Qt::Key_Return);
        // Either deleting or hiding the sheet passes.
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QVERIFY(about->isVisible());
        m_windows->closeWindow(QStringLiteral("about"));
    }

    void theUpdateDialogFollowsTheUpdater()
    {
        // Until an outcome is presented, the connection opens no dialog.
        showUpdateOutcomes(*m_updater, *m_windows);
        QVERIFY(!m_windows->window(QStringLiteral("update")));
        // A failed check with no offer is an outcome, and it opens the dialog at once.
        m_updater->present(FeedResult{std::nullopt, FeedFailure::timedOut});
        QQuickWindow *dialog = m_windows->window(QStringLiteral("update"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Dismissing the outcome closes the dialog; closing the dialog dismisses it.
        m_updater->dismissOutcome();
        QTRY_VERIFY(!m_windows->window(QStringLiteral("update")));
        m_updater->present(FeedResult{std::nullopt, FeedFailure::timedOut});
        QVERIFY(m_windows->window(QStringLiteral("update")));
        m_windows->closeWindow(QStringLiteral("update"));
        // The link runs both ways: closing the window clears the updater's outcome.
        QVERIFY(!m_updater->showsOutcome());
    }

private:
    QTemporaryDir m_dir;
    testing::StateFixture m_state;
    // Members are destroyed in reverse order, so the store outlives the updater that holds it, and
    // the engine outlives the opener built on it.
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Updater> m_updater;
    QQmlEngine m_engine;
    std::unique_ptr<WindowOpener> m_windows;
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"

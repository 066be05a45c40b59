// What a start without a usable display says before Qt is asked for a
// window system, and what it says when Qt could not start one.

#include "app/DisplayCheck.h"

#include <QTest>

using namespace tidwick;

namespace {

using Variables = QMap<QString, QString>;

QStringList &recorded()
{
    // A function-local list, so that record, a plain function installable as a Qt message handler,
    // has somewhere to put each message.
    static QStringList messages;
    return messages;
}

// Type and context are dropped; only the text and its order are checked.
void record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    recorded().append(message);
}

QProcessEnvironment environmentOf(const Variables &variables)
{
    // Starts from an empty environment, so each row sees only the variables it lists, never those
    // of the shell running the tests.
    QProcessEnvironment environment;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

QStringList commandLine(const QStringList &options)
{
    // Puts a program name first, as a real command line has, so the options begin after it.
    return QStringList{QStringLiteral("tidwick")} + options;
}

// The sentences are compared whole, so any change of wording fails the rows that expect them.
const QString neither = QStringLiteral("Tidwick needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.");
const QString noX11 = QStringLiteral("Tidwick needs a graphical display: DISPLAY is not set, and X11 (xcb) was asked for.");

} // namespace

class TestDisplayCheck : public QObject
{
    Q_OBJECT
private slots:
    void missingDisplay_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QString>("sentence");  // empty: a window may open
        const Variables none;
        QTest::newRow("nothing names a display") << QStringList() << none << neither;
        // An empty DISPLAY counts as no display at all.
        QTest::newRow("an empty DISPLAY names none") << QStringList() << Variables{{"DISPLAY", ""}} << neither;
        QTest::newRow("X11") << QStringList() << Variables{{"DISPLAY", ":0"}} << QString();
        QTest::newRow("Wayland") << QStringList() << Variables{{"WAYLAND_DISPLAY", "wayland-0"}} << QString();
        // Once xcb is asked for, WAYLAND_DISPLAY does not help: only DISPLAY could serve it.
        QTest::newRow("X11 asked for, none named")
            << QStringList() << Variables{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}} << noX11;
        // The platform name is matched before its colon and options.
        QTest::newRow("X11 asked for with options") << QStringList() << Variables{{"QT_QPA_PLATFORM", "xcb:foo=1"}}
                                                    << noX11;
        // -display on the command line names the X11 display in place of the variable.
        QTest::newRow("X11 asked for, named by argument")
            << QStringList{"-display", ":1"} << Variables{{"QT_QPA_PLATFORM", "xcb"}} << QString();
        QTest::newRow("-platform wins over the variable")
            << QStringList{"-platform", "xcb"} << Variables{{"QT_QPA_PLATFORM", "offscreen"}} << noX11;
        QTest::newRow("--platform too") << QStringList{"--platform", "offscreen"} << none << QString();
        QTest::newRow("a window system without a display") << QStringList() << Variables{{"QT_QPA_PLATFORM", "offscreen"}}
                                                           << QString();
        // In a list of platforms, xcb is not the only choice, so its missing display is not
        // reported.
        QTest::newRow("a fallback without a display")
            << QStringList() << Variables{{"QT_QPA_PLATFORM", "xcb;offscreen"}} << QString();
        // Wayland finds its usual socket without the variable.
        QTest::newRow("Wayland asked for") << QStringList() << Variables{{"QT_QPA_PLATFORM", "wayland"}} << QString();
    }

    void missingDisplay()
    {
        QFETCH(QStringList, options);
        QFETCH(Variables, variables);
        QFETCH(QString, sentence);
        QCOMPARE(tidwick::missingDisplay(commandLine(options), environmentOf(variables)).value_or(QString()), sentence);
    }

    void unreachableDisplay_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Variables>("variables");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("an X11 display") << QStringList() << Variables{{"DISPLAY", ":9"}}
                                        << "Tidwick needs a graphical display: the display “:9” does not answer.";
        // The display named by -display is reported rather than DISPLAY.
        QTest::newRow("named by argument") << QStringList{"-display", "host:2"} << Variables{{"DISPLAY", ":9"}}
                                           << "Tidwick needs a graphical display: the display “host:2” does not answer.";
        // A semicolon list is named entry by entry, in its order.
        QTest::newRow("another window system")
            << QStringList() << Variables{{"DISPLAY", ":9"}, {"QT_QPA_PLATFORM", "wayland;eglfs"}}
            << "Tidwick needs a graphical display: the window system “wayland”, “eglfs” could not start.";
        // With no platform asked for, the sentence names none.
        QTest::newRow("the desktop's choice") << QStringList() << Variables{{"WAYLAND_DISPLAY", "wayland-0"}}
                                              << "Tidwick needs a graphical display: the desktop’s window system could not start.";
    }

    void unreachableDisplay()
    {
        QFETCH(QStringList, options);
        QFETCH(Variables, variables);
        QFETCH(QString, sentence);
        QCOMPARE(tidwick::unreachableDisplay(commandLine(options), environmentOf(variables)), sentence);
    }

    // What is left for our own parser once Qt's options are out: an
    // option Qt takes is never named as unknown, and ours are all kept.
    void qtsOptionsAreLeftToQt_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("none") << QStringList{"--bogus"} << QStringList{"--bogus"};
        // Either spelling is removed together with its value.
        QTest::newRow("the window system's, either spelling")
            << QStringList{"-platform", "xcb", "--version", "--display", ":1"} << QStringList{"--version"};
        // -style is taken with its value given apart, and -style=fusion is taken whole.
        QTest::newRow("a style, with its value apart or joined")
            << QStringList{"-style", "fusion", "--scene", "about", "-style=fusion"} << QStringList{"--scene", "about"};
        QTest::newRow("flags") << QStringList{"-reverse", "--bogus", "-widgetcount", "-testability"} << QStringList{"--bogus"};
        QTest::newRow("X11's names for a title and an icon")
            << QStringList{"-title", "T", "-icon", "i.png", "--list-scenes"} << QStringList{"--list-scenes"};
        QTest::newRow("a debugger's port") << QStringList{"-qmljsdebugger=port:1234"} << QStringList{};
        QTest::newRow("a session and a title")
            << QStringList{"-session", "s1", "-qwindowtitle", "T", "--list-scenes"} << QStringList{"--list-scenes"};
        // Everything after -- stays, even a name Qt would take.
        QTest::newRow("after --") << QStringList{"--", "-platform", "xcb"} << QStringList{"--", "-platform", "xcb"};
        // An option that needs a value but has none stays.
        QTest::newRow("without a value") << QStringList{"-platform"} << QStringList{"-platform"};
        // Only exact names match, so -styles and -reversed stay.
        QTest::newRow("like one of Qt's, but not") << QStringList{"-styles", "-reversed"} << QStringList{"-styles", "-reversed"};
    }

    void qtsOptionsAreLeftToQt()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, kept);
        // Both sides go through commandLine, so the program name must stay at the front.
        QCOMPARE(withoutQtOptions(commandLine(options)), commandLine(kept));
    }

    // What Qt says while a start goes well is held back until it is over,
    // then said after all, in order.
    void aGoodStartSaysWhatWasHeldBack()
    {
        // Clears what earlier slots recorded and saves the handler in place, so it can be put back
        // below.
        recorded().clear();
        const QtMessageHandler before = qInstallMessageHandler(record);
        {
            // While start lives, messages are held back. Its own sentence is never recorded,
            // because this start ends without failing.
            const WindowSystemStart start(QStringLiteral("never said"));
            qWarning("first");
            qInfo("second");
            QVERIFY(recorded().isEmpty());
        }
        // Said after the scope ends, this message comes after the held ones, which shows they were
        // released in order.
        qWarning("after");
        qInstallMessageHandler(before);
        QCOMPARE(recorded(), (QStringList{"first", "second", "after"}));
    }
};

QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_displaycheck.moc"

/*
 * Tests that when the desktop can open or show nothing the user asked for, AppState sets one
 * problem sentence naming where the thing lies, and drops it on the next action. Each test builds
 * a StateFixture, replaces its openers (opensURL, fileManagerShows, showTrashInFileManager) with
 * fakes that record the URLs and paths tried, then calls an AppState action. The answers arrive
 * later, so results are awaited either with QTRY_ macros or with finishWork followed by
 * sendPostedEvents. In each test the fakes are set before fixture.state() is first read.
 */
#include "platform/FreedesktopTrash.h"
#include "statesupport/StateFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

using namespace tidwick;
using tidwick::testing::StateFixture;

namespace {

using Urls = QList<QUrl>;

// Turns an absolute path into the file URL form, so the expected lists compare equal to what
// openedURLs recorded.
QUrl local(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

// Where nothing on the desktop can open or show what the user asked for,
// the window says so and where the thing is; the sentence lasts until the
// next action.
class TestOpening : public QObject
{
    Q_OBJECT
private slots:
    // Three desktops: one whose opener takes only the trash: URL, one that takes only local
    // folders, and one that takes neither. Only the last should produce a sentence.
    void openTrashSaysWhereTheTrashIsWhenNothingOpensIt_data()
    {
        QTest::addColumn<QString>("opens");  // what the desktop's opener takes: "trash", "folder" or ""
        // told: whether AppState should end up holding a problem sentence.
        QTest::addColumn<bool>("told");
        QTest::newRow("the Trash view") << QStringLiteral("trash") << false;
        QTest::newRow("the folder") << QStringLiteral("folder") << false;
        QTest::newRow("nothing") << QString() << true;
    }

    void openTrashSaysWhereTheTrashIsWhenNothingOpensIt()
    {
        QFETCH(QString, opens);
        QFETCH(bool, told);
        StateFixture fixture;
        // A freedesktop Trash under the fixture home, so the folder fallback is
        // ~/.local/share/Trash/files.
        fixture.removalService = std::make_shared<FreedesktopTrash>(fixture.home.homePath(".local/share"));
        // The file manager always refuses to show the Trash, so each row depends on opensURL
        // alone.
        fixture.showTrashInFileManager = [](std::function<void(bool)> answered) { answered(false); };
        fixture.trashHandlerRegistered = [] { return true; };
        fixture.opensURL = [opens](const QUrl &url) {
            // Accepts a URL only when its kind matches the row: local file URLs count as "folder",
            // anything else as "trash". With opens empty, nothing matches and both tries fail.
            return opens == (url.isLocalFile() ? QLatin1String("folder") : QLatin1String("trash"));
        };
        AppState &state = fixture.state();
        QSignalSpy said(&state, &AppState::openProblemChanged);
        state.openTrash();
        const QUrl folder = local(fixture.home.homePath(".local/share/Trash/files"));
        const Urls tried = opens == QLatin1String("trash") ? Urls{QUrl(QStringLiteral("trash:///"))}
                                                             : Urls{QUrl(QStringLiteral("trash:///")), folder};
        QTRY_COMPARE(fixture.openedURLs.all(), tried);
        if (told) {
            QTRY_COMPARE(state.openProblemText(),
                         QStringLiteral("Nothing could open the Trash. It is the folder ~/.local/share/Trash/files."));
        } else {
            // No sentence is expected, so waiting for the text would prove nothing. Instead the
            // work is drained and posted signals are delivered, after which openProblemChanged
            // must not have fired at all.
            QVERIFY(state.finishWork(fixture.workBound));
            QCoreApplication::sendPostedEvents();
            QCOMPARE(said.count(), 0);
        }
    }

    // "Show in Finder": the file manager, else the folder that holds the
    // item; where neither shows, the sentence names the folder, and rows
    // find it by their path.
    void revealSaysWhereTheItemIsWhenNothingShowsIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fileManagerShows");
        QTest::addColumn<bool>("folderOpens");
        QTest::addColumn<QString>("sentence");  // "" when nothing is said
        const QString setup = QStringLiteral("Downloads/setup.dmg");
        QTest::newRow("the file manager") << setup << true << false << QString();
        QTest::newRow("the folder") << setup << false << true << QString();
        // When neither shows the item, the sentence names the holding folder relative to home,
        // written with ~.
        QTest::newRow("neither") << setup << false << false
                                 << QStringLiteral("Nothing could show setup.dmg. It is in the folder ~/Downloads.");
        // An item directly in the home reads "your home folder" instead of a ~ path; the name
        // keeps its spaces, # and accented letter as they are.
        QTest::newRow("in the home folder") << QStringLiteral("Big #1 Café.mov") << false << false
                                            << QStringLiteral("Nothing could show Big #1 Café.mov. It is in your home folder.");
        // A folder item is named by its last component, the same way a file is.
        QTest::newRow("a folder") << QStringLiteral("Library/Caches/com.example") << false << false
                                  << QStringLiteral("Nothing could show com.example. It is in the folder ~/Library/Caches.");
    }

    void revealSaysWhereTheItemIsWhenNothingShowsIt()
    {
        QFETCH(QString, path);
        QFETCH(bool, fileManagerShows);
        QFETCH(bool, folderOpens);
        QFETCH(QString, sentence);
        StateFixture fixture;
        // fileManagerShows decides the first try; only when it is false is the folder opener
        // asked.
        fixture.fileManagerShows = fileManagerShows;
        fixture.opensURL = [folderOpens](const QUrl &) { return folderOpens; };
        AppState &state = fixture.state();
        const QString item = fixture.home.homePath(path);
        state.revealInFinder(item);
        // The file manager is asked first in every row, with the item's own path.
        QCOMPARE(fixture.revealedPaths, QStringList{item});
        QVERIFY(state.finishWork(fixture.workBound));
        QCoreApplication::sendPostedEvents();
        // The parent folder's URL is opened only after the file manager fails; QFileInfo::path
        // gives that folder.
        QCOMPARE(fixture.openedURLs.all(), fileManagerShows ? Urls{} : Urls{local(QFileInfo(item).path())});
        QCOMPARE(state.openProblemText(), sentence);
        // The same sentence is kept keyed by the item's path, so a row can find its own problem;
        // no sentence means an empty map.
        const QVariantMap byPath = sentence.isEmpty() ? QVariantMap() : QVariantMap{{item, sentence}};
        QCOMPARE(state.openProblemsByPath(), byPath);
    }

    void openFileSaysWhereTheFileIsWhenNothingOpensIt()
    {
        StateFixture fixture;
        fixture.opensURL = [](const QUrl &) { return false; };
        AppState &state = fixture.state();
        const QString file = fixture.home.homePath(QStringLiteral("Downloads/ubuntu-24.04-desktop-amd64.iso"));
        state.openFile(file);
        QTRY_COMPARE(state.openProblemText(),
                     QStringLiteral("Nothing could open ubuntu-24.04-desktop-amd64.iso. It is in the folder ~/Downloads."));
        // Exactly one URL was tried, the file itself; opening a file has no folder fallback, and
        // the sentence alone says where it is.
        QCOMPARE(fixture.openedURLs.all(), Urls{local(file)});
    }

    // The sentence lasts until the next action: another request, the app
    // layer's notice of one, or leaving the page; an answer that comes after
    // the page was left is not told.
    void theSentenceGoesWithTheNextAction()
    {
        StateFixture fixture;
        // Each open attempt blocks inside opensURL until the test releases the semaphore, so the
        // test decides when the failing answer arrives.
        QSemaphore answer;
        fixture.opensURL = [&answer](const QUrl &) {
            answer.acquire();
            return false;
        };
        AppState &state = fixture.state();
        const QString file = fixture.home.homePath(QStringLiteral("Movies/Trip.mov"));
        // Releases one held answer and waits until a sentence appears; returns false if none
        // appears in qWaitFor's time.
        const auto told = [&] {
            answer.release();
            return QTest::qWaitFor([&] { return !state.openProblemText().isEmpty(); });
        };

        state.openFile(file);
        QVERIFY(told());
        // First case: the sentence is cleared by an explicit request.
        state.clearOpenProblem();
        QCOMPARE(state.openProblemText(), QString());

        state.openFile(file);
        QVERIFY(told());
        state.revealInFinder(file);  // the file manager shows it
        QCOMPARE(state.openProblemText(), QString());

        state.openFile(file);
        QVERIFY(told());
        // Third case: moving to another page clears it.
        state.setSelection(SidebarItem::settings);
        QCOMPARE(state.openProblemText(), QString());

        // Fourth case: the page changes while the answer is still held. Released afterwards, the
        // late failure must leave no sentence.
        state.openFile(file);
        state.setSelection(SidebarItem::large);
        answer.release();
        QVERIFY(state.finishWork(fixture.workBound));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(state.openProblemText(), QString());
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestOpening)
#include "tst_opening.moc"

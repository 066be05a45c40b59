// Opening and showing things with the desktop ("Open Trash", "Show in
// Finder", "Open"), and the sentence the window shows where nothing could.
// Starting an opener says nothing about whether anything showed: every
// answer here is looked for off the main thread and comes back later.
#include "state/AppState.h"

#include "state/Background.h"
#include "state/OpenProblems.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace tidwick {

void AppState::openTrash()
{
    const quint64 round = beginOpening();
    if (!m_services.showTrashInFileManager) {
        openTrashByURL(round);
        return;
    }
    m_services.showTrashInFileManager([guard = QPointer<AppState>(this), round](bool shown) {
        if (guard && !shown)
            guard->openTrashByURL(round);
    });
}

// An URL handler that merely starts shows nothing, so trash:/// goes out
// only where an application claims it (or nothing can tell); otherwise, or
// when that fails, the Trash's own folder, made first if it is missing.
void AppState::openTrashByURL(quint64 round)
{
    runInBackground(toolPool(), this,
                    [open = m_services.openWithDesktop, registered = m_services.trashHandlerRegistered,
                     removal = m_services.removal] {
        const auto opens = [&open](const QUrl &url) { return open && open(url); };
        if ((!registered || registered()) && opens(QUrl(QStringLiteral("trash:///"))))
            return std::pair{true, QString()};
        const QString folder = removal ? removal->trashFilesFolder() : QString();
        return std::pair{!folder.isEmpty() && opens(QUrl::fromLocalFile(folder)), folder};
    },
                    [this, round](const std::pair<bool, QString> &answer) {
        if (!answer.first)
            showOpenProblem(round, answer.second, trashOpenProblem(answer.second, environment().home));
    });
}

// The file manager shows the item selected; where none answers, the folder
// that holds it opens instead.
void AppState::revealInFinder(const QString &path)
{
    if (path.isEmpty())
        return;
    const quint64 round = beginOpening();
    const auto shown = [guard = QPointer<AppState>(this), round, path](bool done) {
        if (!guard || done)
            return;
        guard->openInBackground(round, QUrl::fromLocalFile(QFileInfo(path).path()), path,
                                revealProblem(path, guard->environment().home));
    };
    if (m_services.showInFileManager)
        m_services.showInFileManager(path, shown);
    else
        shown(false);
}

void AppState::openFile(const QString &path)
{
    if (path.isEmpty())
        return;
    openInBackground(beginOpening(), QUrl::fromLocalFile(path), path, fileOpenProblem(path, environment().home));
}

void AppState::openInBackground(quint64 round, const QUrl &url, const QString &about, const QString &problem)
{
    runInBackground(toolPool(), this, [open = m_services.openWithDesktop, url] { return open && open(url); },
                    [this, round, about, problem](bool opened) {
        if (!opened)
            showOpenProblem(round, about, problem);
    });
}

quint64 AppState::beginOpening()
{
    clearOpenProblem();
    return ++m_openingRound;
}

void AppState::showOpenProblem(quint64 round, const QString &about, const QString &sentence)
{
    // A later request, or a page left since, has the say.
    if (round != m_openingRound)
        return;
    m_openProblem = OpenProblem{about, sentence};
    emit openProblemChanged();
}

void AppState::clearOpenProblem()
{
    if (!m_openProblem)
        return;
    m_openProblem.reset();
    emit openProblemChanged();
}

QString AppState::openProblemText() const
{
    return m_openProblem ? m_openProblem->sentence : QString();
}

QVariantMap AppState::openProblemsByPath() const
{
    if (!m_openProblem || m_openProblem->about.isEmpty())
        return {};
    return {{m_openProblem->about, m_openProblem->sentence}};
}

// The sentence belongs to the page it was asked on: leaving the page
// takes it, and an answer still to come, along.
void AppState::connectOpeningNotices()
{
    connect(this, &AppState::selectionChanged, this, [this] {
        ++m_openingRound;
        clearOpenProblem();
    });
    for (auto changed : {&AppState::fileResultChanged, &AppState::openProblemChanged})
        connect(this, changed, this, &AppState::fileResultNoteChanged);
    for (auto changed : {&AppState::sweepProblemChanged, &AppState::openProblemChanged})
        connect(this, changed, this, &AppState::devFooterNoteChanged);
}

} // namespace tidwick

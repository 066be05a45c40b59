#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace tidwick::testing {

class ScreenFixture;

// What the large-file screen's tests do to the state under the screen and
// to the disk, from QML (the context property `largeFiles`): real files in
// the fixture home, listed as the search would list them.
class LargeFilesFixture : public QObject
{
    Q_OBJECT
public:
    explicit LargeFilesFixture(ScreenFixture &screen);

    // Nothing listed, ticked, focused, previewed or reported; the last
    // search has just ended, so that showing the screen starts none; files
    // go to the Trash, and no removal fails.
    Q_INVOKABLE void reset();
    // Lists files made in the fixture home, in this order, as the state's
    // files and as the search's next answer. Each is { name (below the
    // home), bytes (the size listed), days (idle age), kind (a FileKind),
    // opened (days since last opened; absent: never), content ("image",
    // "text" or absent: a few bytes), reserve (true: the file takes `bytes` of
    // blocks, so removing it frees that much) }. Returns their paths.
    Q_INVOKABLE QStringList list(const QVariantList &files);
    // A search of the screen's next appearance (or "Search again") is held
    // until `finishSearch`, which answers the files listed last.
    Q_INVOKABLE void forgetLastSearch();
    Q_INVOKABLE void finishSearch();
    // Changes behind the state's back: the file is deleted, or its removal fails.
    Q_INVOKABLE void deleteFile(const QString &path);
    Q_INVOKABLE void failRemovalOf(const QString &path);
    Q_INVOKABLE bool exists(const QString &path) const;
    // Paths the removal moved to the Trash, in order.
    Q_INVOKABLE QStringList trashed() const;
    Q_INVOKABLE QString home() const;

private:
    QString writeContent(const QString &path, const QString &content);

    ScreenFixture &m_screen;
};

} // namespace tidwick::testing

#pragma once

#include <QString>
#include <QStringList>

namespace tidwick {

// Told after a removal whose moves to the Trash could not be recorded.
inline QString historyUnsavedSentence()
{
    return QStringLiteral("Tidwick couldn\u2019t save this sweep to its history: the files are in the Trash, but "
                          "they can\u2019t be put back from Tidwick until it can save.");
}

// Appends the unsaved-history sentence when `unsaved`.
inline QString withHistoryUnsaved(const QString &sentence, bool unsaved)
{
    if (!unsaved)
        return sentence;
    return sentence.isEmpty() ? historyUnsavedSentence() : sentence + QLatin1Char(' ') + historyUnsavedSentence();
}

// `sentence` followed by each of `warnings` it does not hold yet: what a
// removal must tell whatever else it says.
inline QString withWarnings(QString sentence, const QStringList &warnings)
{
    for (const QString &warning : warnings) {
        if (warning.isEmpty() || sentence.contains(warning))
            continue;
        sentence = sentence.isEmpty() ? warning : sentence + QLatin1Char(' ') + warning;
    }
    return sentence;
}

// What an uninstall reports: removed (name, decimal megabytes, whether the
// bundle itself went, whether it went to the Trash) or failed with a sentence.
struct UninstallResult {
    enum class Kind { removed, failed };
    Kind kind = Kind::failed;
    QString name;
    double mb = 0;
    bool wholeApp = false;
    QString message;
    bool usedTrash = true;
    bool historyUnsaved = false;  // what went to the Trash is not in the history
    QStringList warnings = {};    // what must be read whatever else is said

    static UninstallResult removed(QString name, double mb, bool wholeApp, bool usedTrash = true)
    {
        return {Kind::removed, std::move(name), mb, wholeApp, {}, usedTrash};
    }
    static UninstallResult failed(QString message)
    {
        return {Kind::failed, {}, 0, false, std::move(message), true};
    }

    bool operator==(const UninstallResult &other) const
    {
        if (kind != other.kind || historyUnsaved != other.historyUnsaved || warnings != other.warnings)
            return false;
        if (kind == Kind::failed)
            return message == other.message;
        return name == other.name && mb == other.mb && wholeApp == other.wholeApp
               && usedTrash == other.usedTrash;
    }
};

// What a removal of large files reports.
struct TrashResult {
    enum class Kind { removed, failed };
    Kind kind = Kind::failed;
    int count = 0;
    double mb = 0;
    QString message;
    bool usedTrash = true;  // how the files went: the sentence tells what happened
    bool historyUnsaved = false;  // what went to the Trash is not in the history
    QStringList warnings = {};    // what must be read whatever else is said

    static TrashResult removed(int count, double mb, bool usedTrash = true)
    {
        return {Kind::removed, count, mb, {}, usedTrash};
    }
    static TrashResult failed(QString message) { return {Kind::failed, 0, 0, std::move(message), true}; }

    bool operator==(const TrashResult &other) const
    {
        if (kind != other.kind || historyUnsaved != other.historyUnsaved || warnings != other.warnings)
            return false;
        if (kind == Kind::failed)
            return message == other.message;
        return count == other.count && mb == other.mb && usedTrash == other.usedTrash;
    }
};

} // namespace tidwick

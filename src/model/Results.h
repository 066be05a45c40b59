#pragma once

#include <QString>

namespace tidwick {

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
        if (kind != other.kind)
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

    static TrashResult removed(int count, double mb, bool usedTrash = true)
    {
        return {Kind::removed, count, mb, {}, usedTrash};
    }
    static TrashResult failed(QString message) { return {Kind::failed, 0, 0, std::move(message), true}; }

    bool operator==(const TrashResult &other) const
    {
        if (kind != other.kind)
            return false;
        if (kind == Kind::failed)
            return message == other.message;
        return count == other.count && mb == other.mb && usedTrash == other.usedTrash;
    }
};

} // namespace tidwick

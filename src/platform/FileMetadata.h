#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace tidwick {

// What the system knows about a file beyond its status: when it was last
// opened and when it arrived where it is.
class FileMetadata
{
public:
    virtual ~FileMetadata() = default;
    virtual std::optional<QDateTime> lastUsedDate(const QString &path) const = 0;
    virtual std::optional<QDateTime> dateAdded(const QString &path) const = 0;
};

// Linux keeps no record of opening: last used is always absent. The date
// added is the birth time of the path itself (links not followed) when the
// file system records one.
class SystemFileMetadata final : public FileMetadata
{
public:
    std::optional<QDateTime> lastUsedDate(const QString &path) const override;
    std::optional<QDateTime> dateAdded(const QString &path) const override;
};

// Dates given per path, for tests.
class FakeFileMetadata final : public FileMetadata
{
public:
    void setLastUsed(const QString &path, const QDateTime &date) { m_lastUsed.insert(path, date); }
    void setDateAdded(const QString &path, const QDateTime &date) { m_added.insert(path, date); }

    std::optional<QDateTime> lastUsedDate(const QString &path) const override
    {
        return lookUp(m_lastUsed, path);
    }
    std::optional<QDateTime> dateAdded(const QString &path) const override
    {
        return lookUp(m_added, path);
    }

private:
    static std::optional<QDateTime> lookUp(const QHash<QString, QDateTime> &dates, const QString &path)
    {
        const auto it = dates.constFind(path);
        return it == dates.constEnd() ? std::nullopt : std::optional<QDateTime>(*it);
    }

    QHash<QString, QDateTime> m_lastUsed;
    QHash<QString, QDateTime> m_added;
};

} // namespace tidwick

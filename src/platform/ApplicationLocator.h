#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidwick {

// Finds where the application with a bundle identifier is installed.
class ApplicationLocator
{
public:
    virtual ~ApplicationLocator() = default;
    virtual std::optional<QString> applicationPath(const QString &bundleID) const = 0;
    // The same for many identifiers at once; those not found are not in the result.
    virtual QHash<QString, QString> applicationPaths(const QStringList &bundleIDs) const;
};

// Looks through the application folders (directly and one plain folder
// down, never through links) for the first bundle whose Info.plist carries
// the identifier, in any letter case.
class FolderApplicationLocator final : public ApplicationLocator
{
public:
    explicit FolderApplicationLocator(QStringList roots) : m_roots(std::move(roots)) {}
    std::optional<QString> applicationPath(const QString &bundleID) const override;
    // Reads every bundle once, however many identifiers are asked for.
    QHash<QString, QString> applicationPaths(const QStringList &bundleIDs) const override;

private:
    QStringList m_roots;
};

// Known paths per identifier, for tests.
class FakeApplicationLocator final : public ApplicationLocator
{
public:
    void add(const QString &bundleID, const QString &path) { m_paths.insert(bundleID, path); }
    std::optional<QString> applicationPath(const QString &bundleID) const override
    {
        const auto it = m_paths.constFind(bundleID);
        return it == m_paths.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }

private:
    QHash<QString, QString> m_paths;
};

} // namespace tidwick

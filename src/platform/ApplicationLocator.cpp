#include "platform/ApplicationLocator.h"

#include "platform/AppBundles.h"

namespace tidwick {

std::optional<QString> FolderApplicationLocator::applicationPath(const QString &bundleID) const
{
    if (bundleID.isEmpty())
        return std::nullopt;
    // Bundle identifiers do not depend on letter case.
    for (const QString &bundle : applicationBundlePaths(m_roots)) {
        const auto identifier = bundleIdentifier(readBundleInfo(bundle));
        if (identifier && identifier->compare(bundleID, Qt::CaseInsensitive) == 0)
            return bundle;
    }
    return std::nullopt;
}

} // namespace tidwick

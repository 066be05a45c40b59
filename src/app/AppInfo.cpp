#include "app/AppInfo.h"

#include "app/BuildSettings.h"

#include <QFile>

namespace tidwick {
namespace {

std::optional<QString> buildValue(const char *value)
{
    const QString text = QString::fromUtf8(value);
    // An empty build setting counts as missing, so the version line shows "?" for it.
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

QString appVersionText(const std::optional<QString> &shortVersion, const std::optional<QString> &build)
{
    const QString unknown = QStringLiteral("?");
    return QStringLiteral("Version %1 (%2)").arg(shortVersion.value_or(unknown), build.value_or(unknown));
}

QString readTextResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

AppInfo *AppInfo::instance()
{
    static AppInfo info;
    return &info;
}

QString AppInfo::versionText() const
{
    return appVersionText(buildValue(build::version), buildValue(build::buildNumber));
}

QString AppInfo::copyrightText() const
{
    return QString::fromUtf8(build::copyright);
}

QUrl AppInfo::websiteUrl() const
{
    const QUrl url(QString::fromUtf8(build::websiteUrl), QUrl::StrictMode);
    const QString scheme = url.scheme();
    // A malformed or non-web address such as an ftp one becomes an empty URL, which hasWebsite
    // reads as false.
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) ? url : QUrl();
}

QString AppInfo::loadAcknowledgements() const
{
    return readTextResource(acknowledgementsResource);
}

} // namespace tidwick

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace tidwick {

// "Version " + short version + " (" + build + ")"; a missing value shows "?".
QString appVersionText(const std::optional<QString> &shortVersion, const std::optional<QString> &build);

// The text of a UTF-8 resource or file; empty when it is missing or unreadable.
QString readTextResource(const QString &path);

// What the About window and the updates section show about this build: the
// QML singleton `AppInfo`.
class AppInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString copyrightText READ copyrightText CONSTANT)
    // Empty when the build names no web site; the About window then hides its link.
    Q_PROPERTY(QUrl websiteUrl READ websiteUrl CONSTANT)
    Q_PROPERTY(bool hasWebsite READ hasWebsite CONSTANT)
public:
    using QObject::QObject;

    static AppInfo *instance();

    QString versionText() const;
    QString copyrightText() const;
    QUrl websiteUrl() const;
    bool hasWebsite() const { return !websiteUrl().isEmpty(); }

    // The acknowledgements shipped in the application's resources, read anew on each call.
    Q_INVOKABLE QString loadAcknowledgements() const;
};

inline const QString acknowledgementsResource = QStringLiteral(":/tidwick/Acknowledgements.txt");

} // namespace tidwick

#pragma once

#include "app/PreviewContent.h"

#include <QQuickItem>
#include <QTimer>
#include <memory>
#include <stop_token>

class QThreadPool;

namespace tidwick {

// The preview of one file (`path`): reads it off the main thread and
// draws a picture scaled to fit inside the item, never decoded larger than
// the item's own pixels; for a text or any other file it offers the words
// (`text`, the facts) for QML to lay out. A new path stops the reading of
// the last one.
class FilePreview : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    // The file list's row for `path` (a LargeFile), when it has one: a
    // package folder is shown only while it is the object that row found.
    Q_PROPERTY(QVariant listed READ listedValue WRITE setListedValue NOTIFY listedChanged)
    Q_PROPERTY(Status status READ status NOTIFY contentChanged)
    Q_PROPERTY(QString name READ name NOTIFY contentChanged)
    Q_PROPERTY(QString typeName READ typeName NOTIFY contentChanged)
    Q_PROPERTY(QString extension READ extension NOTIFY contentChanged)
    Q_PROPERTY(int kind READ kind NOTIFY contentChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY contentChanged)
    Q_PROPERTY(QString modifiedText READ modifiedText NOTIFY contentChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY contentChanged)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    Q_PROPERTY(bool textIsCut READ textIsCut NOTIFY contentChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY contentChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY contentChanged)
    // The pixels actually decoded, for the curious (and the tests).
    Q_PROPERTY(QSize decodedSize READ decodedSize NOTIFY contentChanged)

public:
    // Capitalised, as QML reads only enum values that start with a capital.
    enum class Status { None, Loading, Image, Text, Info };
    Q_ENUM(Status)

    explicit FilePreview(QQuickItem *parent = nullptr);
    ~FilePreview() override;

    QString path() const { return m_path; }
    void setPath(const QString &path);
    QVariant listedValue() const;
    void setListedValue(const QVariant &value);
    Status status() const { return m_status; }
    QString name() const { return m_content.name; }
    QString typeName() const { return m_content.typeName; }
    QString extension() const;
    int kind() const { return int(m_content.fileKind); }
    QString sizeText() const;
    QString modifiedText() const;
    QString createdText() const;
    QString text() const { return m_content.text; }
    bool textIsCut() const { return m_content.textIsCut; }
    QString problem() const { return m_content.problem; }
    QSize imageSize() const { return m_content.imageSize; }
    QSize decodedSize() const { return m_content.image.size(); }

signals:
    void pathChanged();
    void listedChanged();
    void contentChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    static QThreadPool &pool();
    QSize pixelBound() const;
    bool wantsSharperPicture() const;
    void read();
    void take(quint64 generation, PreviewContent content);
    std::optional<LargeFile> listedForPath() const;

    QString m_path;
    std::optional<LargeFile> m_listed;
    Status m_status = Status::None;
    PreviewContent m_content;
    QSize m_readBound;  // the bound of the last reading
    quint64 m_generation = 0;
    std::stop_source m_stop;
    bool m_imageChanged = false;
    QTimer m_resized;  // a resize asks for a sharper picture once it settles
};

} // namespace tidwick

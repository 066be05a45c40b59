/*
 * Reads a file's preview on a shared two-thread pool and hands the result back to the item, which
 * publishes it as QML properties and draws any picture as a scene-graph image node. Each reading
 * carries a generation number and a stop token. A new path, a changed row for the path, a first
 * usable size or a settled resize each start a new reading, which stops the last one and makes any
 * late result be dropped in take. The bound handed to the reader is the item's size in device
 * pixels, so nothing is read while the item has no size.
 */
#include "app/FilePreview.h"

#include "model/Formatters.h"
#include "platform/FileInfo.h"
#include "scan/LargeFiles.h"
#include "state/Background.h"

#include <QLocale>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThreadPool>
#include <cmath>

namespace tidwick {
namespace {

// How long the size must stay still before a sharper picture is read; each resize restarts the
// single-shot timer, so a drag reads once, at its end.
constexpr int resizeSettleMs = 200;

// An absent date gives an empty string; a present one is shown in local time as the long date
// text, a comma, then the short time.
QString dateText(const std::optional<QDateTime> &date)
{
    if (!date)
        return {};
    const QDateTime local = date->toLocalTime();
    return longDateText(local.date(), true) + QStringLiteral(", ")
           + shortTimeText(local.time());
}

// Only the image and text kinds have a status of their own; info, and any value the switch does
// not list, shows as Info.
FilePreview::Status statusOf(PreviewContent::Kind kind)
{
    switch (kind) {
    case PreviewContent::Kind::image:
        return FilePreview::Status::Image;
    case PreviewContent::Kind::text:
        return FilePreview::Status::Text;
    case PreviewContent::Kind::info:
        break;
    }
    return FilePreview::Status::Info;
}

} // namespace

FilePreview::FilePreview(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode, and no picture is drawn.
    setFlag(ItemHasContents);
    m_resized.setSingleShot(true);
    m_resized.setInterval(resizeSettleMs);
    connect(&m_resized, &QTimer::timeout, this, &FilePreview::read);
}

FilePreview::~FilePreview()
{
    // Asks a reading still running on the pool to give up, so it does not keep working for an item
    // that is going away.
    m_stop.request_stop();
}

// Readings share two threads, so that one huge picture being given up
// never holds back the next file for long.
QThreadPool &FilePreview::pool()
{
    static QThreadPool readers;
    // The comma expression sets the thread count inside a static initialiser, so it runs once, on
    // the first call, under the language's thread-safe static initialisation.
    static const bool sized = (readers.setMaxThreadCount(2), true);
    Q_UNUSED(sized);
    return readers;
}

void FilePreview::setPath(const QString &path)
{
    // A binding that sends the same path again neither cancels the running reading nor clears what
    // is shown.
    if (path == m_path)
        return;
    m_path = path;
    // Stopping and bumping the generation here, not only in read, matters because read may return
    // early; a result for the old path must still be dropped.
    m_stop.request_stop();
    ++m_generation;
    m_content = PreviewContent();
    // The name and kind come from the path alone, so they show while the reading is still loading.
    m_content.name = fileName(path);
    m_content.fileKind = largeFileKind(path);
    m_status = path.isEmpty() ? Status::None : Status::Loading;
    // An empty bound means "not read yet", which geometryChange and itemChange test to start the
    // first reading once the item has a size or a window.
    m_readBound = QSize();
    // Forces updatePaintNode to drop the old file's image node.
    m_imageChanged = true;
    m_resized.stop();
    emit pathChanged();
    emit contentChanged();
    update();
    read();
}

QVariant FilePreview::listedValue() const
{
    return m_listed ? QVariant::fromValue(*m_listed) : QVariant();
}

void FilePreview::setListedValue(const QVariant &value)
{
    // A value that does not convert to a LargeFile clears the row.
    const std::optional<LargeFile> listed =
        value.canConvert<LargeFile>() ? std::optional(value.value<LargeFile>()) : std::nullopt;
    if (listed == m_listed)
        return;
    // Taken before the row is replaced: a reading restarts when either the old or the new row
    // belongs to the current path, as the reader is given that row. A row for this path being
    // cleared reads again without it.
    const bool forPath = listedForPath().has_value();
    m_listed = listed;
    emit listedChanged();
    // The path may have changed first: its reading starts again with its row.
    if (forPath || listedForPath())
        read();
}

std::optional<LargeFile> FilePreview::listedForPath() const
{
    // A row for another file, as when the path changed before the row did, is not handed to the
    // reader.
    return m_listed && m_listed->url == m_path ? m_listed : std::nullopt;
}

QString FilePreview::extension() const
{
    return pathExtension(m_content.name).toUpper();
}

QString FilePreview::sizeText() const
{
    // A negative byte count stands for an unknown size and shows as empty.
    return m_content.bytes < 0 ? QString() : megabytesText(megabytes(m_content.bytes));
}

QString FilePreview::modifiedText() const
{
    return dateText(m_content.modified);
}

QString FilePreview::createdText() const
{
    return dateText(m_content.created);
}

QSize FilePreview::pixelBound() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up, so a fractional size never reads too small: 100.5 logical pixels at a ratio of 2
    // give a 201-pixel bound.
    return QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
}

// A picture read smaller than it is, into a bound the item has outgrown.
bool FilePreview::wantsSharperPicture() const
{
    // A picture decoded at its full size has nothing sharper to give.
    if (m_status != Status::Image || m_content.image.size() == m_content.imageSize)
        return false;
    const QSize bound = pixelBound();
    // Only growth past the last bound in either direction counts; shrinking never reads again.
    return bound.width() > m_readBound.width() || bound.height() > m_readBound.height();
}

void FilePreview::read()
{
    const QSize bound = pixelBound();
    // With no path, or a width or height of zero, nothing is read; m_readBound stays empty for
    // geometryChange and itemChange to notice.
    if (m_path.isEmpty() || bound.isEmpty())
        return;  // the geometry or the window brings it back
    m_stop.request_stop();
    // A stopped source stays stopped, so each reading needs a fresh one for its own token.
    m_stop = std::stop_source();
    m_readBound = bound;
    const quint64 generation = ++m_generation;
    runInBackground(
        pool(), this,
        [path = m_path, bound, stop = m_stop.get_token(), listed = listedForPath()] {
            return readPreview(path, bound, stop, listed);
        },
        [this, generation](PreviewContent content) { take(generation, std::move(content)); });
}

void FilePreview::take(quint64 generation, PreviewContent content)
{
    // Only the newest reading's content is taken; the result of one that was superseded is
    // dropped.
    if (generation != m_generation)
        return;
    m_content = std::move(content);
    m_status = statusOf(m_content.kind);
    m_imageChanged = true;
    emit contentChanged();
    update();
}

void FilePreview::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size())
        return;
    // The first reading waits for a usable size; after that, only a picture that would come out
    // sharper waits for the timer.
    if (m_status == Status::Loading && m_readBound.isEmpty())
        read();
    else if (wantsSharperPicture())
        m_resized.start();
    // Even without a new reading the picture must be centred again in the new size.
    update();
}

void FilePreview::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Joining a window can change the device pixel ratio, and with it the bound, for a reading
    // that has not started yet.
    if (change == ItemSceneChange && value.window && m_status == Status::Loading && m_readBound.isEmpty())
        read();
}

QSGNode *FilePreview::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    const QImage &image = m_content.image;
    // A node whose image changed, or that no longer has an image to show, is deleted; it owns its
    // texture, so the texture goes with it.
    if (m_imageChanged || m_status != Status::Image || image.isNull()) {
        delete node;
        node = nullptr;
        m_imageChanged = false;
    }
    if (m_status != Status::Image || image.isNull() || !window())
        return node;
    if (!node) {
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(image));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // Fitted inside the item, never drawn larger than its pixels.
    const qreal ratio = window()->effectiveDevicePixelRatio();
    // The shown size is in logical units: 800 by 600 pixels at a ratio of 2 show as 400 by 300;
    // only a larger picture is shrunk, keeping its proportions.
    QSizeF shown = QSizeF(image.size()) / ratio;
    if (shown.width() > width() || shown.height() > height())
        shown = shown.scaled(size(), Qt::KeepAspectRatio);
    // Centred: a 200 by 150 picture in a 200 by 300 item sits 75 units down.
    node->setRect(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown));
    return node;
}

} // namespace tidwick

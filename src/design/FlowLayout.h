#pragma once

#include <QQuickItem>

namespace tidwick {

// A container that places its visible children left to right in rows at their
// ideal (implicit) size, wrapping when a row would get wider than the item.
// Its implicit width is that of a single row; its implicit height follows
// the rows at its current width.
class FlowLayout : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
public:
    explicit FlowLayout(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal lineSpacing);

    // An item's ideal size: its implicit size, or its set size where it has none.
    static QSizeF idealSize(const QQuickItem *item);

signals:
    void spacingChanged();
    void lineSpacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    void watch(QQuickItem *child);
    QList<QQuickItem *> laidOutChildren() const;

    qreal m_spacing = 8;
    qreal m_lineSpacing = 8;
};

} // namespace tidwick

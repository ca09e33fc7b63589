#pragma once

#include "PaintWhenShown.h"

#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QRect>
#include <QtQml/qqmlregistration.h>

/// A look painted once into an image and drawn over only the parts of its
/// box the image covers: a shape with a wide clear margin (an arrow with its
/// shadow) blends a third fewer pixels every frame it is drawn than a full
/// box would. Like PaintedDecoration, it paints only when shown (PaintWhenShown).
class TrimmedDecoration : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    /// Side of the squares the covered area is made of, in device pixels.
    static constexpr int kCell = 8;

    explicit TrimmedDecoration(QQuickItem *parent = nullptr);

    /// The picture in a \a size box (device pixels).
    virtual QImage render(const QSize &size, qreal devicePixelRatio) const = 0;

    /// The content waits to be painted until the item is shown.
    bool isPaintPending() const { return m_shown.isPending(); }

    /// The squares of \a image (of side \a cell) that anything shows in, or
    /// that a filtered sample may reach from one: one pixel around what
    /// shows counts too. Squares next to each other in a row are joined.
    static QList<QRect> coveredRuns(const QImage &image, int cell);

protected:
    /// The look changed: paint it again.
    void repaint();

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    PaintWhenShown m_shown;
    bool m_contentDirty = true;
};

/*
 * Skips painting while the item is hidden: updatePaintNode() returns the old node and sets
 * m_paintPending, and itemChange() calls update() when the item becomes visible with that flag
 * set.
 */
#include "PaintedDecoration.h"

PaintedDecoration::PaintedDecoration(QQuickItem *parent) : QQuickPaintedItem(parent) {}

QSGNode *PaintedDecoration::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    if (!isVisible()) {
        m_paintPending = true;
        return oldNode;
    }
    m_paintPending = false;
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void PaintedDecoration::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && m_paintPending)
        update();
}

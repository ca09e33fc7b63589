/*
 * Skips the paint while the item is hidden, handing back the node it had, and asks for it from
 * itemChange() once the item shows.
 */
#include "PaintedDecoration.h"

PaintedDecoration::PaintedDecoration(QQuickItem *parent) : QQuickPaintedItem(parent) {}

QSGNode *PaintedDecoration::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    if (!m_shown.mayPaint(*this))
        return oldNode;
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void PaintedDecoration::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    m_shown.itemChange(*this, change, value);
}

/*
 * Holds an active flag and finds the layer closest to an item.
 */
#include "LiveLayer.h"

LiveLayer::LiveLayer(QQuickItem *parent) : QQuickItem(parent) {}

void LiveLayer::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

LiveLayer *LiveLayer::nearest(const QQuickItem *item)
{
    // Direct children of the item are searched first, then those of each ancestor; null finds
    // nothing.
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        for (QQuickItem *sibling : at->childItems()) {
            if (auto *layer = qobject_cast<LiveLayer *>(sibling))
                return layer;
        }
    }
    return nullptr;
}

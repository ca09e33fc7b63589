#pragma once

#include <QQuickItem>

/// Qt Quick asks hidden items for their content too, so a look that starts
/// hidden (a pressed state, a glow not yet needed) would be painted and
/// uploaded at start for nothing. An item that paints its look keeps one of
/// these and paints only when it is shown, the first time it appears.
class PaintWhenShown
{
public:
    /// From updatePaintNode(): false while \a item is hidden; its paint waits.
    bool mayPaint(const QQuickItem &item)
    {
        m_pending = !item.isVisible();
        return !m_pending;
    }

    /// From itemChange(): asks for the waiting paint once \a item shows.
    void itemChange(QQuickItem &item, QQuickItem::ItemChange change, const QQuickItem::ItemChangeData &value) const
    {
        if (change == QQuickItem::ItemVisibleHasChanged && value.boolValue && m_pending)
            item.update();
    }

    bool isPending() const { return m_pending; }

private:
    bool m_pending = false;
};

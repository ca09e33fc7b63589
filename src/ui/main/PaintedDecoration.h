#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

/// A painted item that paints only while it is shown. Qt Quick asks hidden
/// items for their content too, so a look that starts hidden (a pressed
/// state, a glow not yet needed) would be painted and uploaded at start for
/// nothing; here it is painted when it first appears.
class PaintedDecoration : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedDecoration(QQuickItem *parent = nullptr);

    /// The content waits to be painted until the item is shown.
    bool isPaintPending() const { return m_paintPending; }

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool m_paintPending = false;
};

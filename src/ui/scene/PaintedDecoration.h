#pragma once

#include "PaintWhenShown.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

/// A painted item that paints only while it is shown (PaintWhenShown).
class PaintedDecoration : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedDecoration(QQuickItem *parent = nullptr);

    /// The content waits to be painted until the item is shown.
    bool isPaintPending() const { return m_shown.isPending(); }

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    PaintWhenShown m_shown;
};

#pragma once

#include "PaintedDecoration.h"
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// A rectangle filled with a linear gradient, top to bottom or left to
/// right: `colors` at `positions` (0 to 1, one per colour). Painted once per
/// size and colours, so it shares the drawing of the other painted
/// decorations instead of needing render pipelines of its own.
class GradientFill : public PaintedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(QVariantList positions READ positions WRITE setPositions NOTIFY positionsChanged)
    Q_PROPERTY(bool horizontal READ isHorizontal WRITE setHorizontal NOTIFY horizontalChanged)

public:
    explicit GradientFill(QQuickItem *parent = nullptr);

    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);
    QVariantList positions() const { return m_positions; }
    void setPositions(const QVariantList &positions);
    bool isHorizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal);

    void paint(QPainter *painter) override;

    /// Fills \a rect with the gradient of \a colors at \a positions, top to
    /// bottom or, when \a horizontal, left to right.
    static void draw(QPainter *painter, const QRectF &rect, const QVariantList &colors, const QVariantList &positions,
                     bool horizontal);

signals:
    void colorsChanged();
    void positionsChanged();
    void horizontalChanged();

private:
    QVariantList m_colors;
    QVariantList m_positions;
    bool m_horizontal = false;
};

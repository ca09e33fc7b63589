#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

/// A filled circle with a soft edge, standing in for a blurred one: solid
/// out to \c blur inside the rim, then fading linearly to nothing \c blur
/// outside it. Drawn as coloured geometry, not a texture, so it covers only
/// the circle and samples nothing; callers animate only its opacity and
/// scale, which redraw it without rebuilding it.
class SoftDisc : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal diameter READ diameter WRITE setDiameter NOTIFY diameterChanged)
    /// Width of the soft edge on each side of the circle's rim.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)

public:
    static constexpr qreal kDefaultDiameter = 10;
    static constexpr qreal kDefaultBlur = 4;
    // The rim is a polygon whose sides are at most this long, so it strays
    // from the circle by well under a tenth of a pixel.
    static constexpr qreal kMaxSide = 16;

    explicit SoftDisc(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal diameter() const { return m_diameter; }
    void setDiameter(qreal diameter);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);

    /// Radius of the whole disc, soft edge included.
    qreal outerRadius() const { return m_diameter / 2 + m_blur; }

signals:
    void colorChanged();
    void diameterChanged();
    void blurChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void resize();
    QSGNode *imageNode(QSGNode *oldNode);

    QColor m_color;
    qreal m_diameter = kDefaultDiameter;
    qreal m_blur = kDefaultBlur;
};

#pragma once

#include "ui/scene/TrimmedDecoration.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

/// The drive arrow, filled with a vertical gradient and outlined, with its
/// soft shadow behind it. Painted once per size and look, so a press or a
/// pulse only fades or scales the finished picture; drawn over the arrow
/// and its shadow only, not the clear corners of its box.
///
/// The item reaches `shadowRadius` beyond the arrow's box on each side, for
/// the shadow; the arrow itself sits `inset` inside that box.
class ArrowShape : public TrimmedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool up READ isUp WRITE setUp NOTIFY upChanged)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY topColorChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY bottomColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowColorChanged)
    Q_PROPERTY(int shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY shadowRadiusChanged)

public:
    static constexpr qreal kDefaultStrokeWidth = 1.6;

    explicit ArrowShape(QQuickItem *parent = nullptr);

    bool isUp() const { return m_up; }
    void setUp(bool up);
    QColor topColor() const { return m_topColor; }
    void setTopColor(const QColor &color);
    QColor bottomColor() const { return m_bottomColor; }
    void setBottomColor(const QColor &color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    qreal inset() const { return m_inset; }
    void setInset(qreal inset);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    int shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(int radius);

    /// The arrow and its shadow in a \a size box (device pixels).
    QImage render(const QSize &size, qreal devicePixelRatio) const override;

signals:
    void upChanged();
    void topColorChanged();
    void bottomColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();
    void insetChanged();
    void shadowColorChanged();
    void shadowRadiusChanged();

private:
    bool m_up = true;
    QColor m_topColor;
    QColor m_bottomColor;
    QColor m_strokeColor;
    qreal m_strokeWidth = kDefaultStrokeWidth;
    qreal m_inset = 0;
    QColor m_shadowColor;
    int m_shadowRadius = 0;
};

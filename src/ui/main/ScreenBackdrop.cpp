#include "ScreenBackdrop.h"

#include "CarbonFiberBackground.h"
#include "ui/scene/GradientFill.h"
#include "ui/theme/AppTheme.h"

#include <QPainter>

ScreenBackdrop::ScreenBackdrop(QQuickItem *parent) : PhotoBackground(parent)
{
    // Opaque costs one more render pipeline at start (a few ms on a software
    // GL); every frame then writes the window's largest item without blending.
    setOpaquePainting(true);
    // Drawn at the window's origin one texel per pixel: the nearest texel is
    // the exact one, and a software renderer samples it for far less than
    // it filters.
    setSmooth(false);
}

void ScreenBackdrop::setDarkeningColors(const QVariantList &colors)
{
    m_darkeningColors = colors;
    emit darkeningColorsChanged();
    update();
}

void ScreenBackdrop::setDarkeningPositions(const QVariantList &positions)
{
    m_darkeningPositions = positions;
    emit darkeningPositionsChanged();
    update();
}

void ScreenBackdrop::paint(QPainter *painter)
{
    if (isShown()) {
        // An opaque texture starts undefined: whatever the photo leaves is black.
        painter->fillRect(QRectF(0, 0, width(), height()), QColor(AppTheme::kDeepBlack));
        PhotoBackground::paint(painter);
    } else {
        CarbonFiberBackground::draw(painter, width(), height());
    }
    GradientFill::draw(painter, QRectF(0, 0, width(), height()), m_darkeningColors, m_darkeningPositions, false);
}

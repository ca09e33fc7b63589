#pragma once

#include "PhotoBackground.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// Everything behind the main screen's content in one opaque texture,
/// painted once per size: the controller's photo (else the carbon weave)
/// under the darkening gradient. A frame then draws the whole window once
/// without blending, instead of blending two full-window layers.
class ScreenBackdrop : public PhotoBackground
{
    Q_OBJECT
    QML_ELEMENT

    /// The darkening's colours at its positions, top to bottom.
    Q_PROPERTY(QVariantList darkeningColors READ darkeningColors WRITE setDarkeningColors NOTIFY darkeningColorsChanged)
    Q_PROPERTY(QVariantList darkeningPositions READ darkeningPositions WRITE setDarkeningPositions NOTIFY
                   darkeningPositionsChanged)

public:
    explicit ScreenBackdrop(QQuickItem *parent = nullptr);

    QVariantList darkeningColors() const { return m_darkeningColors; }
    void setDarkeningColors(const QVariantList &colors);
    QVariantList darkeningPositions() const { return m_darkeningPositions; }
    void setDarkeningPositions(const QVariantList &positions);

    void paint(QPainter *painter) override;

signals:
    void darkeningColorsChanged();
    void darkeningPositionsChanged();

private:
    QVariantList m_darkeningColors;
    QVariantList m_darkeningPositions;
};

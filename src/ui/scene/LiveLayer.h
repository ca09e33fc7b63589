#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

/// Where a screen drawn as one still texture keeps the few parts that
/// change every frame (the pulses), so that a pulse redraws only itself and
/// not the texture. Parts come here through LivePart; the item draws
/// nothing of its own.
class LiveLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    /// Off where the screen is not drawn through a still layer (the
    /// software renderer): the parts stay where they are declared.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit LiveLayer(QQuickItem *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);

    /// The live layer beside \a item or one of its ancestors, if any.
    static LiveLayer *nearest(const QQuickItem *item);

signals:
    void activeChanged();

private:
    bool m_active = true;
};

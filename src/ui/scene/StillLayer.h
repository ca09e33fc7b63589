#pragma once

#include "NextAnimationTick.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickItemGrabResult;
class QQuickWindow;
struct StillLayerShared;

/// Draws a screen's content from \c source (a live ShaderEffectSource over
/// it) over the whole item, texel for pixel and without blending: the
/// content is opaque, its backdrop covers it all.
///
/// While the content changes, the source's texture is drawn; it is painted
/// again in the frame that changes the content and in no other. Once the
/// content has rested for \c settleInterval ms it is grabbed into a plain
/// image texture and that is drawn instead: a software renderer copies
/// such a texture far faster than a render target's. The next change goes
/// back to the source's texture in the frame that makes it.
class StillLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int settleInterval READ settleInterval WRITE setSettleInterval NOTIFY settleIntervalChanged)
    /// True while the grabbed image is drawn.
    Q_PROPERTY(bool settled READ isSettled NOTIFY settledChanged)
    /// False where the renderer cannot draw it (the software renderer): the
    /// screen then draws its content itself.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    static constexpr int kDefaultSettleInterval = 1000;

    explicit StillLayer(QQuickItem *parent = nullptr);
    ~StillLayer() override;

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    int settleInterval() const { return m_settle.interval(); }
    void setSettleInterval(int ms);
    bool isSettled() const { return m_settled; }
    bool isActive() const { return m_active; }

signals:
    void sourceChanged();
    void settleIntervalChanged();
    void settledChanged();
    void activeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void releaseResources() override;

private:
    void contentChanged();
    void grab();
    void step();
    void setSettled(bool settled);

    QPointer<QQuickItem> m_source;
    QSharedPointer<StillLayerShared> m_shared;
    QTimer m_settle;
    // The grab and the swap to its image each need a frame: they go with
    // the pulses' next one instead of asking for frames of their own.
    NextAnimationTick m_tick{[this] { step(); }};
    QMetaObject::Connection m_waitingForShow;
    bool m_grabWanted = false;
    bool m_swapWanted = false;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    int m_grabGeneration = -1;
    QImage m_image;
    int m_imageGeneration = -1;
    bool m_settled = false;
    bool m_active = true;
};

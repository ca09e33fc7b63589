#include "LivePart.h"

#include "LiveLayer.h"

#include <QQuickItem>

LivePart::LivePart(QObject *parent) : QObject(parent) {}

LivePart::~LivePart()
{
    unwatch();
    // The screen is going: its items go with it, none is put back.
    delete m_carrier;
}

void LivePart::classBegin()
{
    m_complete = false;
}

void LivePart::componentComplete()
{
    // The whole screen, its live layer included, exists only now.
    m_complete = true;
    rewire();
}

void LivePart::setPart(QQuickItem *part)
{
    if (part == m_part)
        return;
    drop();
    m_part = part;
    rewire();
    emit partChanged();
}

void LivePart::setSpot(QQuickItem *spot)
{
    if (spot == m_spot)
        return;
    m_spot = spot;
    rewire();
    emit spotChanged();
}

void LivePart::drop()
{
    if (!m_carrier)
        return;
    if (m_part)
        m_part->setParentItem(m_home);
    delete m_carrier;
    m_carrier = nullptr;
    emit liftedChanged();
}

void LivePart::unwatch()
{
    for (const QMetaObject::Connection &c : std::as_const(m_watches))
        QObject::disconnect(c);
    m_watches.clear();
}

void LivePart::rewire()
{
    unwatch();
    if (!m_complete)
        return;
    if (!m_part || !m_spot) {
        drop();
        return;
    }

    const auto watch = [this](QQuickItem *item) {
        m_watches << connect(item, &QQuickItem::parentChanged, this, &LivePart::rewire, Qt::QueuedConnection)
                  << connect(item, &QQuickItem::xChanged, this, &LivePart::follow)
                  << connect(item, &QQuickItem::yChanged, this, &LivePart::follow)
                  << connect(item, &QQuickItem::scaleChanged, this, &LivePart::follow)
                  << connect(item, &QQuickItem::opacityChanged, this, &LivePart::follow)
                  << connect(item, &QQuickItem::visibleChanged, this, &LivePart::follow);
    };

    LiveLayer *layer = LiveLayer::nearest(m_spot);
    // Until the screen around the spot is built there is no layer yet: the
    // spot gaining its parents says when to look again.
    QQuickItem *top = layer ? layer->parentItem() : nullptr;
    for (QQuickItem *at = m_spot; at && at != top; at = at->parentItem())
        watch(at);
    if (layer)
        m_watches << connect(layer, &LiveLayer::activeChanged, this, &LivePart::rewire);
    if (!layer || !layer->isActive()) {
        drop();
        return;
    }
    watch(layer);
    m_watches << connect(m_spot, &QQuickItem::widthChanged, this, &LivePart::follow)
              << connect(m_spot, &QQuickItem::heightChanged, this, &LivePart::follow);

    if (layer != m_layer)
        drop();
    m_layer = layer;
    if (!m_carrier) {
        m_home = m_part->parentItem();
        m_carrier = new QQuickItem;
        m_carrier->setObjectName(m_part->objectName() + QLatin1String("Live"));
        m_carrier->setTransformOrigin(QQuickItem::TopLeft);
        m_carrier->setParentItem(layer);
        m_part->setParentItem(m_carrier);
        follow();
        emit liftedChanged();
        return;
    }
    follow();
}

void LivePart::follow()
{
    if (!m_carrier || !m_spot || !m_layer)
        return;
    const QRectF mapped = m_spot->mapRectToItem(m_layer, QRectF(0, 0, m_spot->width(), m_spot->height()));
    m_carrier->setPosition(mapped.topLeft());
    m_carrier->setSize(m_spot->size());
    m_carrier->setScale(m_spot->width() > 0 ? mapped.width() / m_spot->width() : 1.0);
    // The layer's parent draws both; what lies between it and the spot
    // dims the spot and must dim the part too.
    qreal opacity = 1;
    for (QQuickItem *at = m_spot; at && at != m_layer->parentItem(); at = at->parentItem())
        opacity *= at->opacity();
    m_carrier->setOpacity(opacity);
    m_carrier->setVisible(m_spot->isVisible());
}

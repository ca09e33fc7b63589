#include "StillLayer.h"

#include "UnblendedTextureMaterial.h"

#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGOpaqueTextureMaterial>
#include <QSGRendererInterface>
#include <QSGTextureProvider>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>

/// What the GUI thread and the render thread both see.
struct StillLayerShared
{
    // Counts the content's changes as the source's texture reports them,
    // on the render thread while the frame that makes them is synchronised.
    std::atomic<int> generation{0};
};

namespace {

class StillNode : public QSGGeometryNode
{
public:
    explicit StillNode(std::function<void()> onChange)
        : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)
        , m_material(UnblendedTextureMaterial::available() ? new UnblendedTextureMaterial
                                                           : new QSGOpaqueTextureMaterial)
        , m_onChange(std::move(onChange))
    {
        setGeometry(&m_geometry);
        setMaterial(m_material.get());
        m_material->setFiltering(QSGTexture::Nearest);
        setFlag(UsePreprocess);
    }

    void watch(QSGTextureProvider *provider)
    {
        if (provider == m_provider)
            return;
        QObject::disconnect(m_watching);
        m_provider = provider;
        // The provider speaks for its texture on the render thread, while
        // the frame that changes the content is synchronised: this frame
        // draws the source's texture, painted again.
        m_watching = QObject::connect(
            provider, &QSGTextureProvider::textureChanged, &m_context,
            [this] {
                m_changed = true;
                m_onChange();
            },
            Qt::DirectConnection);
        m_changed = true;
    }

    void setRect(const QRectF &rect)
    {
        if (rect != m_rect)
            m_changed = true;
        m_rect = rect;
    }

    /// Draws \a image (owned from now on) until the content changes.
    void showImage(QSGTexture *image)
    {
        m_image.reset(image);
        m_showingImage = true;
        m_changed = false;
        refresh();
    }

    void preprocess() override
    {
        if (m_changed) {
            m_showingImage = false;
            m_changed = false;
        }
        refresh();
        if (m_showingImage)
            return;
        if (auto *layer = qobject_cast<QSGDynamicTexture *>(m_material->texture())) {
            if (layer->updateTexture())
                markDirty(DirtyMaterial);
        }
    }

private:
    void refresh()
    {
        QSGTexture *texture = m_showingImage ? m_image.get() : (m_provider ? m_provider->texture() : nullptr);
        if (texture != m_material->texture()) {
            m_material->setTexture(texture);
            markDirty(DirtyMaterial);
        }
        const QRectF sub = texture ? texture->normalizedTextureSubRect() : QRectF(0, 0, 1, 1);
        if (m_rect != m_shownRect || sub != m_shownSub) {
            QSGGeometry::updateTexturedRectGeometry(&m_geometry, m_rect, sub);
            m_shownRect = m_rect;
            m_shownSub = sub;
            markDirty(DirtyGeometry);
        }
    }

    QSGGeometry m_geometry;
    // Covers the whole window: unblended, it takes the renderer's fast path.
    std::unique_ptr<QSGOpaqueTextureMaterial> m_material;
    std::function<void()> m_onChange;
    QObject m_context;
    QPointer<QSGTextureProvider> m_provider;
    QMetaObject::Connection m_watching;
    std::unique_ptr<QSGTexture> m_image;
    bool m_showingImage = false;
    bool m_changed = true;
    QRectF m_rect;
    QRectF m_shownRect;
    QRectF m_shownSub;
};

// The item's size in device pixels, as the grab makes its image.
QSize pixelSize(const QQuickItem *item)
{
    const qreal dpr = item->window() ? item->window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(qCeil(item->width() * dpr), qCeil(item->height() * dpr));
}

} // namespace

StillLayer::StillLayer(QQuickItem *parent) : QQuickItem(parent), m_shared(QSharedPointer<StillLayerShared>::create())
{
    setFlag(ItemHasContents);
    // Named, so a test waits for the settle moment itself.
    m_settle.setParent(this);
    m_settle.setObjectName(QStringLiteral("settleTimer"));
    m_settle.setSingleShot(true);
    m_settle.setInterval(kDefaultSettleInterval);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_grabWanted = true;
        m_tick.request();
    });
}

StillLayer::~StillLayer() = default;

void StillLayer::setSource(QQuickItem *source)
{
    if (source == m_source)
        return;
    m_source = source;
    contentChanged();
    update();
    emit sourceChanged();
}

void StillLayer::setSettleInterval(int ms)
{
    if (ms == m_settle.interval())
        return;
    m_settle.setInterval(ms);
    emit settleIntervalChanged();
}

void StillLayer::setSettled(bool settled)
{
    if (settled == m_settled)
        return;
    m_settled = settled;
    emit settledChanged();
}

void StillLayer::contentChanged()
{
    if (!m_active)
        return;
    setSettled(false);
    m_grab.reset();
    m_image = QImage();
    m_grabWanted = false;
    m_swapWanted = false;
    m_tick.cancel();
    m_settle.start();
}

void StillLayer::step()
{
    if (m_grabWanted) {
        m_grabWanted = false;
        grab();
    }
    if (m_swapWanted) {
        m_swapWanted = false;
        update();
    }
}

void StillLayer::grab()
{
    QQuickItem *content = m_source ? m_source->property("sourceItem").value<QQuickItem *>() : nullptr;
    if (!content || !window() || content->width() <= 0 || content->height() <= 0)
        return;
    // A hidden window renders nothing to grab: it settles once shown again.
    if (!window()->isVisible() || window()->visibility() == QWindow::Minimized) {
        if (!m_waitingForShow) {
            m_waitingForShow = connect(window(), &QWindow::visibilityChanged, this, [this](QWindow::Visibility now) {
                if (now == QWindow::Hidden || now == QWindow::Minimized)
                    return;
                disconnect(m_waitingForShow);
                if (!m_settled)
                    m_settle.start();
            });
        }
        return;
    }
    m_grabGeneration = m_shared->generation.load();
    m_grab = content->grabToImage(pixelSize(content));
    if (!m_grab)
        return;
    connect(m_grab.data(), &QQuickItemGrabResult::ready, this, [this, result = m_grab.data()] {
        if (!m_grab || m_grab.data() != result)
            return;
        // A change while grabbing: the image is already old.
        if (m_shared->generation.load() == m_grabGeneration) {
            // Converted here, not while both threads wait for the sync.
            m_image = m_grab->image().convertToFormat(QImage::Format_RGB32);
            m_imageGeneration = m_grabGeneration;
            m_swapWanted = true;
            m_tick.request();
        }
        m_grab.reset();
    });
}

QSGNode *StillLayer::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        // Said on the GUI thread: the screen shows its content itself.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_active)
                    return;
                m_active = false;
                m_settle.stop();
                emit activeChanged();
            },
            Qt::QueuedConnection);
        delete oldNode;
        return nullptr;
    }
    QSGTextureProvider *provider = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    if (!provider || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    if (QSGTexture *layer = provider->texture()) {
        // The source asks for a frame of its own whenever its content
        // changes, after the frame that changed it and already showed it
        // (this node paints the texture before drawing it): one frame too
        // many for every step of a moving car.
        QObject::disconnect(layer, SIGNAL(updateRequested()), m_source, SLOT(update()));
    }
    auto *node = static_cast<StillNode *>(oldNode);
    if (!node) {
        const QSharedPointer<StillLayerShared> shared = m_shared;
        QPointer<StillLayer> self = this;
        node = new StillNode([shared, self] {
            shared->generation.fetch_add(1);
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self)
                        self->contentChanged();
                },
                Qt::QueuedConnection);
        });
    }
    node->watch(provider);
    node->setRect(boundingRect());

    // The image of the content as it still is, unless it changed since.
    if (!m_image.isNull() && m_imageGeneration == m_shared->generation.load() && m_image.size() == pixelSize(this)) {
        node->showImage(window()->createTextureFromImage(m_image, QQuickWindow::TextureIsOpaque));
        m_image = QImage();
        // Said on the GUI thread, after any change this frame already sent.
        QMetaObject::invokeMethod(
            this, [this] { setSettled(true); }, Qt::QueuedConnection);
    }
    return node;
}

void StillLayer::releaseResources()
{
    m_image = QImage();
    setSettled(false);
}

/*
 * Paints a picture once and draws it as textured rectangles over only those cells that something
 * shows in. A repaint request, a resize or a new device pixel ratio marks the content dirty and
 * asks for a frame. The next updatePaintNode() that may paint renders the image, has coveredRuns()
 * find its rectangles and hands both to the node, then clears the mark. Between repaints the same
 * texture and geometry are drawn again. Under the software renderer a plain image node covers the
 * whole box instead.
 */
#include "TrimmedDecoration.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGTextureMaterial>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class TrimmedNode : public QSGGeometryNode
{
public:
    TrimmedNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0, 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }

    // Takes ownership of the texture. The runs are in device pixels of a picture that measures
    // pixels, and each one becomes a quad of four vertices and six indices. With no runs the
    // geometry is empty and nothing is drawn.
    void show(QSGTexture *texture, const QList<QRect> &runs, const QSize &pixels, qreal devicePixelRatio)
    {
        // The material holds only a plain pointer, so it must be given the new texture as soon as
        // the old one is freed here.
        m_texture.reset(texture);
        m_material.setTexture(texture);
        m_geometry.allocate(4 * int(runs.size()), 6 * int(runs.size()));
        QSGGeometry::TexturedPoint2D *v = m_geometry.vertexDataAsTexturedPoint2D();
        quint16 *index = m_geometry.indexDataAsUShort();
        const QSizeF full(pixels);
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const QRect &run = runs[i];
            // Item coordinates are logical: at a ratio of 2, a run starting at pixel 16 is drawn
            // at 8.
            const QRectF at(QPointF(run.topLeft()) / devicePixelRatio, QSizeF(run.size()) / devicePixelRatio);
            // Texture coordinates run from 0 to 1 over the whole picture: x 16 in a picture 64
            // wide gives 0.25. That holds because the texture is created without leave to go into
            // an atlas.
            const auto left = float(run.x() / full.width());
            const auto right = float((run.x() + run.width()) / full.width());
            const auto top = float(run.y() / full.height());
            const auto bottom = float((run.y() + run.height()) / full.height());
            v[4 * i + 0].set(float(at.left()), float(at.top()), left, top);
            v[4 * i + 1].set(float(at.left() + at.width()), float(at.top()), right, top);
            v[4 * i + 2].set(float(at.left()), float(at.top() + at.height()), left, bottom);
            v[4 * i + 3].set(float(at.left() + at.width()), float(at.top() + at.height()), right, bottom);
            // Corners are numbered top left, top right, bottom left, bottom right. The second run
            // uses 4, 5, 6 and 5, 7, 6, two triangles sharing a diagonal.
            const auto first = quint16(4 * i);
            const quint16 corners[] = {first,
                                       quint16(first + 1),
                                       quint16(first + 2),
                                       quint16(first + 1),
                                       quint16(first + 3),
                                       quint16(first + 2)};
            std::copy(std::begin(corners), std::end(corners), index + 6 * i);
        }
        // The geometry was rewritten in place, which the renderer only notices when told.
        markDirty(DirtyGeometry | DirtyMaterial);
    }

    void setFiltering(QSGTexture::Filtering filtering)
    {
        if (m_material.filtering() == filtering)
            return;
        m_material.setFiltering(filtering);
        markDirty(DirtyMaterial);
    }

    bool hasTexture() const { return m_texture != nullptr; }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace

TrimmedDecoration::TrimmedDecoration(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

// Works in two passes: first marks each cell touched by a visible pixel or its neighbours, then
// joins marked cells row by row. A null image or a cell size below 1 gives no runs.
QList<QRect> TrimmedDecoration::coveredRuns(const QImage &image, int cell)
{
    QList<QRect> runs;
    if (image.isNull() || cell <= 0)
        return runs;
    // One fixed format lets each scan line be read as an array of QRgb.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rounded up so that a partial cell at the edge counts: 20 pixels in cells of 8 make 3
    // columns.
    const int columns = (argb.width() + cell - 1) / cell;
    const int rows = (argb.height() + cell - 1) / cell;
    std::vector<bool> covered(size_t(columns * rows), false);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // With cells of 8, a visible pixel at x 8 reaches from 7 to 9 and marks columns 0 and
            // 1, while one at x 4 marks column 0 alone.
            if (qAlpha(line[x]) == 0)
                continue;
            // The pixel, and the pixels a filtered sample reaches it from.
            for (int cy = std::max(0, y - 1) / cell; cy <= std::min(argb.height() - 1, y + 1) / cell; ++cy)
                for (int cx = std::max(0, x - 1) / cell; cx <= std::min(argb.width() - 1, x + 1) / cell; ++cx)
                    covered[size_t(cy * columns + cx)] = true;
        }
    }
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < columns; ++cx) {
            if (!covered[size_t(cy * columns + cx)])
                continue;
            int end = cx;
            while (end + 1 < columns && covered[size_t(cy * columns + end + 1)])
                ++end;
            const QRect run(cx * cell, cy * cell, (end + 1 - cx) * cell, cell);
            // Cuts off what a partial edge cell adds: in a picture 20 wide, columns 1 and 2 span 8
            // to 24 and are cut to end at 20.
            runs.append(run.intersected(argb.rect()));
            cx = end;
        }
    }
    return runs;
}

void TrimmedDecoration::repaint()
{
    m_contentDirty = true;
    update();
}

QSGNode *TrimmedDecoration::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // The dirty mark stays set here, so the painting is put off and not lost.
    if (!m_shown.mayPaint(*this))
        return oldNode;
    const qreal dpr = window()->effectiveDevicePixelRatio();
    const QSize pixels = (size() * dpr).toSize();
    if (pixels.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    // The software renderer draws no custom geometry: the whole box.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        // Gives null for a missing node or one of another type; either way a fresh one is made.
        auto *image = dynamic_cast<QSGImageNode *>(oldNode);
        if (!image) {
            delete oldNode;
            image = window()->createImageNode();
            image->setOwnsTexture(true);
            // A new node has no texture yet, so it needs a picture even if the look is unchanged.
            m_contentDirty = true;
        }
        if (m_contentDirty) {
            image->setTexture(window()->createTextureFromImage(render(pixels, dpr)));
            m_contentDirty = false;
        }
        image->setRect(boundingRect());
        image->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
        return image;
    }
    auto *node = dynamic_cast<TrimmedNode *>(oldNode);
    if (!node) {
        delete oldNode;
        node = new TrimmedNode;
    }
    // A node made just above has no texture, which forces a painting even when the content is
    // clean.
    if (m_contentDirty || !node->hasTexture()) {
        const QImage picture = render(pixels, dpr);
        node->show(window()->createTextureFromImage(picture), coveredRuns(picture, kCell), picture.size(), dpr);
        m_contentDirty = false;
    }
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

void TrimmedDecoration::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    m_shown.itemChange(*this, change, value);
    // The same logical size now covers a different number of device pixels.
    if (change == ItemDevicePixelRatioHasChanged)
        repaint();
}

void TrimmedDecoration::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the picture, which depends on the size and not the position.
    if (newGeometry.size() != oldGeometry.size())
        repaint();
}

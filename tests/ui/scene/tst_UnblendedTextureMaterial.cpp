#include "StrictWarnings.h"
#include "ui/scene/UnblendedTextureMaterial.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>

namespace {

// A texture's premultiplied texel: a quarter-strength blue at half cover.
const QColor kTexel(0, 0, 64, 128);

// Draws one flat texture through the material, or through the stock opaque
// material, which is what it replaces.
class TextureSquare : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool unblended MEMBER m_unblended)

public:
    TextureSquare() { setFlag(ItemHasContents); }

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override
    {
        if (oldNode)
            return oldNode;
        auto *node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4);
        QSGGeometry::updateTexturedRectGeometry(geometry, boundingRect(), QRectF(0, 0, 1, 1));
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(qPremultiply(QColor(0, 0, 128, 128).rgba()));
        auto *material = m_unblended ? new UnblendedTextureMaterial : new QSGOpaqueTextureMaterial;
        m_texture.reset(window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
        material->setTexture(m_texture.get());
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
        return node;
    }

private:
    bool m_unblended = true;
    std::unique_ptr<QSGTexture> m_texture;
};

constexpr char kScene[] = R"(
import QtQuick
import UnblendedTest
Window {
    width: 100; height: 60; visible: true
    Rectangle { anchors.fill: parent; color: "red" }
    TextureSquare { x: 10; y: 10; width: 30; height: 30 }
    TextureSquare { x: 60; y: 10; width: 30; height: 30; unblended: false }
}
)";

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
           && std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

class tst_UnblendedTextureMaterial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qmlRegisterType<TextureSquare>("UnblendedTest", 1, 0, "TextureSquare"); }
    void init() { failOnAnyWarning(); }

    // Qt Quick's own shaders are where the material expects them: without
    // them every still frame would be blended again, silently.
    void shadersAreFound() { QVERIFY(UnblendedTextureMaterial::available()); }

    // The texture replaces what lies under it, texel for pixel; the stock
    // material blends the same texture over it.
    void replacesWhatLiesUnder()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/tst_UnblendedTextureMaterial.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        const QImage shot = window->grabWindow();
        QVERIFY2(near(shot.pixelColor(25, 25), QColor(kTexel.red(), kTexel.green(), kTexel.blue())),
                 qPrintable(shot.pixelColor(25, 25).name()));
        // Blended: the texel over half the red.
        QVERIFY2(near(shot.pixelColor(75, 25), QColor(127, 0, 64)), qPrintable(shot.pixelColor(75, 25).name()));
        QVERIFY(near(shot.pixelColor(50, 50), Qt::red));
    }
};

QTEST_MAIN(tst_UnblendedTextureMaterial)
#include "tst_UnblendedTextureMaterial.moc"

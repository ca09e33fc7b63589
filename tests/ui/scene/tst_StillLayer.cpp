/*
 * Shows a small QML window and reads pixels back from grabbed frames to check what the still layer
 * and the live layer put on screen. The content reaches the still layer through a
 * ShaderEffectSource that has a source only while the layer is active, and the live layer is
 * active under the same condition. Tests change items found by object name, grab a frame, and
 * compare chosen points with the colour the geometry predicts. Every test has a software path as
 * well, except the one that builds its own scene, because there the layer stays inactive and the
 * items draw themselves.
 */
#include "StrictWarnings.h"
#include "ui/scene/LiveLayer.h"
#include "ui/scene/LivePart.h"
#include "ui/scene/StillLayer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A screen as the main screen is built: its content drawn through a still
// layer, one part of it lifted into the live layer above.
constexpr char kScreen[] = R"(
import QtQuick
import StillTest
Window {
    width: 200; height: 160; visible: true; color: "black"
    Item {
        id: still
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "#204060" }
        Rectangle { objectName: "box"; x: 20; y: 20; width: 40; height: 40; color: "red" }
        Item {
            objectName: "group"
            x: 90; y: 10
            width: 100; height: 100
            opacity: 0.5
            Item {
                id: spot
                objectName: "spot"
                x: 10; y: 20; width: 50; height: 50
                LivePart { objectName: "livePart"; part: part; spot: spot }
                Rectangle { id: part; objectName: "part"; anchors.fill: parent; color: "white" }
            }
        }
    }
    ShaderEffectSource { id: texture; sourceItem: layer.active ? still : null; hideSource: true; visible: false }
    StillLayer { id: layer; objectName: "still"; anchors.fill: parent; source: texture; settleInterval: 50 }
    LiveLayer { objectName: "live"; anchors.fill: parent; active: layer.active }
}
)";

// The colour of the full-size rectangle in kScreen (#204060); the two must stay equal, since
// probes outside the box and the part compare against this.
const QColor kBackdrop(0x20, 0x40, 0x60);

// Allows a difference of 2 in each colour channel, which absorbs rounding from blending on the
// graphics side; alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
           && std::abs(a.blue() - b.blue()) <= 2;
}

// The colour expected where the group's opacity of 0.5 mixes a part with what lies under it. White
// over the backdrop gives (255+32)/2 = 143, (255+64)/2 = 159 and (255+96)/2 = 175; the integer
// division drops the halves, which near() tolerates.
QColor half(const QColor &over, const QColor &under)
{
    return QColor((over.red() + under.red()) / 2, (over.green() + under.green()) / 2, (over.blue() + under.blue()) / 2);
}

} // namespace

// Each test gets a fresh engine and window from init(), so colours and positions changed by one
// test do not reach the next. A test that looks at layers must branch on m_software.
class tst_StillLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The types must be registered before any QML is loaded: kScreen imports StillTest, and an
        // unknown module would make create() return null.
        qmlRegisterType<StillLayer>("StillTest", 1, 0, "StillLayer");
        qmlRegisterType<LiveLayer>("StillTest", 1, 0, "LiveLayer");
        qmlRegisterType<LivePart>("StillTest", 1, 0, "LivePart");
    }
    void init()
    {
        failOnAnyWarning();
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        component.setData(kScreen, QUrl(QStringLiteral("qrc:/tst_StillLayer.qml")));
        // The cast gives null both when creation failed and when the root is not a window; the
        // check below then stops the test with the component's errors.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Draws one frame first, so that the renderer is in use when its graphics API is asked
        // for.
        m_window->grabWindow();
        m_software = m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        // The software renderer cannot draw the layer: the screen draws itself.
        auto *still = m_window->findChild<StillLayer *>(QStringLiteral("still"));
        // Retried, because the layer may become active only after events have run. While it is
        // inactive the ShaderEffectSource has no source item, so nothing is hidden and the content
        // draws directly.
        QTRY_COMPARE(still->isActive(), !m_software);
    }
    void cleanup()
    {
        // The window goes before the engine, since its objects and bindings live in a context that
        // the engine owns.
        m_window.reset();
        m_engine.reset();
    }

    // What the content shows is on screen in the frame that changes it,
    // before the layer settles and after; a settled layer takes the next
    // change at once again.
    void everyChangeShowsInItsOwnFrame()
    {
        auto *still = m_window->findChild<StillLayer *>(QStringLiteral("still"));
        auto *box = m_window->findChild<QQuickItem *>(QStringLiteral("box"));
        QVERIFY(still && box);
        // The box covers 20 to 60 in both directions, so (30, 30) is inside it; (5, 150) is clear
        // of the box and of the group and shows the bare backdrop.
        QVERIFY(near(m_window->grabWindow().pixelColor(30, 30), Qt::red));
        QVERIFY(near(m_window->grabWindow().pixelColor(5, 150), kBackdrop));

        box->setProperty("color", QColor(Qt::green));
        // grabWindow() renders synchronously and the event loop does not run between the change
        // and the picture, so a layer that reacted one frame late would fail here.
        QVERIFY(near(m_window->grabWindow().pixelColor(30, 30), Qt::green));
        if (m_software) {
            // Nothing is grabbed: every frame draws the content, and no
            // settle moment is even waited for.
            QVERIFY(!still->findChild<QTimer *>(QStringLiteral("settleTimer"))->isActive());
            QVERIFY(!still->isSettled());
            // The box now covers x 120 to 160. The probe at (155, 25) is right of the part, which
            // ends at x 150, and above it, as it starts at y 30, so the white part does not hide
            // the box.
            box->setX(120);
            QVERIFY(near(m_window->grabWindow().pixelColor(155, 25), Qt::green));
            return;
        }
        // Settling waits for the 50 ms interval set in kScreen, so it is polled for rather than
        // expected at once.
        QTRY_VERIFY(still->isSettled());
        const QImage settled = m_window->grabWindow();
        QVERIFY(near(settled.pixelColor(30, 30), Qt::green));
        QVERIFY(near(settled.pixelColor(5, 150), kBackdrop));

        box->setProperty("color", QColor(Qt::blue));
        QVERIFY(near(m_window->grabWindow().pixelColor(30, 30), Qt::blue));
        // Delivers queued events before the layer's state is read; the change must have unsettled
        // it by then.
        QCoreApplication::processEvents();
        QVERIFY(!still->isSettled());
        // A second change while the layer is unsettled: the old place must show the backdrop again
        // and the new place the box, with no trace of the earlier picture.
        box->setX(120);
        const QImage moved = m_window->grabWindow();
        QVERIFY(near(moved.pixelColor(30, 30), kBackdrop));
        QVERIFY(near(moved.pixelColor(155, 25), Qt::blue));
        QTRY_VERIFY(still->isSettled());
        QVERIFY(near(m_window->grabWindow().pixelColor(155, 25), Qt::blue));
    }

    // A hidden window has nothing to grab: the layer waits, and settles
    // once the window shows again.
    void hiddenWindowSettlesWhenShown()
    {
        auto *still = m_window->findChild<StillLayer *>(QStringLiteral("still"));
        auto *box = m_window->findChild<QQuickItem *>(QStringLiteral("box"));
        m_window->grabWindow();
        m_window->hide();
        QSignalSpy settleMoment(still->findChild<QTimer *>(QStringLiteral("settleTimer")), &QTimer::timeout);
        box->setProperty("color", QColor(Qt::green));
        // Past the moment it would have settled at (the software renderer
        // never waits for one).
        QVERIFY(m_software || settleMoment.wait());
        QCoreApplication::processEvents();
        // The timer has fired, yet with the window hidden the layer must not claim to be settled.
        QVERIFY(!still->isSettled());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        if (m_software)
            return;
        QTRY_VERIFY(still->isSettled());
        QVERIFY(near(m_window->grabWindow().pixelColor(30, 30), Qt::green));
    }

    // The lifted part is drawn above the layer, where its spot is and as
    // dim as the spot's group; it follows them, and changing it leaves the
    // still content alone.
    void livePartFollowsItsSpot()
    {
        auto *still = m_window->findChild<StillLayer *>(QStringLiteral("still"));
        auto *livePart = m_window->findChild<LivePart *>(QStringLiteral("livePart"));
        auto *part = m_window->findChild<QQuickItem *>(QStringLiteral("part"));
        auto *spot = m_window->findChild<QQuickItem *>(QStringLiteral("spot"));
        auto *group = m_window->findChild<QQuickItem *>(QStringLiteral("group"));
        auto *live = m_window->findChild<LiveLayer *>(QStringLiteral("live"));
        QVERIFY(still && livePart && part && spot && group && live);
        if (m_software) {
            QTRY_VERIFY(!livePart->isLifted());
            // With the live layer inactive the part is back under its spot and takes the group's
            // opacity as an ordinary child.
            QCOMPARE(part->parentItem(), spot);
            QVERIFY(near(m_window->grabWindow().pixelColor(120, 50), half(Qt::white, kBackdrop)));
            return;
        }
        QVERIFY(livePart->isLifted());
        // A lifted part is not a direct child of the live layer: one item stands between them.
        QCOMPARE(part->parentItem()->parentItem(), live);
        // The group at (90, 10) plus the spot at (10, 20) gives (100, 30), although the part is no
        // longer a child of either.
        QCOMPARE(part->mapToScene(QPointF(0, 0)), QPointF(100, 30));
        QCOMPARE(part->size(), QSizeF(50, 50));
        QVERIFY(near(m_window->grabWindow().pixelColor(120, 50), half(Qt::white, kBackdrop)));

        QTRY_VERIFY(still->isSettled());
        // Three changes in a row, each shown at once; the events run after each frame would let an
        // unwanted unsettling show itself.
        for (const QColor &c : {QColor(Qt::yellow), QColor(Qt::cyan), QColor(Qt::magenta)}) {
            part->setProperty("color", c);
            QVERIFY(near(m_window->grabWindow().pixelColor(120, 50), half(c, kBackdrop)));
            QCoreApplication::processEvents();
            QVERIFY(still->isSettled());
        }

        group->setOpacity(1);
        // 90 + 40 and 10 + 40 give (130, 50). The part now covers x 130 to 180, so (150, 70) is
        // inside it, in undimmed magenta, the last colour of the loop.
        spot->setPosition(QPointF(40, 40));
        QCOMPARE(part->mapToScene(QPointF(0, 0)), QPointF(130, 50));
        QVERIFY(near(m_window->grabWindow().pixelColor(150, 70), Qt::magenta));
        // Narrowed to 20, the part ends at x 150, so the probes below move to x 135 to stay inside
        // it.
        spot->setWidth(20);
        QCOMPARE(part->width(), 20.0);
        // The part has left the group's item tree, so hiding the group reaches it only if the
        // lifting carries visibility over as well.
        group->setVisible(false);
        QVERIFY(near(m_window->grabWindow().pixelColor(135, 70), kBackdrop));
        group->setVisible(true);
        QVERIFY(near(m_window->grabWindow().pixelColor(135, 70), Qt::magenta));
    }

    // Without a live layer the part stays where it was declared.
    void withoutLiveLayerThePartStays()
    {
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import StillTest
            Item {
                width: 50; height: 50
                LivePart { objectName: "livePart"; part: part; spot: parent }
                Rectangle { id: part; objectName: "part"; anchors.fill: parent }
            })",
                          QUrl(QStringLiteral("qrc:/alone.qml")));
        // This scene has no window at all, so only parentage and size are checked; the width of 50
        // shows that the anchors still fill the declared parent.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *livePart = root->findChild<LivePart *>(QStringLiteral("livePart"));
        auto *part = root->findChild<QQuickItem *>(QStringLiteral("part"));
        QVERIFY(!livePart->isLifted());
        QCOMPARE(part->parentItem(), qobject_cast<QQuickItem *>(root.get()));
        QCOMPARE(part->width(), 50.0);
    }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // True when the window draws with the software renderer; set again by init() for each test.
    bool m_software = false;
};

// Windows need a GUI application object, which QTEST_MAIN creates.
QTEST_MAIN(tst_StillLayer)
#include "tst_StillLayer.moc"

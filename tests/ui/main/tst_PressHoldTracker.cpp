/*
 * Drives a PressHoldTracker with synthetic touch and mouse events sent through a real
 * QQuickWindow, and counts its press and release signals. Before each test, init() builds a fresh
 * window with one tracker under a GrabThief and a second directly under the content item;
 * cleanup() destroys it again. Tests that end a press by something other than a lift go through
 * lose(), which turns one Loss value into the matching action. Event positions are window
 * coordinates, so they depend on the tracker rectangles chosen in init().
 */
#include "StrictWarnings.h"
#include "ui/main/PressHoldTracker.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// A parent that takes the touch or the mouse away from its child on the
// next movement, as a flickable does when it starts to scroll.
class GrabThief : public QQuickItem
{
public:
    explicit GrabThief(QQuickItem *parent) : QQuickItem(parent)
    {
        // Without this flag Qt does not call childMouseEventFilter() for events aimed at the
        // children.
        setFiltersChildMouseEvents(true);
        setAcceptTouchEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    // Off until lose() sets it, so the press itself reaches the child and only a later movement is
    // taken.
    bool steal = false;

protected:
    // Returning true keeps the event from the child; returning false lets it through. Only
    // movements are taken, so a press or a lift passes even while steal is set.
    bool childMouseEventFilter(QQuickItem *, QEvent *event) override
    {
        if (!steal)
            return false;
        if (event->type() == QEvent::TouchUpdate) {
            auto *touch = static_cast<QTouchEvent *>(event);
            // The grab is moved for each point in the event, which ends the child's hold on its
            // finger.
            for (const QEventPoint &point : touch->points())
                touch->setExclusiveGrabber(point, this);
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            grabMouse();
            return true;
        }
        return false;
    }
    // The QQuickItem default ignores these events. Accepting them lets this item keep the touch or
    // mouse sequence it has taken over.
    void touchEvent(QTouchEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// The press-and-hold contract, driven with real touch and mouse events
// through a window: one release after every press, whatever ends the press.
class tst_PressHoldTracker : public QObject
{
    Q_OBJECT

public:
    // Ways a press can end without the finger or button being lifted. Each value needs a branch in
    // lose() and a row in lostPressReleasesOnce_data(). itemDisabled uses the QQuickItem enabled
    // property, while turnedOff uses the tracker's own setIsEnabled().
    enum class Loss {
        touchCancel,
        touchGrabTaken,
        mouseGrabTaken,
        windowInactive,
        applicationInactive,
        hidden,
        itemDisabled,
        removedFromWindow,
        destroyed,
        turnedOff,
    };
    Q_ENUM(Loss)

private slots:
    // One touch device serves the whole run; the windows are rebuilt around it for each test.
    void initTestCase() { m_touch = QTest::createTouchDevice(); }

    void init()
    {
        failOnAnyWarning();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(400, 200);
        // The thief covers the whole window from (0, 0), so positions inside it equal window
        // positions. It owns nothing of m_b, which is why a stolen grab concerns m_a alone.
        m_thief = new GrabThief(m_window->contentItem());
        m_thief->setSize(QSizeF(400, 200));
        m_a = addTracker(QRectF(0, 0, 100, 100), m_thief);
        m_b = addTracker(QRectF(200, 0, 100, 100), m_window->contentItem());
        m_window->show();
        m_window->requestActivate();
        // The windowInactive case takes activation away, which means something only if the window
        // had it first.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        // m_other is set only by the windowInactive case; resetting it while null does nothing.
        m_other.reset();
        m_window.reset();
    }

    void touchPressSlideOffRelease()
    {
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        QCOMPARE(pressed.count(), 1);
        QVERIFY(m_a->isPressed());
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(60, 55), m_window.get());
        // (350, 150) lies outside both trackers: m_a spans 0 to 100 and m_b spans 200 to 300
        // across, both only 100 high. The hold must survive leaving the area and coming back, with
        // neither a release nor a second press.
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(350, 150), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(40, 40), m_window.get());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 0);
        // The lift happens outside the area and still has to give the one release.
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(350, 150), m_window.get());
        QCOMPARE(released.count(), 1);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(!m_a->isPressed());
    }

    void mousePressSlideOffRelease()
    {
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(pressed.count(), 1);
        // The mouse leaves the area with the button down; the release may only come with the
        // button.
        QTest::mouseMove(m_window.get(), QPoint(390, 190));
        QCOMPARE(released.count(), 0);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(390, 190));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    void touchOnDisabledPressesNothing()
    {
        m_a->setIsEnabled(false);
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(55, 50), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(55, 50), m_window.get());
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(released.count(), 0);
    }

    // A finger that landed while the tracker was off is picked up later. Enabling emits nothing by
    // itself; the next movement inside the area does, and the lift then gives the matching
    // release.
    void enabledWhileFingerDownPressesOnNextMove()
    {
        m_a->setIsEnabled(false);
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        m_a->setIsEnabled(true);
        QCOMPARE(pressed.count(), 0);
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(60, 50), m_window.get());
        // Touch moves reach items with the next frame.
        QTRY_COMPARE(pressed.count(), 1);
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(60, 50), m_window.get());
        QCOMPARE(released.count(), 1);
    }

    void disabledWhileHeldReleasesAtOnce()
    {
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        m_a->setIsEnabled(false);
        // Checked without waiting, so release has to be emitted from within setIsEnabled(false).
        QCOMPARE(released.count(), 1);
        QVERIFY(!m_a->isPressed());
        // Turning it on again does not press by itself; lifting calls nothing.
        m_a->setIsEnabled(true);
        QCOMPARE(pressed.count(), 1);
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(50, 50), m_window.get());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    // Some losses run with both input kinds, because a touch point and the mouse are grabbed
    // separately. The two grab rows each fit just one input kind.
    void lostPressReleasesOnce_data()
    {
        QTest::addColumn<Loss>("loss");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("touch cancelled") << Loss::touchCancel << false;
        QTest::newRow("touch grab taken") << Loss::touchGrabTaken << false;
        QTest::newRow("mouse grab taken") << Loss::mouseGrabTaken << true;
        QTest::newRow("window inactive") << Loss::windowInactive << false;
        QTest::newRow("window inactive, mouse") << Loss::windowInactive << true;
        QTest::newRow("application inactive") << Loss::applicationInactive << false;
        QTest::newRow("hidden") << Loss::hidden << false;
        QTest::newRow("item disabled") << Loss::itemDisabled << false;
        QTest::newRow("removed from the window") << Loss::removedFromWindow << false;
        QTest::newRow("destroyed") << Loss::destroyed << false;
        QTest::newRow("destroyed, mouse") << Loss::destroyed << true;
        QTest::newRow("turned off") << Loss::turnedOff << false;
    }
    void lostPressReleasesOnce()
    {
        QFETCH(Loss, loss);
        QFETCH(bool, byMouse);
        int presses = 0;
        int releases = 0;
        // Turns null when the destroyed case deletes the tracker, so the isPressed() check below
        // is skipped instead of reading a dead object.
        QPointer<PressHoldTracker> tracker = m_a;
        connect(m_a, &PressHoldTracker::press, this, [&] { ++presses; });
        connect(m_a, &PressHoldTracker::release, this, [&] { ++releases; });

        if (byMouse)
            QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(50, 50));
        else
            QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        QCOMPARE(presses, 1);

        lose(loss);
        // Waits, because some losses arrive late: a touch move, for one, may reach the items only
        // with the next frame.
        QTRY_COMPARE(releases, 1);
        if (tracker)
            QVERIFY(!tracker->isPressed());

        // The rest of that finger's touch neither presses again nor releases again.
        if (byMouse) {
            QTest::mouseMove(m_window.get(), QPoint(55, 50));
            QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(55, 50));
        } else {
            QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(55, 50), m_window.get());
            QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(55, 50), m_window.get());
        }
        QCOMPARE(presses, 1);
        QCOMPARE(releases, 1);
    }

    // The rows imply a corner radius limited to half the height, so 24 acts as 21. Point (1, 1) is
    // then about 28.3 from the arc centre (21, 21) and outside, while (7, 7) is about 19.8 away
    // and inside. With an unlimited 24 the centre would be (24, 24) and (7, 7) would be about
    // 24.04 away, so that row guards the limit.
    void touchAreaFollowsTheRoundedRectangle_data()
    {
        QTest::addColumn<qreal>("cornerRadius");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // 180 by 42: a radius of 24 rounds to a capsule, as the button is drawn.
        QTest::newRow("square corner") << 0.0 << QPointF(0.5, 0.5) << true;
        QTest::newRow("outside the rounded corner") << 24.0 << QPointF(1, 1) << false;
        QTest::newRow("outside the far corner") << 24.0 << QPointF(179, 41) << false;
        QTest::newRow("just inside the arc") << 24.0 << QPointF(7, 7) << true;
        QTest::newRow("centre") << 24.0 << QPointF(90, 21) << true;
        QTest::newRow("straight top edge") << 24.0 << QPointF(90, 0.5) << true;
        QTest::newRow("end of the capsule") << 24.0 << QPointF(0.5, 21) << true;
        QTest::newRow("beyond the frame") << 24.0 << QPointF(90, 43) << false;
        // With radius 4 the arc centre is (4, 4), and (0.5, 0.5) is about 4.95 from it. In the
        // next row x = 5 is already past the arc, so only the straight edge counts.
        QTest::newRow("small radius, outside its corner") << 4.0 << QPointF(0.5, 0.5) << false;
        QTest::newRow("small radius, beside its corner") << 4.0 << QPointF(5, 0.5) << true;
    }
    void touchAreaFollowsTheRoundedRectangle()
    {
        QFETCH(qreal, cornerRadius);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        // No window is needed: the hit test is asked directly, with size and corner radius as the
        // only settings.
        PressHoldTracker tracker;
        tracker.setSize(QSizeF(180, 42));
        tracker.setCornerRadius(cornerRadius);
        QCOMPARE(tracker.contains(point), inside);
    }

    void twoControlsAtOnce()
    {
        QSignalSpy pressedA(m_a, &PressHoldTracker::press);
        QSignalSpy releasedA(m_a, &PressHoldTracker::release);
        QSignalSpy pressedB(m_b, &PressHoldTracker::press);
        QSignalSpy releasedB(m_b, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        // A touch event describes all fingers that are down, so the resting one is listed as
        // stationary. Point 1 lands in m_b, which starts at x = 200.
        QTest::touchEvent(m_window.get(), m_touch).stationary(0).press(1, QPoint(250, 50), m_window.get());
        QCOMPARE(pressedA.count(), 1);
        QCOMPARE(pressedB.count(), 1);
        // Both moves are chained into one sequence, which is sent as a single event when the
        // temporary object ends with the statement.
        QTest::touchEvent(m_window.get(), m_touch)
            .move(0, QPoint(60, 60), m_window.get())
            .move(1, QPoint(240, 40), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(60, 60), m_window.get()).stationary(1);
        QCOMPARE(releasedA.count(), 1);
        QCOMPARE(releasedB.count(), 0);
        // Lifting finger 0 must end only the hold on m_a; m_b belongs to finger 1 and stays
        // pressed.
        QVERIFY(m_b->isPressed());
        QTest::touchEvent(m_window.get(), m_touch).release(1, QPoint(240, 40), m_window.get());
        QCOMPARE(releasedB.count(), 1);
        QCOMPARE(pressedA.count(), 1);
        QCOMPARE(pressedB.count(), 1);
    }

    // The first finger owns the hold. A second one landing in the same area, here at x = 70 beside
    // x = 30, neither presses again nor ends the hold when it lifts.
    void secondFingerOnTheSameControlIsIgnored()
    {
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(30, 50), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).stationary(0).press(1, QPoint(70, 50), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).stationary(0).release(1, QPoint(70, 50), m_window.get());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 0);
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(30, 50), m_window.get());
        QCOMPARE(released.count(), 1);
    }

private:
    // The rectangle is in the parent's coordinates. Both parents used here start at the window's
    // origin, so it can be read as window coordinates too.
    PressHoldTracker *addTracker(const QRectF &rect, QQuickItem *parent)
    {
        auto *tracker = new PressHoldTracker(parent);
        tracker->setPosition(rect.topLeft());
        tracker->setSize(rect.size());
        return tracker;
    }

    // Ends the current press on m_a in the given way. It expects a press to be active already, by
    // mouse for mouseGrabTaken and by touch for the touch cases.
    void lose(Loss loss)
    {
        switch (loss) {
        case Loss::touchCancel: {
            // Sent straight to the window, which has to pass the cancellation on to the item
            // holding the touch.
            QTouchEvent cancel(QEvent::TouchCancel, m_touch);
            QCoreApplication::sendEvent(m_window.get(), &cancel);
            break;
        }
        case Loss::touchGrabTaken:
            // The flag alone does nothing; the movement that follows makes the filter run and take
            // the grab. The target is still inside m_a, so leaving the area cannot be the cause.
            m_thief->steal = true;
            QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(70, 50), m_window.get());
            break;
        case Loss::mouseGrabTaken:
            m_thief->steal = true;
            QTest::mouseMove(m_window.get(), QPoint(70, 50));
            break;
        case Loss::windowInactive:
            // Kept in a member so that the second window stays active until cleanup(). Activation
            // is asynchronous, hence the wait before the first window is checked.
            m_other = std::make_unique<QQuickWindow>();
            m_other->setPosition(500, 0);
            m_other->resize(50, 50);
            m_other->show();
            m_other->requestActivate();
            QTRY_VERIFY(m_other->isActive());
            QVERIFY(!m_window->isActive());
            break;
        case Loss::applicationInactive:
            // What the platform reports when a call or another app takes over.
            emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
            break;
        case Loss::hidden:
            m_a->setVisible(false);
            break;
        case Loss::itemDisabled:
            m_a->setEnabled(false);
            break;
        case Loss::removedFromWindow:
            m_a->setParentItem(nullptr);
            break;
        case Loss::destroyed:
            delete m_a;
            // The fixture holds a raw pointer, so it is cleared along with the object. init() sets
            // it anew for the next test.
            m_a = nullptr;
            break;
        case Loss::turnedOff:
            m_a->setIsEnabled(false);
            break;
        }
    }

    QPointingDevice *m_touch = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickWindow> m_other;
    GrabThief *m_thief = nullptr;
    PressHoldTracker *m_a = nullptr;
    PressHoldTracker *m_b = nullptr;
};

// Windows need a QGuiApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(tst_PressHoldTracker)
#include "tst_PressHoldTracker.moc"

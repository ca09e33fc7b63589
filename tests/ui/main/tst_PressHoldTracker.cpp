/*
 * Drives PressHoldTracker with touch, mouse and key events through a window and counts its press
 * and release signals. init() builds a new window for every row with two trackers: m_a sits inside
 * a GrabThief that can take its contact away, m_b lies beside it. lose() ends a hold in each of
 * the ways named by Loss, and the tests then play the rest of the contact to see that nothing
 * fires twice. Tests about key repeats and nudges hand the tracker a VirtualClock, so that time
 * limits can be met to the millisecond, and take it away again before the clock goes out of scope.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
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
        // Makes the window offer the children's events to childMouseEventFilter() first. The item
        // also has to accept touch and the left button itself to carry on with a contact it has
        // taken.
        setFiltersChildMouseEvents(true);
        setAcceptTouchEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    // Off until lose() sets it, so the press itself always reaches the tracker and only a later
    // movement is taken.
    bool steal = false;

protected:
    // Takes the exclusive grab of the touch points, or the mouse grab, at the first movement after
    // steal was set. Returning true keeps that movement from the child, which learns of its loss
    // through the changed grab alone.
    bool childMouseEventFilter(QQuickItem *, QEvent *event) override
    {
        if (!steal)
            return false;
        if (event->type() == QEvent::TouchUpdate) {
            auto *touch = static_cast<QTouchEvent *>(event);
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
    // These accept the events that follow a theft, so the rest of the contact stays with this item
    // and does not look for another receiver.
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
    // The ways a hold can end without the finger, button or key being let go. itemDisabled uses
    // the item's general setEnabled(), turnedOff the tracker's own setIsEnabled(); the two are
    // separate switches. A new value needs a case in lose() and a row in the table.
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
        focusLost,
    };
    Q_ENUM(Loss)

    enum class Contact { touch, mouse, key };
    Q_ENUM(Contact)

    enum class NudgeCase { plain, twice, turnedOffDuring, hiddenDuring, whileHeld, turnedOff, noClock };
    Q_ENUM(NudgeCase)

private slots:
    // One touch device serves the whole run, while the windows are made anew for each row.
    void initTestCase() { m_touch = QTest::createTouchDevice(); }

    void init()
    {
        failOnAnyWarning();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(400, 200);
        // The thief covers the whole window and holds m_a. m_b is added to the content item after
        // it and so lies above it, out of its reach.
        m_thief = new GrabThief(m_window->contentItem());
        m_thief->setSize(QSizeF(400, 200));
        m_a = addTracker(QRectF(0, 0, 100, 100), m_thief);
        m_b = addTracker(QRectF(200, 0, 100, 100), m_window->contentItem());
        m_window->show();
        m_window->requestActivate();
        // Key events and the windowInactive case depend on an active window, so no test may start
        // before that.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        // The trackers and the thief belong to the window's items and go with it. Their plain
        // pointers are set again by init() before the next use.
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
        // Far outside the tracker, which covers 0 to 100 in both directions. Once pressed, the
        // hold follows the finger and not the area, so neither leaving nor coming back counts.
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(350, 150), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(40, 40), m_window.get());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 0);
        // Lifted outside the tracker, and the release still has to arrive.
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
        QTest::mouseMove(m_window.get(), QPoint(390, 190));
        QCOMPARE(released.count(), 0);
        // The same rule for the mouse: the button is let go outside the tracker and still ends the
        // hold.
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
        // A movement is part of the test because a finger already down can press on its next move,
        // as the following test shows. That must not happen while the tracker is off.
        QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(55, 50), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(55, 50), m_window.get());
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(released.count(), 0);
    }

    void enabledWhileFingerDownPressesOnNextMove()
    {
        m_a->setIsEnabled(false);
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        m_a->setIsEnabled(true);
        // Turning the tracker on is no press in itself; the finger has to move first.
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
        // Compared directly and without waiting: the release must have been sent by the time
        // setIsEnabled() returns.
        QCOMPARE(released.count(), 1);
        QVERIFY(!m_a->isPressed());
        // Turning it on again does not press by itself; lifting calls nothing.
        m_a->setIsEnabled(true);
        QCOMPARE(pressed.count(), 1);
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(50, 50), m_window.get());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    // Pairs each loss with the contacts it can strike. A cancelled or stolen touch needs a finger
    // and lost focus needs a key, while closing, hiding or turning off is tried with more than one
    // kind.
    void lostPressReleasesOnce_data()
    {
        QTest::addColumn<Loss>("loss");
        QTest::addColumn<Contact>("contact");
        QTest::newRow("touch cancelled") << Loss::touchCancel << Contact::touch;
        QTest::newRow("touch grab taken") << Loss::touchGrabTaken << Contact::touch;
        QTest::newRow("mouse grab taken") << Loss::mouseGrabTaken << Contact::mouse;
        QTest::newRow("window inactive") << Loss::windowInactive << Contact::touch;
        QTest::newRow("window inactive, mouse") << Loss::windowInactive << Contact::mouse;
        QTest::newRow("application inactive") << Loss::applicationInactive << Contact::touch;
        QTest::newRow("hidden") << Loss::hidden << Contact::touch;
        QTest::newRow("item disabled") << Loss::itemDisabled << Contact::touch;
        QTest::newRow("removed from the window") << Loss::removedFromWindow << Contact::touch;
        QTest::newRow("destroyed") << Loss::destroyed << Contact::touch;
        QTest::newRow("destroyed, mouse") << Loss::destroyed << Contact::mouse;
        QTest::newRow("turned off") << Loss::turnedOff << Contact::touch;
        QTest::newRow("key, focus lost") << Loss::focusLost << Contact::key;
        QTest::newRow("key, window inactive") << Loss::windowInactive << Contact::key;
        QTest::newRow("key, application inactive") << Loss::applicationInactive << Contact::key;
        QTest::newRow("key, hidden") << Loss::hidden << Contact::key;
        QTest::newRow("key, item disabled") << Loss::itemDisabled << Contact::key;
        QTest::newRow("key, removed from the window") << Loss::removedFromWindow << Contact::key;
        QTest::newRow("key, destroyed") << Loss::destroyed << Contact::key;
        QTest::newRow("key, turned off") << Loss::turnedOff << Contact::key;
    }
    void lostPressReleasesOnce()
    {
        QFETCH(Loss, loss);
        QFETCH(Contact, contact);
        int presses = 0;
        int releases = 0;
        // The destroyed rows delete the tracker in the middle of the test, and the guarded pointer
        // turns null then. The two counters belong to the test and stay valid, so a release sent
        // while the tracker is being destroyed is still counted.
        QPointer<PressHoldTracker> tracker = m_a;
        connect(m_a, &PressHoldTracker::press, this, [&] { ++presses; });
        connect(m_a, &PressHoldTracker::release, this, [&] { ++releases; });

        if (contact == Contact::mouse) {
            QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(50, 50));
        } else if (contact == Contact::key) {
            // Keys go to the item with the active focus, so without this the press would not reach
            // the tracker.
            m_a->forceActiveFocus();
            QTest::keyPress(m_window.get(), Qt::Key_Space);
        } else {
            QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        }
        QCOMPARE(presses, 1);

        lose(loss);
        // Some losses take effect at once, others through the event loop, such as a change of the
        // active window or a touch movement delivered with the next frame.
        QTRY_COMPARE(releases, 1);
        if (tracker)
            QVERIFY(!tracker->isPressed());

        // The rest of that finger's touch (or key's hold) neither presses
        // again nor releases again.
        if (contact == Contact::mouse) {
            QTest::mouseMove(m_window.get(), QPoint(55, 50));
            QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(55, 50));
        } else if (contact == Contact::key) {
            // The key is still down, so the system goes on sending repeats. One is sent before the
            // focus returns and one after it: getting the focus back must not turn a repeat into a
            // new press.
            sendKey(QEvent::KeyPress, Qt::Key_Space, true);
            // The tracker may have been deleted or taken out of its window by now, and then it
            // cannot take the focus.
            if (tracker && tracker->window())
                tracker->forceActiveFocus();
            sendKey(QEvent::KeyPress, Qt::Key_Space, true);
            QTest::keyRelease(m_window.get(), Qt::Key_Space);
        } else {
            QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(55, 50), m_window.get());
            // After a theft or a cancel the lift may arrive as well, and must not count as a
            // second release.
            QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(55, 50), m_window.get());
        }
        QCOMPARE(presses, 1);
        QCOMPARE(releases, 1);
    }

    void touchAreaFollowsTheRoundedRectangle_data()
    {
        QTest::addColumn<qreal>("cornerRadius");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // 180 by 42: a radius of 24 rounds to a capsule, as the button is drawn.
        QTest::newRow("square corner") << 0.0 << QPointF(0.5, 0.5) << true;
        // The height of 42 holds the radius to 21, with the corner's centre at (21, 21). The point
        // (1, 1) is 20 away in both directions, about 28.3 in all, and so outside.
        QTest::newRow("outside the rounded corner") << 24.0 << QPointF(1, 1) << false;
        QTest::newRow("outside the far corner") << 24.0 << QPointF(179, 41) << false;
        // Tells a limited radius from an unlimited one. From (21, 21) the distance is about 19.8,
        // inside 21; with the full 24 it would be about 24.04 from (24, 24), just outside.
        QTest::newRow("just inside the arc") << 24.0 << QPointF(7, 7) << true;
        QTest::newRow("centre") << 24.0 << QPointF(90, 21) << true;
        QTest::newRow("straight top edge") << 24.0 << QPointF(90, 0.5) << true;
        QTest::newRow("end of the capsule") << 24.0 << QPointF(0.5, 21) << true;
        QTest::newRow("beyond the frame") << 24.0 << QPointF(90, 43) << false;
        // The corner's centre is at (4, 4), 3.5 away in both directions, about 4.95 in all and
        // more than the radius of 4. In the next row x = 5 is past the corner, where the edge is
        // straight.
        QTest::newRow("small radius, outside its corner") << 4.0 << QPointF(0.5, 0.5) << false;
        QTest::newRow("small radius, beside its corner") << 4.0 << QPointF(5, 0.5) << true;
    }
    void touchAreaFollowsTheRoundedRectangle()
    {
        QFETCH(qreal, cornerRadius);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        // Needs no window: the answer depends on the size and the corner radius alone.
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
        // A touch event describes all fingers on the screen, so the first one is sent along as not
        // moving while the second goes down.
        QTest::touchEvent(m_window.get(), m_touch).stationary(0).press(1, QPoint(250, 50), m_window.get());
        QCOMPARE(pressedA.count(), 1);
        QCOMPARE(pressedB.count(), 1);
        QTest::touchEvent(m_window.get(), m_touch)
            .move(0, QPoint(60, 60), m_window.get())
            .move(1, QPoint(240, 40), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(60, 60), m_window.get()).stationary(1);
        // Lifting one finger may end only its own tracker's hold; the other axle's button, so to
        // speak, stays down.
        QCOMPARE(releasedA.count(), 1);
        QCOMPARE(releasedB.count(), 0);
        QVERIFY(m_b->isPressed());
        QTest::touchEvent(m_window.get(), m_touch).release(1, QPoint(240, 40), m_window.get());
        QCOMPARE(releasedB.count(), 1);
        QCOMPARE(pressedA.count(), 1);
        QCOMPARE(pressedB.count(), 1);
    }

    void secondFingerOnTheSameControlIsIgnored()
    {
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(30, 50), m_window.get());
        QTest::touchEvent(m_window.get(), m_touch).stationary(0).press(1, QPoint(70, 50), m_window.get());
        // The first finger owns the hold. The second one neither presses again nor ends the hold
        // when it lifts.
        QTest::touchEvent(m_window.get(), m_touch).stationary(0).release(1, QPoint(70, 50), m_window.get());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 0);
        QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(30, 50), m_window.get());
        QCOMPARE(released.count(), 1);
    }

    void keyHoldsLikeAFinger_data()
    {
        // The key travels through the table as an int and is turned back into a Qt::Key where it
        // is used.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("presses");
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }
    void keyHoldsLikeAFinger()
    {
        QFETCH(int, key);
        QFETCH(bool, presses);
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        QVERIFY(m_a->activeFocusOnTab());
        m_a->forceActiveFocus();
        QTest::keyPress(m_window.get(), Qt::Key(key));
        QCOMPARE(pressed.count(), presses ? 1 : 0);
        QCOMPARE(m_a->isPressed(), presses);
        // A held key repeats its press (and under X its release) until it is let go.
        for (int i = 0; i < 5; ++i) {
            // Both events are marked as repeats, and that mark is what lets the tracker pass over
            // them.
            sendKey(QEvent::KeyRelease, Qt::Key(key), true);
            sendKey(QEvent::KeyPress, Qt::Key(key), true);
        }
        QCOMPARE(pressed.count(), presses ? 1 : 0);
        QCOMPARE(released.count(), 0);
        QCOMPARE(m_a->isPressed(), presses);
        QTest::keyRelease(m_window.get(), Qt::Key(key));
        // No scheduler is set in this test, and the release follows the key at once. With one set,
        // it waits for the repeat gap, as the next test shows.
        QCOMPARE(released.count(), presses ? 1 : 0);
        QVERIFY(!m_a->isPressed());
        QCOMPARE(pressed.count(), presses ? 1 : 0);
    }

    // Under X a held key's repeat may come as a plain release and press.
    void keyRepeatAsReleaseAndPressContinuesTheHold_data()
    {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<bool>("continues");
        QTest::newRow("at once") << qint64(0) << true;
        // The limit is exact: one millisecond less than the gap continues the hold, the full gap
        // ends it.
        QTest::newRow("just inside the gap") << qint64(PressHoldTracker::kKeyRepeatGap.count() - 1) << true;
        QTest::newRow("after the gap: a new press") << qint64(PressHoldTracker::kKeyRepeatGap.count()) << false;
    }
    void keyRepeatAsReleaseAndPressContinuesTheHold()
    {
        QFETCH(qint64, gapMs);
        QFETCH(bool, continues);
        VirtualClock clock;
        // The waiting after a key release runs on this clock, so the gap can be played without
        // real time passing.
        m_a->setScheduler(&clock);
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        m_a->forceActiveFocus();
        QTest::keyPress(m_window.get(), Qt::Key_Space);
        for (int i = 0; i < 3; ++i) {
            QTest::keyRelease(m_window.get(), Qt::Key_Space);
            clock.advance(gapMs);
            QTest::keyPress(m_window.get(), Qt::Key_Space);
        }
        // The first press and three rounds of release and press: 4 presses and 3 releases when
        // every gap is too long, but one press and no release when the rounds join into one hold.
        QCOMPARE(pressed.count(), continues ? 1 : 4);
        QCOMPARE(released.count(), continues ? 0 : 3);
        QTest::keyRelease(m_window.get(), Qt::Key_Space);
        // The last release ends the hold once the gap has passed.
        clock.advance(PressHoldTracker::kKeyRepeatGap.count() - 1);
        QCOMPARE(released.count(), continues ? 0 : 3);
        // The last millisecond of the gap. Up to here the tracker could not know whether another
        // press would follow.
        clock.advance(1);
        QCOMPARE(released.count(), continues ? 1 : 4);
        QVERIFY(!m_a->isPressed());
        // The clock is a local and dies before cleanup() destroys the tracker, which must not keep
        // a pointer to it.
        m_a->setScheduler(nullptr);
    }

    void keyOnTurnedOffPressesNothing()
    {
        m_a->setIsEnabled(false);
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        m_a->forceActiveFocus();
        QTest::keyPress(m_window.get(), Qt::Key_Space);
        // Turned on while the key is still down: only a new key press presses.
        m_a->setIsEnabled(true);
        // A key differs from a finger here: a finger already down presses on its next move, while
        // a held key's repeats do not press. Only a fresh key press counts.
        sendKey(QEvent::KeyPress, Qt::Key_Space, true);
        QTest::keyRelease(m_window.get(), Qt::Key_Space);
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(released.count(), 0);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    void pressEndsWithTheContactThatMadeIt()
    {
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        QSignalSpy released(m_a, &PressHoldTracker::release);
        m_a->forceActiveFocus();
        QTest::keyPress(m_window.get(), Qt::Key_Space);
        // A click during the key's hold neither ends it nor presses again.
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(50, 50));
        // The hold belongs to the key that began it, so letting go of another contact must leave
        // it alone.
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 0);
        QTest::keyRelease(m_window.get(), Qt::Key_Space);
        QCOMPARE(released.count(), 1);
    }

    // The accessible press: held for a fixed time on the scheduler, never longer.
    void nudgeIsBounded_data()
    {
        QTest::addColumn<NudgeCase>("nudgeCase");
        QTest::addColumn<int>("presses");
        // The clock's time at which the release has to come; -1 stands for none during the loop.
        QTest::addColumn<qint64>("releasedAtMs");
        const qint64 full = PressHoldTracker::kNudgeTime.count();
        QTest::newRow("one nudge") << NudgeCase::plain << 1 << full;
        QTest::newRow("a second nudge does not lengthen it") << NudgeCase::twice << 1 << full;
        // The loop acts before it advances, so at ms 100 the clock also reads 100, and the release
        // must carry just that time.
        QTest::newRow("turned off during it") << NudgeCase::turnedOffDuring << 1 << qint64(100);
        QTest::newRow("hidden during it") << NudgeCase::hiddenDuring << 1 << qint64(100);
        QTest::newRow("while a finger holds it") << NudgeCase::whileHeld << 1 << qint64(-1);
        QTest::newRow("turned off") << NudgeCase::turnedOff << 0 << qint64(-1);
        QTest::newRow("without a clock") << NudgeCase::noClock << 0 << qint64(-1);
    }
    void nudgeIsBounded()
    {
        QFETCH(NudgeCase, nudgeCase);
        QFETCH(int, presses);
        QFETCH(qint64, releasedAtMs);
        VirtualClock clock;
        if (nudgeCase != NudgeCase::noClock)
            m_a->setScheduler(&clock);
        qint64 releasedAt = -1;
        QSignalSpy pressed(m_a, &PressHoldTracker::press);
        // Notes the time of the release and checks that none was noted before, so a second release
        // fails even though the final comparison looks at one value.
        connect(m_a, &PressHoldTracker::release, this, [&] {
            QCOMPARE(releasedAt, qint64(-1));
            releasedAt = clock.elapsedMs();
        });
        if (nudgeCase == NudgeCase::turnedOff)
            m_a->setIsEnabled(false);
        // The finger is down before the nudge comes. The one expected press is the finger's, and
        // the nudge must add nothing to it.
        if (nudgeCase == NudgeCase::whileHeld)
            QTest::touchEvent(m_window.get(), m_touch).press(0, QPoint(50, 50), m_window.get());
        m_a->nudge();
        // A nudge presses within the call itself, before the clock moves.
        QCOMPARE(m_a->isPressed(), presses == 1);
        // 60 steps of 50 ms. The 3 seconds have to be longer than the nudge time, or its end would
        // not be seen. The second nudge comes at 300 ms and must not move that end.
        for (int ms = 0; ms < 3000; ms += 50) {
            if (ms == 100 && nudgeCase == NudgeCase::turnedOffDuring)
                m_a->setIsEnabled(false);
            if (ms == 100 && nudgeCase == NudgeCase::hiddenDuring)
                m_a->setVisible(false);
            if (ms == 300 && nudgeCase == NudgeCase::twice)
                m_a->nudge();
            // Turning the tracker on again after its nudge was cut short must not bring the press
            // back.
            if (ms == 600 && nudgeCase == NudgeCase::turnedOffDuring)
                m_a->setIsEnabled(true);
            clock.advance(50);
        }
        QCOMPARE(pressed.count(), presses);
        QCOMPARE(releasedAt, releasedAtMs);
        if (nudgeCase == NudgeCase::whileHeld) {
            // The finger's press is the finger's: it ends when it lifts.
            QVERIFY(m_a->isPressed());
            QTest::touchEvent(m_window.get(), m_touch).release(0, QPoint(50, 50), m_window.get());
            QCOMPARE(releasedAt, clock.elapsedMs());
        }
        QVERIFY(!m_a->isPressed());
        m_a->setScheduler(nullptr);
    }

private:
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat)
    {
        // Built by hand because the repeat mark has to be set, which QTest's key functions do not
        // offer. sendEvent() delivers at once, and the window passes the event on to the item with
        // the focus.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(m_window.get(), &event);
    }

    // The tracker is handed to its parent item and is not freed here. Its place is relative to
    // that parent, which for both trackers starts at the window's corner.
    PressHoldTracker *addTracker(const QRectF &rect, QQuickItem *parent)
    {
        auto *tracker = new PressHoldTracker(parent);
        tracker->setPosition(rect.topLeft());
        tracker->setSize(rect.size());
        return tracker;
    }

    // Brings about the loss and checks nothing of the tracker; that is left to the caller. It acts
    // on m_a, which must be in a hold that fits the loss.
    void lose(Loss loss)
    {
        switch (loss) {
        case Loss::touchCancel: {
            QTouchEvent cancel(QEvent::TouchCancel, m_touch);
            QCoreApplication::sendEvent(m_window.get(), &cancel);
            break;
        }
        case Loss::touchGrabTaken:
            // The theft happens in the filter, on the movement sent next. Setting the flag alone
            // changes nothing for the tracker.
            m_thief->steal = true;
            QTest::touchEvent(m_window.get(), m_touch).move(0, QPoint(70, 50), m_window.get());
            break;
        case Loss::mouseGrabTaken:
            m_thief->steal = true;
            QTest::mouseMove(m_window.get(), QPoint(70, 50));
            break;
        case Loss::windowInactive:
            // A second window takes the activation away. It is kept in a member so that it stays
            // open until cleanup(), as closing it here could hand the activation back.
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
            // Without a parent item the tracker belongs to no window, so the window's later events
            // no longer reach it.
            m_a->setParentItem(nullptr);
            break;
        case Loss::destroyed:
            delete m_a;
            // Set to null so that nothing touches the deleted tracker through this member; the
            // test's own guarded pointer clears by itself.
            m_a = nullptr;
            break;
        case Loss::turnedOff:
            m_a->setIsEnabled(false);
            break;
        case Loss::focusLost:
            // The focus moves within the same window, so the window's activation has no part in
            // this loss.
            m_b->forceActiveFocus();
            break;
        }
    }

    QPointingDevice *m_touch = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Set only by the windowInactive loss and empty otherwise.
    std::unique_ptr<QQuickWindow> m_other;
    GrabThief *m_thief = nullptr;
    PressHoldTracker *m_a = nullptr;
    PressHoldTracker *m_b = nullptr;
};

// QTest calls the private slots as tests, except the init and cleanup functions and the _data
// tables, which it pairs with the test of the same name.
QTEST_MAIN(tst_PressHoldTracker)
#include "tst_PressHoldTracker.moc"

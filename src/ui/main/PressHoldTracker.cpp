/*
 * Turns touch, mouse, key and nudge input into paired press() and release() signals. The input
 * handlers record what is down in m_touchId, m_mouseDown and m_key, then go through
 * contactChanged() and contactEnded(), where m_holder names the one contact that owns the press.
 * endPress() returns at once when nothing is pressed, so several causes ending the same press give
 * a single release(). abandon() serves losses without a lift: it forgets every contact, drops the
 * grabs and then ends the press.
 */
#include "PressHoldTracker.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

PressHoldTracker::PressHoldTracker(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    // A surrounding flickable must not take the finger away.
    setKeepTouchGrab(true);
    setKeepMouseGrab(true);
    // A keyboard user reaches it with Tab and holds it with Space or Enter.
    setActiveFocusOnTab(true);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            abandon();
    });
}

PressHoldTracker::~PressHoldTracker()
{
    QObject::disconnect(m_windowActive);
    endPress();
}

void PressHoldTracker::setIsEnabled(bool enabled)
{
    // Stored before endPress(), so a handler of release() already reads isEnabled() as false.
    m_isEnabled = enabled;
    // A later movement of a finger still down may press again, so the finger is kept.
    if (!enabled)
        endPress();
    emit isEnabledChanged();
}

void PressHoldTracker::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
}

bool PressHoldTracker::contains(const QPointF &point) const
{
    if (!QQuickItem::contains(point))
        return false;
    // As drawn: the corners never round past half the shorter side.
    const qreal radius = std::min(m_cornerRadius, std::min(width(), height()) / 2);
    if (radius <= 0)
        return true;
    // Distance from the nearest corner circle's centre, in the corner squares only.
    const qreal dx = std::max(radius - point.x(), point.x() - (width() - radius));
    const qreal dy = std::max(radius - point.y(), point.y() - (height() - radius));
    // Only a point inside a corner square has both distances positive. In a 100 by 40 area with
    // cornerRadius 30 the radius is cut to 20: the point (5, 5) gives dx = dy = 15 and a distance
    // of about 21.2, so it is outside, while (5, 20) gives dy = 0 and is inside.
    if (dx <= 0 || dy <= 0)
        return true;
    return std::hypot(dx, dy) <= radius;
}

void PressHoldTracker::setScheduler(Scheduler *scheduler)
{
    m_scheduler = scheduler;
}

void PressHoldTracker::nudge()
{
    // Nothing could end it.
    if (!m_scheduler)
        return;
    contactChanged(Contact::nudge);
    // The holder is not the nudge when the area is disabled, another contact holds the press or a
    // press() handler has already ended it. A valid m_nudgeEnd means an earlier nudge is still
    // running, and its release time is not extended.
    if (m_holder != Contact::nudge || m_nudgeEnd.isValid())
        return;
    m_nudgeEnd = m_scheduler->schedule(this, kNudgeTime, [this] {
        m_nudgeEnd = {};
        contactEnded(Contact::nudge);
    });
}

void PressHoldTracker::touchEvent(QTouchEvent *event)
{
    if (event->type() == QEvent::TouchCancel) {
        abandon();
        event->accept();
        return;
    }
    bool ours = false;
    for (qsizetype i = 0; i < event->pointCount(); ++i) {
        QEventPoint &point = event->point(i);
        if (!m_touchId && point.state() == QEventPoint::Pressed) {
            // The finger is remembered even while disabled, when contactChanged() does nothing; a
            // later event for it can then press once the area is enabled.
            m_touchId = point.id();
            event->setExclusiveGrabber(point, this);
            point.setAccepted(true);
            ours = true;
            contactChanged(Contact::touch);
        } else if (m_touchId && point.id() == *m_touchId) {
            point.setAccepted(true);
            ours = true;
            if (point.state() == QEventPoint::Released) {
                // Cleared before the release, so a touchUngrabEvent() arriving from here on finds
                // no finger and abandons nothing.
                m_touchId.reset();
                contactEnded(Contact::touch);
            } else {
                contactChanged(Contact::touch);
            }
        } else {
            // Another finger belongs to whatever lies under it.
            point.setAccepted(false);
        }
    }
    event->setAccepted(ours);
}

void PressHoldTracker::touchUngrabEvent()
{
    if (m_touchId)
        abandon();
}

void PressHoldTracker::mousePressEvent(QMouseEvent *event)
{
    // While a finger is followed, mouse events must not start a second contact.
    if (m_touchId) {
        event->ignore();
        return;
    }
    m_mouseDown = true;
    event->accept();
    contactChanged(Contact::mouse);
}

void PressHoldTracker::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mouseDown) {
        event->ignore();
        return;
    }
    event->accept();
    contactChanged(Contact::mouse);
}

void PressHoldTracker::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_mouseDown) {
        event->ignore();
        return;
    }
    m_mouseDown = false;
    event->accept();
    contactEnded(Contact::mouse);
}

void PressHoldTracker::mouseUngrabEvent()
{
    if (m_mouseDown)
        abandon();
}

static bool isPressKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

void PressHoldTracker::keyPressEvent(QKeyEvent *event)
{
    if (!isPressKey(event->key())) {
        event->ignore();
        return;
    }
    event->accept();
    // The key's release a moment ago was a repeat's: the hold goes on.
    if (m_keyEnd.isValid() && m_key == event->key()) {
        // m_key and the press stay untouched. A release followed 10 ms later by a press of the
        // same key is within kKeyRepeatGap (40 ms), so no release() goes out.
        m_keyEnd.cancel();
        m_keyEnd = {};
        return;
    }
    // A held key repeats; the first press is the only one.
    if (event->isAutoRepeat() || m_key)
        return;
    m_key = event->key();
    contactChanged(Contact::key);
}

void PressHoldTracker::keyReleaseEvent(QKeyEvent *event)
{
    if (!isPressKey(event->key())) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || m_key != event->key() || m_keyEnd.isValid())
        return;
    // The wait matters only when the key owns the press. m_key stays set meanwhile, so the next
    // press can be matched to it and a different press key is ignored.
    if (m_scheduler && m_holder == Contact::key) {
        m_keyEnd = m_scheduler->schedule(this, kKeyRepeatGap, [this] {
            m_keyEnd = {};
            m_key.reset();
            contactEnded(Contact::key);
        });
        return;
    }
    m_key.reset();
    contactEnded(Contact::key);
}

void PressHoldTracker::itemChange(ItemChange change, const ItemChangeData &value)
{
    switch (change) {
    case ItemSceneChange:
        watchWindow(value.window);
        if (!value.window)
            abandon();
        break;
    case ItemVisibleHasChanged:
    case ItemEnabledHasChanged:
        if (!value.boolValue)
            abandon();
        break;
    // Only a press held by the key ends here; one held by a finger, the mouse or a nudge goes on.
    case ItemActiveFocusHasChanged:
        // The key's release now goes elsewhere.
        if (!value.boolValue && m_key) {
            m_key.reset();
            m_keyEnd.cancel();
            m_keyEnd = {};
            contactEnded(Contact::key);
        }
        break;
    default:
        break;
    }
    QQuickItem::itemChange(change, value);
}

void PressHoldTracker::contactChanged(Contact contact)
{
    if (!m_isEnabled || m_isPressed)
        return;
    // Both fields are set before press() is emitted, so a handler that disables the area at once
    // still gets its release().
    m_isPressed = true;
    m_holder = contact;
    // The command first: the pressed look's bindings and animations can wait.
    emit press();
    emit isPressedChanged();
}

void PressHoldTracker::contactEnded(Contact contact)
{
    if (m_holder == contact)
        endPress();
}

void PressHoldTracker::abandon()
{
    const bool hadTouch = m_touchId.has_value();
    const bool hadMouse = m_mouseDown;
    // The records are copied and cleared before ungrabbing, because the ungrab handlers call
    // abandon() again if they still see a finger or a mouse button down.
    m_touchId.reset();
    m_mouseDown = false;
    m_key.reset();
    m_keyEnd.cancel();
    m_keyEnd = {};
    // Drop the grabs so the rest of that touch reaches nothing here.
    if (hadTouch && window())
        ungrabTouchPoints();
    if (hadMouse && window())
        ungrabMouse();
    endPress();
}

void PressHoldTracker::endPress()
{
    if (!m_isPressed)
        return;
    m_isPressed = false;
    m_holder = Contact::none;
    m_nudgeEnd.cancel();
    m_nudgeEnd = {};
    emit release();
    emit isPressedChanged();
}

void PressHoldTracker::watchWindow(QQuickWindow *window)
{
    // The previous window's connection goes first; otherwise that window losing activation would
    // end a press made in the new one.
    QObject::disconnect(m_windowActive);
    if (!window)
        return;
    m_windowActive = connect(window, &QWindow::activeChanged, this, [this, window] {
        if (!window->isActive())
            abandon();
    });
}

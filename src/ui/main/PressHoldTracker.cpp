/*
 * Turns touch and mouse input into paired press and release signals. The event handlers record
 * which contact is held and pass it on to contactChanged() or contactEnded(), while a loss without
 * a lift goes through abandon(), which also forgets the contact. All these endings meet in
 * endPress(), where the pressed flag lets out one release per press. Turning isEnabled off ends
 * the press but keeps the contact.
 */
#include "PressHoldTracker.h"

#include <QGuiApplication>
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
    // Zero or less on either axis puts the point outside the corner squares, where the plain
    // rectangle test is enough.
    if (dx <= 0 || dy <= 0)
        return true;
    // With a 100 by 40 area and radius 20, point (10, 10) is about 14.1 from the corner centre and
    // counts as inside; (2, 2) is about 25.5 away and does not.
    return std::hypot(dx, dy) <= radius;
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
            m_touchId = point.id();
            // The exclusive grab keeps this finger's later events coming here even after it slides
            // off the area.
            event->setExclusiveGrabber(point, this);
            point.setAccepted(true);
            ours = true;
            contactChanged();
        } else if (m_touchId && point.id() == *m_touchId) {
            point.setAccepted(true);
            ours = true;
            if (point.state() == QEventPoint::Released) {
                // Cleared before the release goes out, so that whatever the release triggers, such
                // as hiding the item, finds no finger left to abandon.
                m_touchId.reset();
                contactEnded();
            } else {
                contactChanged();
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
    // A lift has already cleared the id, so only a grab lost in mid-hold counts as an abandoned
    // press.
    if (m_touchId)
        abandon();
}

void PressHoldTracker::mousePressEvent(QMouseEvent *event)
{
    // A mouse press during a held touch is refused, so that its release cannot end the finger's
    // press.
    if (m_touchId) {
        event->ignore();
        return;
    }
    m_mouseDown = true;
    event->accept();
    contactChanged();
}

void PressHoldTracker::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mouseDown) {
        event->ignore();
        return;
    }
    event->accept();
    contactChanged();
}

void PressHoldTracker::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_mouseDown) {
        event->ignore();
        return;
    }
    m_mouseDown = false;
    event->accept();
    contactEnded();
}

void PressHoldTracker::mouseUngrabEvent()
{
    if (m_mouseDown)
        abandon();
}

void PressHoldTracker::itemChange(ItemChange change, const ItemChangeData &value)
{
    switch (change) {
    case ItemSceneChange:
        // Also called with a null window, which drops the connection to the old one.
        watchWindow(value.window);
        if (!value.window)
            abandon();
        break;
    // This and the enabled change report the effective state, so hiding or disabling a parent item
    // ends the press too.
    case ItemVisibleHasChanged:
        if (!value.boolValue)
            abandon();
        break;
    case ItemEnabledHasChanged:
        if (!value.boolValue)
            abandon();
        break;
    default:
        break;
    }
    QQuickItem::itemChange(change, value);
}

void PressHoldTracker::contactChanged()
{
    // Moves arrive here as well as presses. The pressed flag keeps a drag from pressing again, and
    // a contact held while isEnabled was off presses on its first event after it is turned on.
    if (!m_isEnabled || m_isPressed)
        return;
    m_isPressed = true;
    // The command first: the pressed look's bindings and animations can wait.
    emit press();
    emit isPressedChanged();
}

void PressHoldTracker::contactEnded()
{
    endPress();
}

void PressHoldTracker::abandon()
{
    // The contact is noted and cleared before the grabs are dropped, because dropping them calls
    // the ungrab handlers, which would otherwise come back into this method.
    const bool hadTouch = m_touchId.has_value();
    const bool hadMouse = m_mouseDown;
    m_touchId.reset();
    m_mouseDown = false;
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
    // Cleared before the signals, so a handler that ends the press again, for example by turning
    // isEnabled off, cannot cause a second release.
    m_isPressed = false;
    emit release();
    emit isPressedChanged();
}

void PressHoldTracker::watchWindow(QQuickWindow *window)
{
    // At most one window is watched at a time; without this, a window the item has left could
    // still end its press.
    QObject::disconnect(m_windowActive);
    if (!window)
        return;
    m_windowActive = connect(window, &QWindow::activeChanged, this, [this, window] {
        if (!window->isActive())
            abandon();
    });
}

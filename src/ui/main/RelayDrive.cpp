/*
 * Forwards the press() and release() of one PressHoldTracker to a BleManager as relay commands.
 * switchOn() keeps the control and link it used in m_onControl and m_onLink, and switchOff() uses
 * those copies, so changing either property during a press does not redirect the OFF. m_on makes
 * repeated calls of switchOff() harmless.
 */
#include "RelayDrive.h"

RelayDrive::RelayDrive(QObject *parent) : QObject(parent) {}

RelayDrive::~RelayDrive()
{
    QObject::disconnect(m_pressConnection);
    QObject::disconnect(m_releaseConnection);
    QObject::disconnect(m_destroyedConnection);
    switchOff();
    if (m_tracker)
        m_tracker->setScheduler(nullptr);
}

void RelayDrive::setTracker(PressHoldTracker *tracker)
{
    QObject::disconnect(m_pressConnection);
    QObject::disconnect(m_releaseConnection);
    QObject::disconnect(m_destroyedConnection);
    // A press on the area left behind ends here.
    switchOff();
    if (m_tracker)
        m_tracker->setScheduler(nullptr);
    m_tracker = tracker;
    if (tracker) {
        m_pressConnection = connect(tracker, &PressHoldTracker::press, this, &RelayDrive::switchOn);
        m_releaseConnection = connect(tracker, &PressHoldTracker::release, this, &RelayDrive::switchOff);
        // The area reports its release when destroyed; this is the backstop.
        m_destroyedConnection = connect(tracker, &QObject::destroyed, this, &RelayDrive::switchOff);
    }
    lendClock();
    emit trackerChanged();
}

void RelayDrive::setLink(BleManager *link)
{
    m_link = link;
    lendClock();
    emit linkChanged();
}

void RelayDrive::setControl(DriveControl control)
{
    m_control = control;
    m_hasControl = true;
    emit controlChanged();
}

void RelayDrive::switchOn()
{
    // A press without a link or control is dropped, not remembered: setting them later sends
    // nothing until the next press.
    if (m_on || !m_link || !m_hasControl)
        return;
    m_on = true;
    m_onControl = m_control;
    m_onLink = m_link;
    m_link->switchRelays(m_control, true);
}

void RelayDrive::switchOff()
{
    if (!m_on)
        return;
    // Cleared even when the link is already destroyed, so a later press can switch on again.
    m_on = false;
    if (m_onLink)
        m_onLink->switchRelays(m_onControl, false);
}

void RelayDrive::lendClock()
{
    if (m_tracker)
        m_tracker->setScheduler(m_link ? &m_link->scheduler() : nullptr);
}

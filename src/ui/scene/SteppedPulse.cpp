/*
 * Turns the time since the start into an eased rise and fall, computed afresh from the clock's
 * time at each step, so late or missed steps add no drift. start() takes a ticket from the shared
 * clock and stop() gives it back. A pulse declared in QML starts only in componentComplete(), when
 * its properties have been set.
 */
#include "SteppedPulse.h"

#include "SteppedClock.h"
#include "ui/theme/SpringParameters.h"

#include <QPointF>

namespace {

// The pulses' ease in and out, as their animations had it.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    const QVariantList points = SpringParameters().easeInOut();
    // Each segment takes six numbers, two control points and an end point; an incomplete group at
    // the end is left out.
    for (qsizetype i = 0; i + 5 < points.size(); i += 6) {
        curve.addCubicBezierSegment(QPointF(points[i].toReal(), points[i + 1].toReal()),
                                    QPointF(points[i + 2].toReal(), points[i + 3].toReal()),
                                    QPointF(points[i + 4].toReal(), points[i + 5].toReal()));
    }
    return curve;
}

} // namespace

SteppedPulse::SteppedPulse(QObject *parent) : QObject(parent) {}

SteppedPulse::~SteppedPulse()
{
    stop();
}

qreal SteppedPulse::valueAt(qint64 ms, int halfPeriod)
{
    if (halfPeriod <= 0 || ms <= 0)
        return 0;
    static const QEasingCurve kCurve = easeInOut();
    const qint64 inBreath = ms % (2 * qint64(halfPeriod));
    const bool rising = inBreath < halfPeriod;
    // With a halfPeriod of 1000, ms 3250 is 1250 into its breath: falling, progress 0.25, value 1
    // - eased(0.25).
    const qreal progress = qreal(rising ? inBreath : inBreath - halfPeriod) / halfPeriod;
    const qreal eased = kCurve.valueForProgress(progress);
    return rising ? eased : 1 - eased;
}

void SteppedPulse::classBegin()
{
    m_complete = false;
}

void SteppedPulse::componentComplete()
{
    m_complete = true;
    if (m_running)
        start();
}

void SteppedPulse::setHalfPeriod(int ms)
{
    if (ms == m_halfPeriod)
        return;
    // A running pulse uses this from its next step but keeps its start time, so the value may
    // jump.
    m_halfPeriod = ms;
    emit halfPeriodChanged();
}

void SteppedPulse::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (m_complete) {
        if (running)
            start();
        else
            stop();
    }
    emit runningChanged();
}

void SteppedPulse::start()
{
    stop();
    m_clock = &SteppedClock::shared();
    m_startMs = m_clock->nowMs();
    setValue(0);
    m_ticket = m_clock->follow([this](qint64 stepMs) { setValue(valueAt(stepMs - m_startMs, m_halfPeriod)); });
}

// The value stays where the breath was; only start() sets it back to 0.
void SteppedPulse::stop()
{
    if (m_ticket != 0 && m_clock)
        m_clock->unfollow(m_ticket);
    m_ticket = 0;
}

void SteppedPulse::setValue(qreal value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

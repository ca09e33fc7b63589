/*
 * Moves a value to its target as a damped spring, in fixed small steps however far apart the
 * clock's steps are. setTarget() starts following the shared clock, and step() stops once the
 * value has settled; a non-zero ticket means it is moving. The first target, and those set while
 * the item is built or the spring is disabled, are taken at once.
 */
#include "SteppedSpring.h"

#include "SteppedClock.h"

#include <QtMath>

#include <algorithm>

SteppedSpring::SteppedSpring(QObject *parent) : QObject(parent) {}

SteppedSpring::~SteppedSpring()
{
    // Unfollows directly, since stop() would emit movingChanged() from an object being destroyed.
    if (m_ticket != 0 && m_clock)
        m_clock->unfollow(m_ticket);
}

void SteppedSpring::classBegin()
{
    m_complete = false;
}

void SteppedSpring::componentComplete()
{
    // What the bindings gave while the item was built is where it starts.
    m_complete = true;
    jumpToTarget();
}

void SteppedSpring::setTarget(qreal target)
{
    if (m_hasTarget && target == m_target)
        return;
    const bool first = !m_hasTarget;
    m_hasTarget = true;
    m_target = target;
    emit targetChanged();
    if (first || !m_complete || !m_enabled)
        jumpToTarget();
    else
        start();
}

void SteppedSpring::setSpring(qreal spring)
{
    if (spring == m_spring)
        return;
    m_spring = spring;
    emit springChanged();
}

void SteppedSpring::setDamping(qreal damping)
{
    // As SpringAnimation: more than 1 is taken as 1.
    damping = std::min<qreal>(damping, 1);
    if (damping == m_damping)
        return;
    m_damping = damping;
    emit dampingChanged();
}

void SteppedSpring::setMass(qreal mass)
{
    // step() divides by the mass, so zero or less is ignored and the old mass kept.
    if (mass == m_mass || mass <= 0)
        return;
    m_mass = mass;
    emit massChanged();
}

void SteppedSpring::setEpsilon(qreal epsilon)
{
    if (epsilon == m_epsilon)
        return;
    m_epsilon = epsilon;
    emit epsilonChanged();
}

void SteppedSpring::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        jumpToTarget();
    emit enabledChanged();
}

void SteppedSpring::start()
{
    // Already moving: velocity and time carry on, so a new target bends the motion instead of
    // restarting it.
    if (m_ticket != 0)
        return;
    m_clock = &SteppedClock::shared();
    m_lastMs = m_clock->nowMs();
    m_ticket = m_clock->follow([this](qint64 stepMs) { step(stepMs); });
    emit movingChanged();
}

void SteppedSpring::stop()
{
    if (m_ticket == 0)
        return;
    if (m_clock)
        m_clock->unfollow(m_ticket);
    m_ticket = 0;
    emit movingChanged();
}

void SteppedSpring::step(qint64 stepMs)
{
    // Whole 16 ms steps only; the rest is carried to the next clock step,
    // so the path is the one SpringAnimation draws at the display's rate.
    const qint64 count = (stepMs - m_lastMs) / kStepMs;
    // For clock steps at 50 and 100 ms, the first runs 3 steps and carries 2 ms; the second has 52
    // ms, runs 3 and carries 4.
    m_lastMs += count * kStepMs;
    qreal value = m_value;
    for (qint64 i = 0; i < count; ++i) {
        // The new velocity moves the value in the same step. Only that move is scaled by time;
        // spring and damping act per step, so another kStepMs would change the motion.
        m_velocity += (m_spring * (m_target - value) - m_damping * m_velocity) / m_mass;
        value += m_velocity * kStepMs / 1000.0;
    }
    // Both must be small: passing the target the speed is high, and at a turning point the
    // distance is.
    if (qAbs(m_velocity) < m_epsilon && qAbs(m_target - value) < m_epsilon) {
        jumpToTarget();
        return;
    }
    setValue(value);
}

void SteppedSpring::jumpToTarget()
{
    m_velocity = 0;
    // Stopped before the value is published: if a valueChanged() handler sets a new target,
    // start() then finds no ticket and can follow afresh.
    stop();
    setValue(m_target);
}

void SteppedSpring::setValue(qreal value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

/*
 * Holds two axle pressures on target with a three-state drive per axle. start() sets the targets,
 * each update() feeds the measured pressures through next(), and relays() turns the resulting
 * drives into relay states for the caller to apply.
 */
#include "HoldRegulator.h"

namespace {
constexpr float kSettleFraction = 0.25f;
}

HoldRegulator::HoldRegulator(float deadbandPsi, qint64 timeoutMs) : m_deadband(deadbandPsi), m_timeoutMs(timeoutMs) {}

void HoldRegulator::start(float frontPsi, float rearPsi, qint64 nowMs)
{
    m_active = true;
    m_targets = {frontPsi, rearPsi};
    m_drive = {Drive::idle, Drive::idle};
    // Starting counts as on target, so the first correction gets the full time limit.
    m_offTargetSinceMs = nowMs;
}

void HoldRegulator::stop()
{
    m_active = false;
    m_targets = {0, 0};
    m_drive = {Drive::idle, Drive::idle};
}

bool HoldRegulator::isSettled() const
{
    return m_drive[0] == Drive::idle && m_drive[1] == Drive::idle;
}

// Error is target minus measured. With a deadband of 2 and a target of 60, an idle axle starts up
// below 58 and stops at 59.5, since the settle margin is 0.5.
HoldRegulator::Drive HoldRegulator::next(Drive drive, float error) const
{
    const float settle = m_deadband * kSettleFraction;
    switch (drive) {
    case Drive::idle:
        if (error > m_deadband)
            return Drive::up;
        if (error < -m_deadband)
            return Drive::down;
        return Drive::idle;
    case Drive::up:
        return error <= settle ? Drive::idle : Drive::up;
    case Drive::down:
        return error >= -settle ? Drive::idle : Drive::down;
    }
    return Drive::idle;
}

bool HoldRegulator::update(float frontPsi, float rearPsi, qint64 nowMs)
{
    if (!m_active)
        return true;
    m_drive[0] = next(m_drive[0], m_targets[0] - frontPsi);
    m_drive[1] = next(m_drive[1], m_targets[1] - rearPsi);
    if (isSettled()) {
        // The time limit counts from the last moment both axles were on target.
        m_offTargetSinceMs = nowMs;
        return true;
    }
    // stop() also idles both drives, so relays() is all false after a timeout.
    if (nowMs - m_offTargetSinceMs >= m_timeoutMs) {
        stop();
        return false;
    }
    return true;
}

std::array<bool, 4> HoldRegulator::relays() const
{
    return {m_drive[0] == Drive::up, m_drive[0] == Drive::down, m_drive[1] == Drive::up, m_drive[1] == Drive::down};
}

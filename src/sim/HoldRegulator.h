#pragma once

#include <QtGlobal>

#include <array>

/// The controller's automatic pressure hold: drives the up and down relays of
/// each axle until its measured pressure is back on target. An axle is
/// corrected once it is more than the deadband off and until it has reached
/// the target (within a quarter of the deadband), so it does not chatter.
/// When the axles are not both on target within the time limit it gives up.
class HoldRegulator
{
public:
    HoldRegulator(float deadbandPsi, qint64 timeoutMs);

    void start(float frontPsi, float rearPsi, qint64 nowMs);
    void stop();

    bool isActive() const { return m_active; }
    float frontTarget() const { return m_targets[0]; }
    float rearTarget() const { return m_targets[1]; }
    /// Both axles are within the deadband and no relay is driven.
    bool isSettled() const;

    /// One regulation step on measured pressures. Returns false when the time
    /// limit ran out; the hold is then stopped.
    bool update(float frontPsi, float rearPsi, qint64 nowMs);
    /// Relays R1..R4 the hold wants energised.
    std::array<bool, 4> relays() const;

private:
    enum class Drive { idle, up, down };

    Drive next(Drive drive, float error) const;

    float m_deadband;
    qint64 m_timeoutMs;
    bool m_active = false;
    std::array<float, 2> m_targets{};
    std::array<Drive, 2> m_drive{Drive::idle, Drive::idle};
    qint64 m_offTargetSinceMs = 0;
};

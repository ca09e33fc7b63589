#include "AirSystem.h"

#include <algorithm>

namespace {
constexpr float kMaxSensorVolts = 5.0f;
}

AirSystem::AirSystem(const SimulatorSettings &settings)
    : m_settings(settings), m_psi{settings.frontPsi, settings.tankPsi, settings.rearPsi}
{
    m_compressorOn = m_psi[kTank] <= m_settings.compressorCutInPsi;
}

float AirSystem::voltage(int sensor) const
{
    const SensorCal &curve = m_settings.sensorCurves.at(sensor);
    return std::clamp(curve.zeroV + m_psi.at(sensor) / curve.psiPerV, 0.0f, kMaxSensorVolts);
}

void AirSystem::step(float seconds)
{
    if (seconds <= 0)
        return;
    // Fill before the compressor, so the tank only loses what the axles take.
    if (m_valves[0])
        fill(kFront, seconds);
    if (m_valves[2])
        fill(kRear, seconds);
    // An open up valve joins bag and tank: where the other axle drew the tank
    // below this bag, air flows back until they are level.
    for (int axle : {kFront, kRear})
        if (m_valves[axle == kFront ? 0 : 2] && m_psi[axle] > m_psi[kTank])
            level(axle);
    if (m_valves[1])
        vent(kFront, seconds);
    if (m_valves[3])
        vent(kRear, seconds);
    leak(seconds);
    runCompressor(seconds);
}

void AirSystem::restore(const std::array<float, kSensorCount> &psi, qint64 secondsAgo)
{
    constexpr double kSecondsPerHour = 3600.0;
    for (int sensor = 0; sensor < kSensorCount; ++sensor) {
        const double lost = m_settings.leakPsiPerHour[sensor] * double(std::max<qint64>(0, secondsAgo))
                            / kSecondsPerHour;
        m_psi[sensor] = float(std::max(0.0, double(psi[sensor]) - lost));
        m_leakDue[sensor] = 0;
    }
    m_compressorOn = m_psi[kTank] <= m_settings.compressorCutInPsi;
}

void AirSystem::leak(float seconds)
{
    constexpr double kSecondsPerHour = 3600.0;
    // A step's loss is far below a float's resolution at tank pressure:
    // it is let out in portions large enough to be taken exactly enough.
    constexpr double kPortionPsi = 0.01;
    for (int sensor = 0; sensor < kSensorCount; ++sensor) {
        m_leakDue[sensor] += m_settings.leakPsiPerHour[sensor] * double(seconds) / kSecondsPerHour;
        if (m_leakDue[sensor] < kPortionPsi)
            continue;
        m_psi[sensor] = std::max(0.0f, float(m_psi[sensor] - m_leakDue[sensor]));
        m_leakDue[sensor] = 0;
    }
}

void AirSystem::fill(int axle, float seconds)
{
    float &tank = m_psi[kTank];
    float &bag = m_psi[axle];
    const float difference = tank - bag;
    if (difference <= 0)
        return;
    // At most up to equal pressure: the tank never drops below an axle it fills.
    const float equalRise = difference / (1.0f + kAxleToTankVolume);
    const float rise = std::min(difference * kFillPerSecond * seconds, equalRise);
    bag += rise;
    tank = std::max(tank - rise * kAxleToTankVolume, bag);
}

void AirSystem::level(int axle)
{
    const float level = (m_psi[kTank] + m_psi[axle] * kAxleToTankVolume) / (1.0f + kAxleToTankVolume);
    m_psi[kTank] = level;
    m_psi[axle] = level;
}

void AirSystem::vent(int axle, float seconds)
{
    float &bag = m_psi[axle];
    bag = std::max(0.0f, bag - bag * std::min(1.0f, kVentPerSecond * seconds));
}

void AirSystem::runCompressor(float seconds)
{
    float &tank = m_psi[kTank];
    if (!m_compressorOn && tank <= m_settings.compressorCutInPsi)
        m_compressorOn = true;
    if (!m_compressorOn)
        return;
    tank = std::min(tank + m_settings.compressorPsiPerSecond * seconds, m_settings.compressorCutOutPsi);
    if (tank >= m_settings.compressorCutOutPsi)
        m_compressorOn = false;
}

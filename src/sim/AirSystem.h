#pragma once

#include "SimulatorSettings.h"

#include <array>

/// The pneumatics behind a simulated controller: a tank with a compressor,
/// two axles with an up valve (fills from the tank) and a down valve (vents),
/// and the three pressure sensors' true output voltages.
class AirSystem
{
public:
    static constexpr int kSensorCount = 3;
    static constexpr int kFront = 0;
    static constexpr int kTank = 1;
    static constexpr int kRear = 2;

    /// Fraction of the pressure difference an open up valve moves into the axle per second.
    static constexpr float kFillPerSecond = 0.15f;
    /// Fraction of its pressure an axle loses per second through an open down valve.
    static constexpr float kVentPerSecond = 0.15f;
    /// Axle volume over tank volume: filling an axle by 1 psi costs the tank this much.
    static constexpr float kAxleToTankVolume = 0.3f;

    explicit AirSystem(const SimulatorSettings &settings);

    /// Valves driven by the relays R1..R4 (front up, front down, rear up, rear down).
    void setValves(const std::array<bool, 4> &relays) { m_valves = relays; }
    /// Moves the air system \a seconds forward.
    void step(float seconds);
    /// The air as stored \a secondsAgo (front, tank, rear), with what the
    /// leaks took meanwhile (nothing refilled it).
    void restore(const std::array<float, kSensorCount> &psi, qint64 secondsAgo);
    std::array<float, kSensorCount> pressures() const { return m_psi; }

    /// True pressure at sensor \a sensor (0 front, 1 tank, 2 rear), psi.
    float pressure(int sensor) const { return m_psi.at(sensor); }
    /// The sensor's output voltage for its true pressure.
    float voltage(int sensor) const;
    bool compressorRunning() const { return m_compressorOn; }

private:
    void fill(int axle, float seconds);
    void level(int axle);
    void vent(int axle, float seconds);
    void runCompressor(float seconds);
    void leak(float seconds);

    SimulatorSettings m_settings;
    std::array<float, kSensorCount> m_psi{};
    std::array<bool, 4> m_valves{};
    // Leaked air not yet taken from the pressures.
    std::array<double, kSensorCount> m_leakDue{};
    bool m_compressorOn = false;
};

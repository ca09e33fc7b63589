#pragma once

#include "model/Records.h"

#include <QString>
#include <QStringView>

#include <array>
#include <chrono>
#include <optional>

/// Settings of one simulated controller. The factory PIN and the master
/// password belong to the controller; the app learns neither.
///
/// Defaults: factory PIN "4962" (as printed on the pairing sheet), master
/// password "ZARVEK-MASTER-7319".
struct SimulatorSettings
{
    /// PIN used until SET_PIN stores another one.
    QString factoryPin = QStringLiteral("4962");
    QString masterPassword = QStringLiteral("ZARVEK-MASTER-7319");

    // Air system at power-on, psi.
    float frontPsi = 60.0f;
    float tankPsi = 130.0f;
    float rearPsi = 50.0f;
    /// The compressor starts at or below cut-in and stops at cut-out.
    float compressorCutInPsi = 110.0f;
    float compressorCutOutPsi = 150.0f;
    float compressorPsiPerSecond = 3.0f;

    /// True response of each sensor (A0, A1, A2): volts at 0 psi and psi per
    /// volt. Slightly off the default calibration, as real sensors are.
    std::array<SensorCal, 3> sensorCurves{SensorCal{0.52f, 37.0f}, SensorCal{0.48f, 38.2f}, SensorCal{0.50f, 37.5f}};

    /// A slow leak of each air spring and of the tank (front, tank, rear),
    /// psi lost per hour while nothing refills it. Off by default.
    std::array<float, 3> leakPsiPerHour{0.0f, 0.0f, 0.0f};

    /// Hold: an axle is corrected once it is this far off its target.
    float holdDeadbandPsi = 2.0f;
    /// Hold: giving up when the axles are not back on target within this time.
    std::chrono::milliseconds holdTimeout{30000};

    /// The programs' leak option "FRONT,TANK,REAR": three finite rates, none
    /// negative, spaces around each allowed; none for anything else.
    static std::optional<std::array<float, 3>> parseLeakPsiPerHour(QStringView text);
};

#pragma once

#include <QString>

/// The command texts the app writes to the controller. Numbers use a
/// decimal point whatever the process locale.
class CommandFormat
{
public:
    static inline const QString kAuthPrefix = QStringLiteral("AUTH:");
    static inline const QString kStatus = QStringLiteral("STATUS");
    static inline const QString kCalGet = QStringLiteral("CAL_GET");
    static inline const QString kHoldGet = QStringLiteral("HOLD_GET");

    /// printf "%.1f" as in the en_US locale: 65 -> "65.0".
    static QString psi(float value);

    static QString auth(const QString &pin) { return kAuthPrefix + pin; }
    static QString calibrateZero(int sensor);
    static QString calibrateSpan(int sensor, float referencePsi);
    static QString calibrateReset(int sensor);
    static QString holdOn(float frontPsi, float rearPsi);

    /// "R" + a selector of relays 1 to 4 + ":OFF", as the drive controls send on release.
    static bool isRelayOff(QStringView command);
};

#pragma once

#include "link/DriveControl.h"

#include <QString>

#include <optional>

/// The command texts the app writes to the controller. Numbers use a
/// decimal point whatever the process locale.
class CommandFormat
{
public:
    static inline const QString kAuthPrefix = QStringLiteral("AUTH:");
    static inline const QString kAuthMasterPrefix = QStringLiteral("AUTH_MASTER:");
    static inline const QString kSetPinPrefix = QStringLiteral("SET_PIN:");
    static inline const QString kStatus = QStringLiteral("STATUS");
    static inline const QString kCalGet = QStringLiteral("CAL_GET");
    static inline const QString kCalSave = QStringLiteral("CAL_SAVE");
    static inline const QString kHoldGet = QStringLiteral("HOLD_GET");
    static inline const QString kHoldOff = QStringLiteral("HOLD:OFF");

    /// printf "%.1f" as in the en_US locale: 65 -> "65.0".
    static QString psi(float value);

    /// \a command fit for a log line or an echo: the argument of a login,
    /// master login or PIN change (its prefix in any case) replaced by "****".
    static QString redacted(const QString &command);

    static QString auth(const QString &pin) { return kAuthPrefix + pin; }
    static QString authMaster(const QString &password) { return kAuthMasterPrefix + password; }
    static QString setPin(const QString &newPin) { return kSetPinPrefix + newPin; }
    static QString calibrateZero(int sensor);
    static QString calibrateSpan(int sensor, float referencePsi);
    static QString calibrateReset(int sensor);
    static QString holdOn(float frontPsi, float rearPsi);

    /// The relays a drive control moves, as a selector: "1" ... "4", "13", "24".
    static QString relaySelector(DriveControl control);
    /// "R" + \a selector + ":ON" or ":OFF".
    static QString relaySwitch(const QString &selector, bool on);
    static QString relayOn(DriveControl control) { return relaySwitch(relaySelector(control), true); }
    static QString relayOff(DriveControl control) { return relaySwitch(relaySelector(control), false); }

    /// A relay switch read back: its selector (digits) and whether it is the ON.
    struct RelaySwitch
    {
        QString selector;
        bool on = false;
    };
    /// "R" + digits + ":ON" or ":OFF", exactly; none for anything else.
    static std::optional<RelaySwitch> parseRelaySwitch(QStringView command);
    /// Starts with "R" + digits + ":" (a relay command, well formed or not).
    static bool isRelayCommand(QStringView command);
    /// "R" + a selector of relays 1 to 4 + ":OFF", as the drive controls send on release.
    static bool isRelayOff(QStringView command);
    /// "AUTH:" or "AUTH_MASTER:" with its argument.
    static bool isLogin(QStringView command);
};

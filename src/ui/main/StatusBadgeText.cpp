/*
 * Maps each link state to the badge's word, tone and pulsing, without keeping state. Connecting
 * and connected share one word and tone, so the badge still shows progress until authentication
 * starts; the device name matters only once authenticated.
 */
#include "StatusBadgeText.h"

#include "ui/theme/AppTheme.h"

QString StatusBadgeText::text(BleConnectionState state, const QString &deviceName)
{
    switch (state) {
    case BleConnectionState::disconnected:
        return tr("OFFLINE");
    case BleConnectionState::scanning:
        return tr("KERESÉS");
    case BleConnectionState::connecting:
    case BleConnectionState::connected:
        return tr("CSATL...");
    case BleConnectionState::authenticating:
        return tr("PIN...");
    case BleConnectionState::authenticated: {
        QString name = deviceName;
        // Removes every case-sensitive match, wherever it stands in the name; a name that is just
        // the prefix becomes empty and falls back to the fixed word.
        name.remove(kNamePrefix);
        return name.isEmpty() ? tr("AKTÍV") : name;
    }
    case BleConnectionState::error:
        return tr("HIBA");
    }
    // Reached only by a value outside the cases above, which gets an empty word; tone() answers
    // Idle for it.
    return QString();
}

AppTheme::Tone StatusBadgeText::tone(BleConnectionState state)
{
    switch (state) {
    case BleConnectionState::disconnected:
        return AppTheme::Tone::Idle;
    case BleConnectionState::scanning:
        return AppTheme::Tone::Searching;
    case BleConnectionState::connecting:
    case BleConnectionState::connected:
        return AppTheme::Tone::Info;
    case BleConnectionState::authenticating:
        return AppTheme::Tone::Pending;
    case BleConnectionState::authenticated:
        return AppTheme::Tone::Good;
    case BleConnectionState::error:
        return AppTheme::Tone::Error;
    }
    return AppTheme::Tone::Idle;
}

bool StatusBadgeText::pulses(BleConnectionState state)
{
    return state == BleConnectionState::authenticated;
}

/*
 * Derives a saved device card's texts and colours from plain values, without keeping state.
 * isActive gives the flag that the label and colour methods take, so one result should feed them
 * all to keep a card consistent.
 */
#include "SavedDevicesRules.h"

#include "app/theme/AppTheme.h"

bool SavedDevicesRules::isActive(const QString &deviceId, const std::optional<QString> &activeDeviceId,
                                 BleConnectionState state)
{
    if (!activeDeviceId || *activeDeviceId != deviceId)
        return false;
    return state == BleConnectionState::connected || state == BleConnectionState::authenticated;
}

QString SavedDevicesRules::carLine(const QString &carName)
{
    return kCarLinePrefix + carName;
}

QString SavedDevicesRules::notice(bool unreadableListKeptAside)
{
    return unreadableListKeptAside ? kUnreadableListNotice : QString();
}

QString SavedDevicesRules::connectLabel(bool active)
{
    // Names what a tap will do, not the current state: an active device offers to disconnect.
    return active ? QStringLiteral("LECSATLAKOZÁS") : QStringLiteral("CSATLAKOZÁS");
}

QColor SavedDevicesRules::accentColor(bool active)
{
    return QColor(active ? AppTheme::kAuthOrange : AppTheme::kNeonBlue);
}

QColor SavedDevicesRules::outlineColor(bool active)
{
    // Only the active outline gets the opacity of 0.6.
    if (!active)
        return QColor(AppTheme::kCardBorder);
    return AppTheme::withOpacity(QColor(AppTheme::kNeonGreen), kActiveOutlineOpacity);
}

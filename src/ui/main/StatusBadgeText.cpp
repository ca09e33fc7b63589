#include "StatusBadgeText.h"

#include "app/theme/AppTheme.h"

QString StatusBadgeText::text(BleConnectionState state, const QString &deviceName)
{
    switch (state) {
    case BleConnectionState::disconnected:
        return QStringLiteral("OFFLINE");
    case BleConnectionState::scanning:
        return QStringLiteral("KERESÉS");
    case BleConnectionState::connecting:
    case BleConnectionState::connected:
        return QStringLiteral("CSATL...");
    case BleConnectionState::authenticating:
        return QStringLiteral("PIN...");
    case BleConnectionState::authenticated: {
        QString name = deviceName;
        name.remove(kNamePrefix);
        return name.isEmpty() ? QStringLiteral("AKTÍV") : name;
    }
    case BleConnectionState::error:
        return QStringLiteral("HIBA");
    }
    return QString();
}

QColor StatusBadgeText::color(BleConnectionState state)
{
    switch (state) {
    case BleConnectionState::disconnected:
        return QColor(AppTheme::kTextSecondary);
    case BleConnectionState::scanning:
        return QColor(AppTheme::kNeonCyan);
    case BleConnectionState::connecting:
    case BleConnectionState::connected:
        return QColor(AppTheme::kNeonBlue);
    case BleConnectionState::authenticating:
        return QColor(AppTheme::kAuthOrange);
    case BleConnectionState::authenticated:
        return QColor(AppTheme::kNeonGreen);
    case BleConnectionState::error:
        return QColor(AppTheme::kNeonRed);
    }
    return QColor(AppTheme::kTextSecondary);
}

bool StatusBadgeText::pulses(BleConnectionState state)
{
    return state == BleConnectionState::authenticated;
}

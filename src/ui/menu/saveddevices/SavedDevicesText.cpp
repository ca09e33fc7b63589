#include "SavedDevicesText.h"

#include "ui/theme/AppTheme.h"

bool SavedDevicesRules::isActive(const QString &deviceId, const std::optional<QString> &activeDeviceId,
                                 BleConnectionState state)
{
    if (!activeDeviceId || *activeDeviceId != deviceId)
        return false;
    return state == BleConnectionState::connected || state == BleConnectionState::authenticated;
}

QString SavedDevicesRules::carLine(const QString &carName)
{
    return tr("Autó: %1").arg(carName);
}

QString SavedDevicesRules::notice(bool unreadableListKeptAside)
{
    return unreadableListKeptAside ? tr(kUnreadableListNotice) : QString();
}

QString SavedDevicesRules::searchNotice(const QString &soughtName, const QString &notFoundName)
{
    if (!soughtName.isEmpty())
        return tr(kSearchingNotice).arg(soughtName);
    if (!notFoundName.isEmpty())
        return tr(kNotFoundNotice).arg(notFoundName);
    return QString();
}

AppTheme::Tone SavedDevicesRules::searchNoticeTone(bool searching)
{
    return searching ? AppTheme::Tone::Searching : AppTheme::Tone::Pending;
}

QString SavedDevicesRules::storeNotice(bool listStored)
{
    return listStored ? QString() : tr(kListNotStoredNotice);
}

QString SavedDevicesRules::connectLabel(bool active)
{
    return active ? tr("LECSATLAKOZÁS") : tr("CSATLAKOZÁS");
}

AppTheme::Tone SavedDevicesRules::connectTone(bool active)
{
    return active ? AppTheme::Tone::Pending : AppTheme::Tone::Info;
}

AppTheme::Tone SavedDevicesRules::cardTone(bool active)
{
    return active ? AppTheme::Tone::Good : AppTheme::Tone::Plain;
}

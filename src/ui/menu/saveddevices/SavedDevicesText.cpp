/*
 * Decides when a saved controller counts as connected and picks the texts and tones that follow
 * from it. The methods hold no state: isActive() yields the flag from which the label, button tone
 * and card tone are chosen, so the three agree when given the same flag. Notices return an empty
 * string when there is nothing to tell.
 */
#include "SavedDevicesText.h"

#include "ui/theme/AppTheme.h"

bool SavedDevicesText::isActive(const QString &deviceId, const std::optional<QString> &activeDeviceId,
                                BleConnectionState state)
{
    if (!activeDeviceId || *activeDeviceId != deviceId)
        return false;
    return state == BleConnectionState::connected || state == BleConnectionState::authenticated;
}

QString SavedDevicesText::carLine(const QString &carName)
{
    return tr("Autó: %1").arg(carName);
}

QString SavedDevicesText::notice(bool unreadableListKeptAside)
{
    return unreadableListKeptAside ? tr(kUnreadableListNotice) : QString();
}

QString SavedDevicesText::searchNotice(const QString &soughtName, const QString &notFoundName)
{
    // Tested first, so a running search hides an earlier not-found result; with both names empty
    // there is no line.
    if (!soughtName.isEmpty())
        return tr(kSearchingNotice).arg(soughtName);
    if (!notFoundName.isEmpty())
        return tr(kNotFoundNotice).arg(notFoundName);
    return QString();
}

AppTheme::Tone SavedDevicesText::searchNoticeTone(bool searching)
{
    return searching ? AppTheme::Tone::Searching : AppTheme::Tone::Pending;
}

QString SavedDevicesText::storeNotice(bool listStored)
{
    return listStored ? QString() : tr(kListNotStoredNotice);
}

QString SavedDevicesText::connectLabel(bool active)
{
    return active ? tr("LECSATLAKOZÁS") : tr("CSATLAKOZÁS");
}

AppTheme::Tone SavedDevicesText::connectTone(bool active)
{
    return active ? AppTheme::Tone::Pending : AppTheme::Tone::Info;
}

AppTheme::Tone SavedDevicesText::cardTone(bool active)
{
    return active ? AppTheme::Tone::Good : AppTheme::Tone::Plain;
}

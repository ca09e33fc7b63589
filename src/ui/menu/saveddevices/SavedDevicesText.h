#pragma once

#include "link/BleConnectionState.h"
#include "ui/theme/AppTheme.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

/// The rules of a saved controller's card: when it counts as the connected
/// one, and the texts and colours that follow from that.
class SavedDevicesText
{
    Q_DECLARE_TR_FUNCTIONS(SavedDevicesText)

public:
    /// Above the list when the stored list could not be read and was kept aside
    /// (Hungarian, the source language; shown through tr()).
    static constexpr const char *kUnreadableListNotice = QT_TR_NOOP(
        "A korábbi eszközlista nem olvasható – külön fájlba mentve.");

    /// Above the list while a connect looks for a controller the radio has
    /// not seen yet, and when it was not found (Hungarian; shown through tr()).
    static constexpr const char *kSearchingNotice = QT_TR_NOOP("„%1” keresése…");
    static constexpr const char *kNotFoundNotice = QT_TR_NOOP(
        "„%1” nincs a közelben vagy ki van kapcsolva. Próbáld újra!");
    /// Above the list while a change of the list could not be written to the settings.
    static constexpr const char *kListNotStoredNotice = QT_TR_NOOP(
        "A változás nincs elmentve (a beállítások nem írhatók) – a következő változáskor újrapróbálom.");

    /// True only for the active controller while the link is up (connected
    /// or logged in); a link still connecting or logging in does not count.
    static bool isActive(const QString &deviceId, const std::optional<QString> &activeDeviceId,
                         BleConnectionState state);

    /// "Autó: " and the car name, also when the name is empty.
    static QString carLine(const QString &carName);
    /// The notice line of the section: empty unless a list was kept aside.
    static QString notice(bool unreadableListKeptAside);
    /// The search line: the controller looked for, else the one not found
    /// (their names), else empty.
    static QString searchNotice(const QString &soughtName, const QString &notFoundName);
    /// Searching is on its way; not found is for the user to act on.
    static AppTheme::Tone searchNoticeTone(bool searching);
    /// The line while the list could not be written; empty when it was.
    static QString storeNotice(bool listStored);
    static QString connectLabel(bool active);
    /// The connect button: a disconnect waits on the user, a connect is ready.
    static AppTheme::Tone connectTone(bool active);
    /// The card's outline lights up for the connected controller.
    static AppTheme::Tone cardTone(bool active);
};

#pragma once

#include "model/BleConnectionState.h"

#include <QColor>
#include <QString>

#include <optional>

/// The rules of a saved controller's card: when it counts as the connected
/// one, and the texts and colours that follow from that.
class SavedDevicesRules
{
public:
    static inline const QString kCarLinePrefix = QStringLiteral("Autó: ");
    /// Above the list when the stored list could not be read and was kept aside.
    static inline const QString kUnreadableListNotice =
        QStringLiteral("A korábbi eszközlista nem olvasható – külön fájlba mentve.");
    static constexpr float kActiveOutlineOpacity = 0.6f;

    /// True only for the active controller while the link is up (connected
    /// or logged in); a link still connecting or logging in does not count.
    static bool isActive(const QString &deviceId, const std::optional<QString> &activeDeviceId,
                         BleConnectionState state);

    /// "Autó: " and the car name, also when the name is empty.
    static QString carLine(const QString &carName);
    /// The notice line of the section: empty unless a list was kept aside.
    static QString notice(bool unreadableListKeptAside);
    static QString connectLabel(bool active);
    /// Text, fill and outline of the connect button.
    static QColor accentColor(bool active);
    /// The card's outline, with its opacity.
    static QColor outlineColor(bool active);
};

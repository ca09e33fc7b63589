#pragma once

#include "BleCentral.h"

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

/// What the BlueZ central reports of a device: read from its
/// org.bluez.Device1 properties, which any device in radio range fills, so
/// every value is checked for its type and range.
struct BlueZAdvertisement
{
    /// The signal strengths a controller reports, in dBm.
    static constexpr int kMinRssi = BleRssi::kWeakest;
    static constexpr int kMaxRssi = BleRssi::kStrongest;
    /// A device name holds at most 248 bytes; longer text is cut there (in UTF-16 units).
    static constexpr qsizetype kMaxNameLength = 248;

    QBluetoothAddress address;
    /// Alias, else Name: valid text with no control characters, trimmed, at
    /// most kMaxNameLength long; none when that leaves nothing.
    std::optional<QString> name;
    /// The signal strength while BlueZ sees the device; BleRssi::kUnknown when
    /// the value is not one in range (127: the radio measured none); none:
    /// not seen now.
    std::optional<int> rssi;
    /// Valid UUIDs, each once, in the order listed.
    QList<QBluetoothUuid> serviceUuids;

    /// None when the properties hold no valid address.
    static std::optional<BlueZAdvertisement> fromProperties(const QVariantMap &properties);
    /// \a text as a name: see `name`.
    static std::optional<QString> cleanName(const QString &text);
};

#pragma once

#include "platform/BlueZCentral.h"

#include <QBluetoothAddress>
#include <QString>

// Devices the BlueZ tests put on the stand-in bus.
namespace fakebluez {

inline const QString kControllerAddress = QStringLiteral("C4:DE:E2:19:04:7A");
inline const QString kPhoneAddress = QStringLiteral("5A:11:90:3C:22:E1");
inline const QString kControllerName = QStringLiteral("Zarvek Air Ride 07");

/// The central's identifier of the device at \a address.
inline QString idOf(const QString &address)
{
    return BlueZCentral::identifierForAddress(QBluetoothAddress(address));
}

} // namespace fakebluez

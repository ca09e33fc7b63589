#pragma once

#include "model/Records.h"

// The lists the crash-safety writer persists: generation n differs from
// n - 1 in every record, so a mix of two generations cannot pass for one.
namespace CrashSafetyLists {

constexpr int kDevices = 50;

inline QList<SavedDevice> make(int generation)
{
    QList<SavedDevice> devices;
    for (int i = 0; i < kDevices; ++i) {
        SavedDevice d =
            SavedDevice::newlyPaired(QStringLiteral("6E400001-B5A3-F393-E0A9-%1").arg(i, 12, 10, QLatin1Char('0')),
                                     QStringLiteral("Zarvek Air Ride %1").arg(i), std::nullopt);
        d.carName = QStringLiteral("gen %1").arg(generation);
        if (i % 3 == 0)
            d.backgroundFilename = QStringLiteral("bg_%1_%2.jpg").arg(i).arg(generation);
        for (PressurePreset &preset : d.presets)
            preset.frontPsi = float(generation % 1000) + float(i) / 4;
        devices.append(d);
    }
    return devices;
}

/// The generation a list was made for, or -1.
inline int generationOf(const QList<SavedDevice> &devices)
{
    if (devices.isEmpty())
        return -1;
    bool ok = false;
    const int generation = devices.first().carName.mid(4).toInt(&ok);
    return ok && devices == make(generation) ? generation : -1;
}

} // namespace CrashSafetyLists

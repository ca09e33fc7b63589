/*
 * Supplies the starting values of the stored records and shortens text without splitting a
 * character that takes two UTF-16 units.
 */
#include "Records.h"

#include <QCoreApplication>

QList<PressurePreset> PressurePreset::defaults()
{
    return {
        {0, QCoreApplication::translate("PressurePreset", "1. ÉRTÉK"), 65.0f, 52.0f},
        {1, QCoreApplication::translate("PressurePreset", "2. ÉRTÉK"), 80.0f, 70.0f},
        {2, QCoreApplication::translate("PressurePreset", "3. ÉRTÉK"), 45.0f, 40.0f},
        {3, QCoreApplication::translate("PressurePreset", "4. ÉRTÉK"), 30.0f, 25.0f},
    };
}

SavedDevice SavedDevice::newlyPaired(const QString &id, const QString &name, const std::optional<QString> &pin)
{
    SavedDevice device;
    device.id = id;
    device.name = name;
    device.savedPin = pin;
    return device;
}

QList<SensorCal> defaultCalibrations()
{
    return {SensorCal{}, SensorCal{}, SensorCal{}};
}

QString cutToLength(const QString &text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    qsizetype end = maxLength;
    // With a limit of 3, "ab" plus an emoji has 4 units and would end on half the pair, so end
    // drops to 2.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

/*
 * Keeps default preset names independent of the UI language: lists store a fixed source text,
 * shownName() translates it for display and storedName() turns the translation back. The
 * translation is looked up on each call, so the result follows the translators installed at that
 * moment. The rest builds default records and shortens text.
 */
#include "Records.h"

#include <QCoreApplication>

#include <array>

namespace {

// The index is the slot. Each text is both the stored form and the translation key, so changing
// one would leave names already stored unrecognised as defaults.
constexpr std::array<const char *, 4> kDefaultNames{
    QT_TRANSLATE_NOOP("PressurePreset", "1. ÉRTÉK"),
    QT_TRANSLATE_NOOP("PressurePreset", "2. ÉRTÉK"),
    QT_TRANSLATE_NOOP("PressurePreset", "3. ÉRTÉK"),
    QT_TRANSLATE_NOOP("PressurePreset", "4. ÉRTÉK"),
};
// Earlier versions stored the default names in the UI's language of the day
// of the pairing; these are the English ones they wrote.
constexpr std::array<const char *, 4> kEarlierEnglishNames{"PRESET 1", "PRESET 2", "PRESET 3", "PRESET 4"};

// Guards the array lookups, since a preset read from JSON may carry any int as its id.
bool isDefaultSlot(int slot)
{
    return slot >= 0 && slot < int(kDefaultNames.size());
}

QString translatedDefault(int slot)
{
    return QCoreApplication::translate("PressurePreset", kDefaultNames[std::size_t(slot)]);
}

} // namespace

QList<PressurePreset> PressurePreset::defaults()
{
    return {
        {0, QString::fromUtf8(kDefaultNames[0]), 65.0f, 52.0f},
        {1, QString::fromUtf8(kDefaultNames[1]), 80.0f, 70.0f},
        {2, QString::fromUtf8(kDefaultNames[2]), 45.0f, 40.0f},
        {3, QString::fromUtf8(kDefaultNames[3]), 30.0f, 25.0f},
    };
}

QString PressurePreset::shownName(int slot, const QString &storedName)
{
    if (!isDefaultSlot(slot))
        return storedName;
    const auto index = std::size_t(slot);
    // Only the slot's own defaults match: "PRESET 2" is translated in slot 1 but stays as it is in
    // slot 0.
    if (storedName == QString::fromUtf8(kDefaultNames[index])
        || storedName == QLatin1String(kEarlierEnglishNames[index]))
        return translatedDefault(slot);
    return storedName;
}

QString PressurePreset::storedName(int slot, const QString &name)
{
    // Compares with the current language only, so a name shown before a language switch is kept as
    // plain text.
    if (isDefaultSlot(slot) && name == translatedDefault(slot))
        return QString::fromUtf8(kDefaultNames[std::size_t(slot)]);
    return name;
}

QList<PressurePreset> PressurePreset::shown(QList<PressurePreset> presets)
{
    // The slot is the preset's id, not its position in the list.
    for (PressurePreset &preset : presets)
        preset.name = shownName(preset.id, preset.name);
    return presets;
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
    // With a limit of 3, two letters followed by an emoji (4 units) would end on half the emoji,
    // so 2 units are kept.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

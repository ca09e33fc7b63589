#pragma once

#include "Records.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>

/// The JSON form of the stored records. Reading is strict about the keys a
/// record needs and ignores any other key.
namespace RecordJson {

QJsonObject toJson(const PressurePreset &preset);
std::optional<PressurePreset> presetFromJson(const QJsonValue &value);

/// Never writes the PIN; "backgroundFilename" only when set.
QJsonObject toJson(const SavedDevice &device);
/// Reads a "savedPin" string that an older list still carries.
std::optional<SavedDevice> savedDeviceFromJson(const QJsonValue &value);

/// The stored list: a UTF-8 JSON array of saved devices. None when a
/// pressure is not a finite number, which JSON cannot hold.
std::optional<QByteArray> encodeList(const QList<SavedDevice> &devices);
/// None when the bytes are not a JSON array or any element fails to read.
std::optional<QList<SavedDevice>> decodeList(const QByteArray &bytes);

} // namespace RecordJson

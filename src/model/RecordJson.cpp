/*
 * Turns saved devices and their presets into JSON and back. Writing has two routes that must
 * produce the same keys: toJson() builds objects in memory, encodeList() streams a whole list
 * through CompactJsonWriter. Reading runs from decodeList() through savedDeviceFromJson() to
 * presetFromJson(), and a failure at any level passes up as an empty optional, so a list reads
 * completely or not at all. No state is kept between calls.
 */
#include "RecordJson.h"

#include "CompactJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A float written through its shortest decimal form, so 65.03f is stored as
// 65.03 and reads back as the same float. A non-finite value becomes null
// when the object is serialised; encodeList refuses those.
QJsonValue floatValue(float value)
{
    // to_chars of a float gives the float's shortest form; going through a
    // double first would give 65.02999877929688.
    char text[32];
    // to_chars writes no terminating zero, so the returned end pointer is what gives the length of
    // the text.
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return QJsonValue(QByteArray(text, int(end - text)).toDouble());
}

// A number too large for a float would read as infinity, which could then
// never be written back.
std::optional<float> readFloat(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    if (!v.isDouble())
        return std::nullopt;
    const float value = float(v.toDouble());
    // For example 1e39 is a finite double but becomes infinity as a float, so it is refused here.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// encodeList() asks this before it writes a device; a device without presets passes.
bool isEncodable(const SavedDevice &device)
{
    return std::all_of(device.presets.cbegin(), device.presets.cend(), [](const PressurePreset &preset) {
        return std::isfinite(preset.frontPsi) && std::isfinite(preset.rearPsi);
    });
}

std::optional<QString> readString(const QJsonObject &object, const QString &key)
{
    // The type is checked first because toString() gives an empty string for a non-string, which
    // would look the same as a stored empty name.
    const QJsonValue v = object.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// Absent and null both read as no value; anything but a string fails.
bool readOptionalString(const QJsonObject &object, const QString &key, std::optional<QString> &out)
{
    const QJsonValue v = object.value(key);
    // Clearing matters when out already holds a value; on failure out is left as it was.
    if (v.isUndefined() || v.isNull()) {
        out.reset();
        return true;
    }
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

} // namespace

namespace RecordJson {

QJsonObject toJson(const PressurePreset &preset)
{
    return QJsonObject{
        {QStringLiteral("id"), preset.id},
        {QStringLiteral("name"), preset.name},
        {QStringLiteral("frontPsi"), floatValue(preset.frontPsi)},
        {QStringLiteral("rearPsi"), floatValue(preset.rearPsi)},
    };
}

std::optional<PressurePreset> presetFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!id.isDouble())
        return std::nullopt;
    const double idNumber = id.toDouble();
    // JSON has only doubles, so 2.0 reads as 2 while 1.5 and 2147483648 are refused. The range
    // must be checked before the conversion to int, which is undefined for a value that does not
    // fit. Any int passes, not just the four default slots.
    if (std::trunc(idNumber) != idNumber || idNumber < std::numeric_limits<int>::min()
        || idNumber > std::numeric_limits<int>::max())
        return std::nullopt;
    const auto name = readString(object, QStringLiteral("name"));
    const auto front = readFloat(object, QStringLiteral("frontPsi"));
    const auto rear = readFloat(object, QStringLiteral("rearPsi"));
    if (!name || !front || !rear)
        return std::nullopt;
    return PressurePreset{int(idNumber), *name, *front, *rear};
}

QJsonObject toJson(const SavedDevice &device)
{
    QJsonArray presets;
    for (const PressurePreset &preset : device.presets)
        presets.append(toJson(preset));
    QJsonObject object{
        {QStringLiteral("id"), device.id},
        {QStringLiteral("name"), device.name},
        {QStringLiteral("carName"), device.carName},
        {QStringLiteral("presets"), presets},
    };
    // A left-out key reads back as no value through readOptionalString(), so the round trip keeps
    // an unset filename unset.
    if (device.backgroundFilename)
        object.insert(QStringLiteral("backgroundFilename"), *device.backgroundFilename);
    return object;
}

std::optional<SavedDevice> savedDeviceFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    SavedDevice device;
    const auto id = readString(object, QStringLiteral("id"));
    const auto name = readString(object, QStringLiteral("name"));
    const auto carName = readString(object, QStringLiteral("carName"));
    const QJsonValue presets = object.value(QStringLiteral("presets"));
    if (!id || !name || !carName || !presets.isArray())
        return std::nullopt;
    // Both calls write straight into the local device, which is simply dropped when one of them
    // fails.
    if (!readOptionalString(object, QStringLiteral("savedPin"), device.savedPin)
        || !readOptionalString(object, QStringLiteral("backgroundFilename"), device.backgroundFilename))
        return std::nullopt;
    device.id = *id;
    device.name = *name;
    device.carName = *carName;
    // A new SavedDevice already holds the four default presets. Without clearing, four stored
    // presets would end up as eight, and an empty stored array would read as the defaults.
    device.presets.clear();
    for (const auto &element : presets.toArray()) {
        const auto preset = presetFromJson(element);
        // Skipping a bad preset would quietly shorten the list, so one bad preset fails the whole
        // device.
        if (!preset)
            return std::nullopt;
        device.presets.append(*preset);
    }
    return device;
}

// The same JSON as toJson(), written directly (keys in the order QJsonObject
// would write them).
std::optional<QByteArray> encodeList(const QList<SavedDevice> &devices)
{
    CompactJsonWriter json;
    json.beginArray();
    for (const SavedDevice &device : devices) {
        // Checked before the object is opened; what was written for earlier devices is discarded
        // with the local writer.
        if (!isEncodable(device))
            return std::nullopt;
        json.beginObject();
        // Keys go in alphabetical order by hand, here and in the presets below. A new key needs
        // its sorted place here and an entry in toJson(), or the two forms drift apart.
        if (device.backgroundFilename) {
            json.key(u"backgroundFilename");
            json.value(*device.backgroundFilename);
        }
        json.key(u"carName");
        json.value(device.carName);
        json.key(u"id");
        json.value(device.id);
        json.key(u"name");
        json.value(device.name);
        json.key(u"presets");
        json.beginArray();
        for (const PressurePreset &preset : device.presets) {
            json.beginObject();
            json.key(u"frontPsi");
            json.value(preset.frontPsi);
            json.key(u"id");
            json.value(preset.id);
            json.key(u"name");
            json.value(preset.name);
            json.key(u"rearPsi");
            json.value(preset.rearPsi);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    return json.take();
}

std::optional<QList<SavedDevice>> decodeList(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty input fails here, while an array without elements gives an empty list, so a caller can
    // tell unreadable bytes from no saved devices.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<SavedDevice> devices;
    for (const auto &element : document.array()) {
        const auto device = savedDeviceFromJson(element);
        if (!device)
            return std::nullopt;
        devices.append(*device);
    }
    return devices;
}

} // namespace RecordJson

/*
 * Holds a controller's PIN and sensor calibrations in memory and mirrors them to one JSON file.
 * The constructor loads that file once; from then on reads are answered from the members. Each
 * setter changes its member first and then rewrites the whole file from both values, so saving one
 * carries the other along.
 */
#include "FileControllerNvStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace {
constexpr auto kPinKey = "pin";
constexpr auto kCalibrationsKey = "calibrations";
constexpr auto kZeroKey = "zeroV";
constexpr auto kSlopeKey = "psiPerV";
constexpr qsizetype kSensorCount = 3;

// All or nothing: a wrong count, a missing number or a non-finite value in one entry rejects the
// whole list, so the caller gets three calibrations or none.
std::optional<QList<SensorCal>> readCalibrations(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != kSensorCount)
        return std::nullopt;
    QList<SensorCal> result;
    for (const QJsonValue &entry : array) {
        const QJsonObject object = entry.toObject();
        const QJsonValue zero = object.value(QLatin1String(kZeroKey));
        const QJsonValue slope = object.value(QLatin1String(kSlopeKey));
        if (!zero.isDouble() || !slope.isDouble())
            return std::nullopt;
        const SensorCal cal{float(zero.toDouble()), float(slope.toDouble())};
        // Tested after narrowing to float, because a number such as 1e300 is finite as a double
        // but not as a float.
        if (!std::isfinite(cal.zeroV) || !std::isfinite(cal.psiPerV))
            return std::nullopt;
        result.append(cal);
    }
    return result;
}
} // namespace

FileControllerNvStore::FileControllerNvStore(const QString &folder, const QString &fileName)
    : m_folder(folder), m_filePath(QDir(folder).filePath(fileName))
{
    load();
}

void FileControllerNvStore::setPin(const QString &pin)
{
    m_pin = pin;
    save();
}

void FileControllerNvStore::setCalibrations(const QList<SensorCal> &calibrations)
{
    m_calibrations = calibrations;
    save();
}

void FileControllerNvStore::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Unparsable text gives an empty object, so both lookups below find nothing.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue pin = root.value(QLatin1String(kPinKey));
    if (pin.isString() && !pin.toString().isEmpty())
        m_pin = pin.toString();
    m_calibrations = readCalibrations(root.value(QLatin1String(kCalibrationsKey)));
}

void FileControllerNvStore::save() const
{
    QJsonObject root;
    // An unset value leaves its key out, so the next load finds it unset again.
    if (m_pin)
        root.insert(QLatin1String(kPinKey), *m_pin);
    if (m_calibrations) {
        QJsonArray array;
        for (const SensorCal &cal : *m_calibrations)
            array.append(QJsonObject{{QLatin1String(kZeroKey), double(cal.zeroV)},
                                     {QLatin1String(kSlopeKey), double(cal.psiPerV)}});
        root.insert(QLatin1String(kCalibrationsKey), array);
    }
    // A failed write leaves the previous file; the memory stays in this object.
    QDir().mkpath(m_folder);
    // QSaveFile writes to a temporary file that replaces the target only in commit().
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    file.commit();
}

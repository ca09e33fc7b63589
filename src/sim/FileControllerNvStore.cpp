/*
 * Keeps the PIN, the calibration and the last air in members and mirrors them in one JSON file.
 * The constructor calls load(), which takes over only values that pass its checks; after that the
 * getters answer from memory. Each setter changes its own value and then has save() write the
 * whole set again.
 */
#include "FileControllerNvStore.h"

#include <QDateTime>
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
constexpr auto kAirKey = "air";
constexpr auto kAirPsiKey = "psi";
constexpr auto kAirStoredAtKey = "storedAt";

// All or nothing: a wrong count or one bad entry discards the whole calibration, so a result has
// exactly three sensors.
std::optional<QList<SensorCal>> readCalibrations(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != kSensorCount)
        return std::nullopt;
    QList<SensorCal> result;
    for (const auto &entry : array) {
        const QJsonObject object = entry.toObject();
        const QJsonValue zero = object.value(QLatin1String(kZeroKey));
        const QJsonValue slope = object.value(QLatin1String(kSlopeKey));
        if (!zero.isDouble() || !slope.isDouble())
            return std::nullopt;
        const SensorCal cal{float(zero.toDouble()), float(slope.toDouble())};
        // Checked after narrowing, because a number such as 1e300 is a finite double but beyond
        // the range of a float.
        if (!std::isfinite(cal.zeroV) || !std::isfinite(cal.psiPerV))
            return std::nullopt;
        result.append(cal);
    }
    return result;
}
} // namespace

FileControllerNvStore::FileControllerNvStore(const QString &folder, const QString &fileName,
                                             std::function<qint64()> unixSeconds)
    : m_folder(folder)
    , m_filePath(QDir(folder).filePath(fileName))
    , m_unixSeconds(unixSeconds ? std::move(unixSeconds) : [] { return QDateTime::currentSecsSinceEpoch(); })
{
    load();
}

std::optional<ControllerNvStore::Air> FileControllerNvStore::air() const
{
    if (!m_air)
        return std::nullopt;
    // The clock may have been set back since: air stored at 1000 and read at 940 is 0 seconds old,
    // not -60.
    return Air{*m_air, std::max<qint64>(0, m_unixSeconds() - m_airStoredAt)};
}

void FileControllerNvStore::setAir(const std::array<float, 3> &psi)
{
    // Pressures and time are set together, as air() works out the age from m_airStoredAt.
    m_air = psi;
    m_airStoredAt = m_unixSeconds();
    save();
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
    // Without a file the members stay empty, and the reader of this memory has to supply its own
    // defaults.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Text that is not valid JSON gives an empty object, so the lookups below find nothing and
    // need no error path of their own.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue pin = root.value(QLatin1String(kPinKey));
    if (pin.isString() && !pin.toString().isEmpty())
        m_pin = pin.toString();
    m_calibrations = readCalibrations(root.value(QLatin1String(kCalibrationsKey)));
    const QJsonObject air = root.value(QLatin1String(kAirKey)).toObject();
    const QJsonArray psi = air.value(QLatin1String(kAirPsiKey)).toArray();
    const QJsonValue storedAt = air.value(QLatin1String(kAirStoredAtKey));
    if (psi.size() == kSensorCount && storedAt.isDouble()) {
        // Collected aside, so that m_air is set only when all three values are finite numbers of
        // at least 0.
        std::array<float, 3> values{};
        bool ok = true;
        for (qsizetype i = 0; i < kSensorCount; ++i) {
            values[size_t(i)] = float(psi.at(i).toDouble(-1));
            ok = ok && psi.at(i).isDouble() && std::isfinite(values[size_t(i)]) && values[size_t(i)] >= 0;
        }
        if (ok) {
            m_air = values;
            m_airStoredAt = qint64(storedAt.toDouble());
        }
    }
}

void FileControllerNvStore::save() const
{
    // Values never set are left out of the file and therefore read back as none.
    QJsonObject root;
    if (m_pin)
        root.insert(QLatin1String(kPinKey), *m_pin);
    if (m_calibrations) {
        QJsonArray array;
        for (const SensorCal &cal : *m_calibrations)
            array.append(QJsonObject{{QLatin1String(kZeroKey), double(cal.zeroV)},
                                     {QLatin1String(kSlopeKey), double(cal.psiPerV)}});
        root.insert(QLatin1String(kCalibrationsKey), array);
    }
    if (m_air) {
        // JSON numbers are doubles here, which hold whole seconds exactly up to 2^53.
        root.insert(QLatin1String(kAirKey),
                    QJsonObject{{QLatin1String(kAirPsiKey),
                                 QJsonArray{double((*m_air)[0]), double((*m_air)[1]), double((*m_air)[2])}},
                                {QLatin1String(kAirStoredAtKey), double(m_airStoredAt)}});
    }
    // A failed write leaves the previous file; the memory stays in this object.
    QDir().mkpath(m_folder);
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // QSaveFile has written to a temporary file so far; only this call puts it in place of the old
    // one.
    file.commit();
}

#pragma once

#include "ControllerNvStore.h"

#include <functional>

/// Non-volatile memory kept in a small JSON file:
/// {"pin": "4962", "calibrations": [{"zeroV": 0.5, "psiPerV": 37.5}, ...],
///  "air": {"psi": [60, 130, 50], "storedAt": 1700000000}}.
/// The file is read once at construction and rewritten atomically on every
/// change. A missing or unreadable file reads as empty memory.
class FileControllerNvStore final : public ControllerNvStore
{
public:
    /// Keeps the memory in \a folder / \a fileName; the folder is created when
    /// needed. \a unixSeconds dates the air stored (the wall clock when not given).
    FileControllerNvStore(const QString &folder, const QString &fileName, std::function<qint64()> unixSeconds = {});

    QString filePath() const { return m_filePath; }

    std::optional<QString> pin() const override { return m_pin; }
    void setPin(const QString &pin) override;
    std::optional<QList<SensorCal>> calibrations() const override { return m_calibrations; }
    void setCalibrations(const QList<SensorCal> &calibrations) override;
    std::optional<Air> air() const override;
    void setAir(const std::array<float, 3> &psi) override;

private:
    void load();
    void save() const;

    QString m_folder;
    QString m_filePath;
    std::optional<QString> m_pin;
    std::optional<QList<SensorCal>> m_calibrations;
    std::function<qint64()> m_unixSeconds;
    std::optional<std::array<float, 3>> m_air;
    qint64 m_airStoredAt = 0;
};

#pragma once

#include "ControllerNvStore.h"

/// Non-volatile memory kept in a small JSON file:
/// {"pin": "4962", "calibrations": [{"zeroV": 0.5, "psiPerV": 37.5}, ...]}.
/// The file is read once at construction and rewritten atomically on every
/// change. A missing or unreadable file reads as empty memory.
class FileControllerNvStore final : public ControllerNvStore
{
public:
    /// Keeps the memory in \a folder / \a fileName; the folder is created when needed.
    FileControllerNvStore(const QString &folder, const QString &fileName);

    QString filePath() const { return m_filePath; }

    std::optional<QString> pin() const override { return m_pin; }
    void setPin(const QString &pin) override;
    std::optional<QList<SensorCal>> calibrations() const override { return m_calibrations; }
    void setCalibrations(const QList<SensorCal> &calibrations) override;

private:
    void load();
    void save() const;

    QString m_folder;
    QString m_filePath;
    std::optional<QString> m_pin;
    std::optional<QList<SensorCal>> m_calibrations;
};

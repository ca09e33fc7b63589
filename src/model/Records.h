#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

/// Calibration of one pressure sensor, as the controller reports it.
struct SensorCal
{
    Q_GADGET
    Q_PROPERTY(float zeroV MEMBER zeroV)
    Q_PROPERTY(float psiPerV MEMBER psiPerV)

public:
    static constexpr float kDefaultZeroV = 0.5f;
    static constexpr float kDefaultPsiPerV = 37.5f;

    float zeroV = kDefaultZeroV;
    float psiPerV = kDefaultPsiPerV;

    friend bool operator==(const SensorCal &, const SensorCal &) = default;
};

/// The controller's automatic pressure hold, as it reports it.
struct HoldState
{
    Q_GADGET
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(float frontPsi MEMBER frontPsi)
    Q_PROPERTY(float rearPsi MEMBER rearPsi)
    Q_PROPERTY(bool error MEMBER error)

public:
    bool active = false;
    float frontPsi = 0;
    float rearPsi = 0;
    bool error = false;

    friend bool operator==(const HoldState &, const HoldState &) = default;
};

/// A controller seen by a manual scan; identified by id.
struct ScannedDevice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int rssi MEMBER rssi)

public:
    QString id;
    QString name;
    /// In dBm; BleRssi::kUnknown when the radio measured none.
    int rssi = 0;

    friend bool operator==(const ScannedDevice &, const ScannedDevice &) = default;
};

/// One of the four hold presets of a controller; identified by id (its slot).
struct PressurePreset
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(float frontPsi MEMBER frontPsi)
    Q_PROPERTY(float rearPsi MEMBER rearPsi)

public:
    /// Longest preset name the app accepts, in characters; the cards are laid out for it.
    static constexpr int kMaxNameLength = 24;

    int id = 0;
    QString name;
    float frontPsi = 0;
    float rearPsi = 0;

    friend bool operator==(const PressurePreset &, const PressurePreset &) = default;

    /// The four presets every newly saved controller starts with, their
    /// names as stored: the source text of the default name, which
    /// shownName() gives in the UI's language.
    static QList<PressurePreset> defaults();
    /// \a storedName as the screens show it: a default name (the source text,
    /// or the English one an earlier version stored) in the UI's language,
    /// any other name as it is.
    static QString shownName(int slot, const QString &storedName);
    /// \a name as it is stored: the default name of \a slot in the UI's
    /// language goes back to its source text, so it follows the language later.
    static QString storedName(int slot, const QString &name);
    /// shownName() for each preset of \a presets.
    static QList<PressurePreset> shown(QList<PressurePreset> presets);
};

/// A remembered controller; identified by id.
struct SavedDevice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool hasSavedPin READ hasSavedPin)
    Q_PROPERTY(QString carName MEMBER carName)
    Q_PROPERTY(QString backgroundFilename READ backgroundFilenameText)
    Q_PROPERTY(QList<PressurePreset> presets MEMBER presets)

public:
    static inline const QString kDefaultCarName = QStringLiteral("AIR RIDE");
    /// Longest car name the app accepts, in characters; the main screen is laid out for it.
    static constexpr int kMaxCarNameLength = 32;
    /// Longest name of any kind a stored list may give the screens: far past
    /// every field's limit, short enough that laying it out costs nothing.
    static constexpr int kMaxStoredTextLength = 1024;

    QString id;
    QString name;
    std::optional<QString> savedPin;
    QString carName = kDefaultCarName;
    std::optional<QString> backgroundFilename;
    QList<PressurePreset> presets = PressurePreset::defaults();

    bool hasSavedPin() const { return savedPin.has_value(); }
    QString backgroundFilenameText() const { return backgroundFilename.value_or(QString()); }

    friend bool operator==(const SavedDevice &, const SavedDevice &) = default;

    /// The record of a newly paired controller.
    static SavedDevice newlyPaired(const QString &id, const QString &name, const std::optional<QString> &pin);
};

/// The simulated heights of the animated car, each 0 (lowest) to 1 (highest).
struct CarState
{
    Q_GADGET
    Q_PROPERTY(float frontHeight MEMBER frontHeight)
    Q_PROPERTY(float rearHeight MEMBER rearHeight)

public:
    float frontHeight = 0.5f;
    float rearHeight = 0.5f;

    friend bool operator==(const CarState &, const CarState &) = default;
};

/// Three default calibrations, one per sensor.
QList<SensorCal> defaultCalibrations();

/// \a text cut to at most \a maxLength UTF-16 units, never inside a surrogate pair.
QString cutToLength(const QString &text, qsizetype maxLength);

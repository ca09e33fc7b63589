#pragma once

#include "LinkState.h"
#include "link/BleConnectionState.h"
#include "model/Records.h"
#include "platform/Scheduler.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The link and the store are reached through pointers here; the moc and QML
// still see the whole types, without every includer rebuilding with the link.
class BleManager;
class DeviceStore;
Q_MOC_INCLUDE("link/BleManager.h")
Q_MOC_INCLUDE("model/DeviceStore.h")

class LoginFlow;
class PressureHistory;
class LeakDownTest;
class LeakThreshold;
Q_MOC_INCLUDE("app/LoginFlow.h")
Q_MOC_INCLUDE("app/PressureHistory.h")
Q_MOC_INCLUDE("app/LeakDownTest.h")
Q_MOC_INCLUDE("app/LeakThreshold.h")

class BleCentral;
class KeyValueStore;
class MirrorQueue;
class QThread;
class CredentialStore;
class DocumentsDirectory;
class ImageCodec;

/// The app's state for the screens: owns the link, the store and the parts
/// built on them (the login flow, the pressure log and its checks), shows the
/// link's state one event-loop turn after it changes (link: a reading that
/// changes several times in a turn once, with its latest value), chooses the
/// active controller with its car name and photo, moves the car, and offers
/// the preset and hold actions.
class MainViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MainViewModel is created by the app")

    Q_PROPERTY(BleManager *bleManager READ bleManager CONSTANT)
    /// The saved controllers are its savedDevices.
    Q_PROPERTY(DeviceStore *deviceStore READ deviceStore CONSTANT)
    Q_PROPERTY(LoginFlow *loginFlow READ loginFlow CONSTANT)
    /// The active controller's pressure log and the overnight check.
    Q_PROPERTY(PressureHistory *pressureHistory READ pressureHistory CONSTANT)
    Q_PROPERTY(LeakDownTest *leakDownTest READ leakDownTest CONSTANT)
    /// The loss rate both leak checks report from (a setting).
    Q_PROPERTY(LeakThreshold *leakThreshold READ leakThreshold CONSTANT)
    /// The link's state a turn late; notifies naming the parts assigned: a
    /// reading once a turn with its latest value, each state and status line.
    Q_PROPERTY(LinkState link READ link NOTIFY linkChanged)

    // The active controller. QML sees a default record while there is none;
    // hasActiveDevice / activeDeviceId tell the two apart.
    Q_PROPERTY(bool hasActiveDevice READ hasActiveDevice NOTIFY activeDeviceChanged)
    Q_PROPERTY(QString activeDeviceId READ activeDeviceId NOTIFY activeDeviceChanged)
    Q_PROPERTY(SavedDevice activeDevice READ activeDeviceRecord NOTIFY activeDeviceChanged)
    /// The active controller's name, empty without one.
    Q_PROPERTY(QString activeDeviceName READ activeDeviceName NOTIFY activeDeviceChanged)
    /// The active controller's car name, "AIR RIDE" without one.
    Q_PROPERTY(QString activeCarName READ activeCarName NOTIFY activeDeviceChanged)
    /// Absolute path of the active controller's photo; empty when none or unsafe.
    Q_PROPERTY(QString activeBackgroundPath READ activeBackgroundPath NOTIFY activeDeviceChanged)

    Q_PROPERTY(CarState carState READ carState NOTIFY carStateChanged)

    // Presets and hold.
    /// The preset list in effect: the active controller's, else the defaults.
    Q_PROPERTY(QList<PressurePreset> presets READ presets NOTIFY presetsChanged)
    /// Slot of the preset the controller is holding, kNoPreset for none.
    Q_PROPERTY(int activePresetIndex READ activePresetIndex NOTIFY activePresetIndexChanged)
    /// Name of the held preset, "EGYEDI" when no preset matches.
    Q_PROPERTY(QString activePresetName READ activePresetName NOTIFY activePresetIndexChanged)
    /// The main screen's line under the pressure cards while the controller holds.
    Q_PROPERTY(QString holdLine READ holdLine NOTIFY activePresetIndexChanged)

public:
    static constexpr int kNoPreset = -1;
    static constexpr int kPresetSlots = 4;
    static constexpr std::chrono::milliseconds kStartupReconnectDelay{500};
    static constexpr std::chrono::milliseconds kMotionInterval{35};

    /// Builds the link on \a central and \a scheduler and the store on the
    /// given stores; all parts must outlive the view model. \a unixSeconds
    /// names photo files (the wall clock when not given).
    MainViewModel(BleCentral &central, Scheduler &scheduler, KeyValueStore &keyValues, CredentialStore &credentials,
                  DocumentsDirectory &documents, ImageCodec &images, std::function<qint64()> unixSeconds = {},
                  QObject *parent = nullptr);
    ~MainViewModel() override;

    BleManager *bleManager() const { return m_bleManager; }
    DeviceStore *deviceStore() const { return m_deviceStore; }
    LoginFlow *loginFlow() const { return m_loginFlow; }
    PressureHistory *pressureHistory() const { return m_pressureHistory; }
    LeakDownTest *leakDownTest() const { return m_leakDownTest; }
    LeakThreshold *leakThreshold() const { return m_leakThreshold; }
    /// The app's timers, for screen state with delayed work of its own.
    Scheduler &scheduler() const { return m_scheduler; }
    const LinkState &link() const { return m_link; }

    /// The remembered controller with \a deviceId as the store holds it now, or none.
    std::optional<SavedDevice> storedDevice(const QString &deviceId) const;
    /// The controller with \a deviceId in the scan results, or none.
    std::optional<ScannedDevice> scannedDevice(const QString &deviceId) const;

    std::optional<SavedDevice> activeDevice() const { return m_activeDevice; }
    bool hasActiveDevice() const { return m_activeDevice.has_value(); }
    QString activeDeviceId() const;
    SavedDevice activeDeviceRecord() const { return m_activeDevice.value_or(SavedDevice{}); }
    QString activeDeviceName() const;
    QString activeCarName() const;
    QString activeBackgroundPath() const;

    CarState carState() const { return m_carState; }

    QList<PressurePreset> presets() const;
    int activePresetIndex() const;
    QString activePresetName() const;
    QString holdLine() const;

    Q_INVOKABLE void deleteDevice(const SavedDevice &device);
    Q_INVOKABLE void setCustomBackgroundImage(const QImage &image);
    /// Reads and decodes the picked photo at \a fileUrl (a local file) on a
    /// worker thread, so a large photo does not stall the window, then calls
    /// setCustomBackgroundImage() here; nothing when it cannot be read or
    /// decoded. backgroundImageFileLoaded() tells that the work is over.
    Q_INVOKABLE void setCustomBackgroundImageFile(const QUrl &fileUrl);
    /// Removes the active controller's photo and its name from the record.
    Q_INVOKABLE void resetBackgroundImage();
    /// Stores \a carName as given, cut to SavedDevice::kMaxCarNameLength, for
    /// the active controller; nothing without one.
    Q_INVOKABLE void setCarName(const QString &carName);

    /// Stores the preset in slot \a index with its pressures as sent (one
    /// decimal) and its name cut to PressurePreset::kMaxNameLength; re-sends
    /// the hold when that slot was held. Nothing for a pressure that is not a
    /// finite number.
    Q_INVOKABLE void savePreset(int index, const PressurePreset &preset);
    /// Holds the stored targets of slot \a index of the list in effect; nothing for a missing slot.
    Q_INVOKABLE void holdPreset(int index);
    /// Switch of a preset card: on holds the slot, off queues "HOLD:OFF".
    Q_INVOKABLE void setPresetHold(int index, bool on);
    /// Queues "CAL_GET", only while authenticated.
    Q_INVOKABLE void refreshCalibration();

signals:
    void linkChanged(LinkState::Parts parts);
    void activeDeviceChanged();
    void carStateChanged();
    void presetsChanged();
    void activePresetIndexChanged();
    /// A photo given to setCustomBackgroundImageFile() was read and, if it
    /// decoded, applied.
    void backgroundImageFileLoaded();

private:
    void setupBindings();
    /// The link's \a part was assigned in this delivery.
    void touched(LinkState::Part part) { m_touched |= part; }
    /// Tells of the parts assigned since the last time: once a turn for the
    /// readings, once for each state and status line, as the link had them.
    void publishLink();
    void startCarPhysicsTimer();
    void startupReconnect();
    /// Hands the store's controllers and PINs as they are now to the link's
    /// automatic reconnection (while it is on).
    void updateReconnectionPins();
    void motionTick();

    void onStoreDevicesChanged(const QList<SavedDevice> &devices);
    void onConnectionStateChanged(BleConnectionState state);

    void setActiveDevice(const std::optional<SavedDevice> &device);
    /// The reading just mirrored goes to the active controller's log.
    void recordReading();
    /// Only with an active controller.
    SavedDevice activeAsStored() const;
    void setCarState(const CarState &state);

    Scheduler &m_scheduler;
    ImageCodec &m_images;
    BleManager *m_bleManager = nullptr;
    DeviceStore *m_deviceStore = nullptr;
    LoginFlow *m_loginFlow = nullptr;
    PressureHistory *m_pressureHistory = nullptr;
    LeakDownTest *m_leakDownTest = nullptr;
    LeakThreshold *m_leakThreshold = nullptr;

    LinkState m_link;
    LinkState::Parts m_touched;
    std::optional<SavedDevice> m_activeDevice;
    CarState m_carState;

    // The login-success steps ran for this login: a return to authenticated
    // after a manual scan is no new login.
    bool m_loginHandled = false;
    // Bumped when the active controller is deleted: link values posted
    // before are that controller's and are dropped.
    quint64 m_controllerGeneration = 0;
    // After m_controllerGeneration, which it reads.
    std::unique_ptr<MirrorQueue> m_mirror;

    TaskHandle m_animTimer;
    // Photo loads still running; waited for when the view model goes.
    QList<QThread *> m_photoLoads;
};

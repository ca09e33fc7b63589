#pragma once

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

class PressureHistory;
class LeakDownTest;
class LeakThreshold;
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

/// The one application-state object: owns the link and the store, mirrors
/// their state one event-loop turn after it changes (a reading that changes
/// several times in a turn once, with its latest value), chooses the active
/// controller, runs the connect and PIN flows, moves the car and offers the
/// preset, hold and calibration actions. Every property notifies on every
/// assignment.
class MainViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MainViewModel is created by the app")

    Q_PROPERTY(BleManager *bleManager READ bleManager CONSTANT)
    Q_PROPERTY(DeviceStore *deviceStore READ deviceStore CONSTANT)
    /// The active controller's pressure log and the overnight check.
    Q_PROPERTY(PressureHistory *pressureHistory READ pressureHistory CONSTANT)
    Q_PROPERTY(LeakDownTest *leakDownTest READ leakDownTest CONSTANT)
    /// The loss rate both leak checks report from (a setting).
    Q_PROPERTY(LeakThreshold *leakThreshold READ leakThreshold CONSTANT)

    // Mirrors of the link and the store.
    // Spelled out: the QML tools do not see through the alias.
    Q_PROPERTY(BleConnection::State connectionState READ connectionState NOTIFY connectionStateChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    /// Always BleManager::kRelayCount lamps and kSensorCount readings, so
    /// QML indexes them directly.
    Q_PROPERTY(QList<bool> relayStates READ relayStates NOTIFY relayStatesChanged)
    Q_PROPERTY(QList<float> pressures READ pressures NOTIFY pressuresChanged)
    Q_PROPERTY(QList<float> voltages READ voltages NOTIFY voltagesChanged)
    Q_PROPERTY(bool adsOk READ adsOk NOTIFY adsOkChanged)
    Q_PROPERTY(QList<SensorCal> calibrations READ calibrations NOTIFY calibrationsChanged)
    Q_PROPERTY(HoldState holdState READ holdState NOTIFY holdStateChanged)
    Q_PROPERTY(int calSavedCounter READ calSavedCounter NOTIFY calSavedCounterChanged)
    Q_PROPERTY(QList<ScannedDevice> scannedDevices READ scannedDevices NOTIFY scannedDevicesChanged)
    Q_PROPERTY(bool manualScanning READ manualScanning NOTIFY manualScanningChanged)
    /// The saved controller a connect is looking for (not seen by the radio
    /// yet), and the last one such a search did not find; empty when none.
    Q_PROPERTY(QString soughtDeviceId READ soughtDeviceId NOTIFY connectSearchChanged)
    Q_PROPERTY(QString notFoundDeviceId READ notFoundDeviceId NOTIFY connectSearchChanged)
    Q_PROPERTY(QList<SavedDevice> savedDevices READ savedDevices NOTIFY savedDevicesChanged)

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

    // Sheet flags; screens may set them false to dismiss.
    Q_PROPERTY(bool showPinDialog READ showPinDialog WRITE setShowPinDialog NOTIFY showPinDialogChanged)
    Q_PROPERTY(bool showChangePinAfterMaster READ showChangePinAfterMaster WRITE setShowChangePinAfterMaster NOTIFY
                   showChangePinAfterMasterChanged)

    // The login attempt in progress.
    Q_PROPERTY(bool hasPendingConnectScanned READ hasPendingConnectScanned NOTIFY pendingConnectScannedChanged)
    Q_PROPERTY(bool pendingSavePin READ pendingSavePin WRITE setPendingSavePin NOTIFY pendingSavePinChanged)
    // Whether a PIN is pending; the PIN itself never reaches QML.
    Q_PROPERTY(bool hasPendingPinValue READ hasPendingPinValue NOTIFY pendingPinValueChanged)
    /// The controller refused the PIN or the master password of the attempt
    /// in progress; cleared by the next attempt, an edit (clearLoginRefusal())
    /// or the sheet's closing.
    Q_PROPERTY(bool pinRefused READ pinRefused NOTIFY loginRefusalChanged)
    Q_PROPERTY(bool masterPasswordRefused READ masterPasswordRefused NOTIFY loginRefusalChanged)

    // Presets and hold.
    /// The preset list in effect: the active controller's, else the defaults.
    Q_PROPERTY(QList<PressurePreset> presets READ presets NOTIFY presetsChanged)
    /// Slot of the preset the controller is holding, kNoPreset for none.
    Q_PROPERTY(int activePresetIndex READ activePresetIndex NOTIFY activePresetIndexChanged)
    /// Name of the held preset, "EGYEDI" when no preset matches.
    Q_PROPERTY(QString activePresetName READ activePresetName NOTIFY activePresetIndexChanged)
    /// The main screen's line under the pressure cards while the controller holds.
    Q_PROPERTY(QString holdLine READ holdLine NOTIFY activePresetIndexChanged)
    Q_PROPERTY(bool authenticated READ isAuthenticated NOTIFY connectionStateChanged)
    /// Shown near the PIN sheets' save switch while no PIN can be remembered
    /// (the keyring does not answer); empty otherwise.
    Q_PROPERTY(QString pinSaveNotice READ pinSaveNotice NOTIFY pinSaveNoticeChanged)
    /// Shown on the PIN sheets and in the saved-devices section while the
    /// active controller's new PIN is not in the keyring; empty otherwise.
    Q_PROPERTY(QString pinChangeNotice READ pinChangeNotice NOTIFY pinChangeNoticeChanged)
    /// The controllers' factory PIN as the pairing sheet hints it; a setting
    /// (empty: no hint), so the app's code holds no credential.
    Q_PROPERTY(QString factoryPinHint READ factoryPinHint CONSTANT)
    /// The state's case name ("authenticated"); QML's enum is scoped:
    /// BleConnectionState.State.authenticated.
    Q_PROPERTY(QString connectionStateName READ connectionStateName NOTIFY connectionStateChanged)

public:
    static constexpr int kNoPreset = -1;
    static constexpr int kPresetSlots = 4;
    static constexpr std::chrono::milliseconds kStartupReconnectDelay{500};
    static constexpr std::chrono::milliseconds kMotionInterval{35};
    static inline const QString kFactoryPinHintKey = QStringLiteral("zarvek_airride_factory_pin_hint");
    static inline const QString kDefaultFactoryPinHint = QStringLiteral("4962");
    /// The controller logged in to last, which the start-up reconnection
    /// takes first when several are in range.
    static inline const QString kLastUsedDeviceKey = QStringLiteral("zarvek_airride_last_used_device");
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kPinNotSavableNotice = QT_TR_NOOP(
        "A rendszer kulcstartója nem érhető el, a PIN nem menthető.");
    static constexpr const char *kPinNotStoredNotice = QT_TR_NOOP(
        "Az új PIN nem került a kulcstartóba – újrapróbálom.");
    // After a restart the PIN the keyring missed is not known any more.
    static constexpr const char *kPinNotStoredBeforeNotice = QT_TR_NOOP(
        "A legutóbb beállított PIN nem került a kulcstartóba – add meg újra.");
    /// How often a PIN the keyring did not take is written again.
    static constexpr std::chrono::milliseconds kPinRetryInterval{60000};

    /// Builds the link on \a central and \a scheduler and the store on the
    /// given stores; all parts must outlive the view model. \a unixSeconds
    /// names photo files (the wall clock when not given).
    MainViewModel(BleCentral &central, Scheduler &scheduler, KeyValueStore &keyValues, CredentialStore &credentials,
                  DocumentsDirectory &documents, ImageCodec &images, std::function<qint64()> unixSeconds = {},
                  QObject *parent = nullptr);
    ~MainViewModel() override;

    BleManager *bleManager() const { return m_bleManager; }
    QString factoryPinHint() const { return m_factoryPinHint; }
    QString pinSaveNotice() const;
    QString pinChangeNotice() const;
    /// The keyring is still writing the active controller's PIN (after changePin()).
    bool isPinChangeBeingStored() const;
    /// The remembered controller with \a deviceId as the store holds it now, or none.
    std::optional<SavedDevice> storedDevice(const QString &deviceId) const;
    /// The controller with \a deviceId in the scan results, or none.
    std::optional<ScannedDevice> scannedDevice(const QString &deviceId) const;
    DeviceStore *deviceStore() const { return m_deviceStore; }
    PressureHistory *pressureHistory() const { return m_pressureHistory; }
    LeakDownTest *leakDownTest() const { return m_leakDownTest; }
    LeakThreshold *leakThreshold() const { return m_leakThreshold; }
    /// The app's timers, for screen state with delayed work of its own.
    Scheduler &scheduler() const { return m_scheduler; }

    BleConnectionState connectionState() const { return m_connectionState; }
    bool isAuthenticated() const { return m_connectionState == BleConnectionState::authenticated; }
    QString connectionStateName() const;
    QString statusMessage() const { return m_statusMessage; }
    QList<bool> relayStates() const { return m_relayStates; }
    QList<float> pressures() const { return m_pressures; }
    QList<float> voltages() const { return m_voltages; }
    bool adsOk() const { return m_adsOk; }
    QList<SensorCal> calibrations() const { return m_calibrations; }
    HoldState holdState() const { return m_holdState; }
    int calSavedCounter() const { return m_calSavedCounter; }
    QList<ScannedDevice> scannedDevices() const { return m_scannedDevices; }
    bool manualScanning() const { return m_manualScanning; }
    QString soughtDeviceId() const { return m_soughtDeviceId; }
    QString notFoundDeviceId() const { return m_notFoundDeviceId; }
    QList<SavedDevice> savedDevices() const { return m_savedDevices; }

    std::optional<SavedDevice> activeDevice() const { return m_activeDevice; }
    bool hasActiveDevice() const { return m_activeDevice.has_value(); }
    QString activeDeviceId() const;
    SavedDevice activeDeviceRecord() const { return m_activeDevice.value_or(SavedDevice{}); }
    QString activeDeviceName() const;
    QString activeCarName() const;
    QString activeBackgroundPath() const;

    CarState carState() const { return m_carState; }

    bool showPinDialog() const { return m_showPinDialog; }
    void setShowPinDialog(bool show);
    bool showChangePinAfterMaster() const { return m_showChangePinAfterMaster; }
    void setShowChangePinAfterMaster(bool show);

    bool hasPendingConnectScanned() const { return m_pendingConnectScanned.has_value(); }
    bool pendingSavePin() const { return m_pendingSavePin; }
    void setPendingSavePin(bool save);
    std::optional<QString> pendingPinValue() const { return m_pendingPinValue; }
    bool hasPendingPinValue() const { return m_pendingPinValue.has_value(); }
    void setPendingPinValue(const QString &pin);
    bool pinRefused() const { return m_loginRefusal == LoginRefusal::pin; }
    bool masterPasswordRefused() const { return m_loginRefusal == LoginRefusal::masterPassword; }
    Q_INVOKABLE void clearLoginRefusal();

    QList<PressurePreset> presets() const;
    int activePresetIndex() const;
    QString activePresetName() const;
    QString holdLine() const;

    // Connect and PIN flows.
    Q_INVOKABLE void connectToDevice(const SavedDevice &device);
    /// connectToDevice() for the saved record with \a deviceId; nothing when there is none.
    Q_INVOKABLE void connectToDeviceId(const QString &deviceId);
    Q_INVOKABLE void connectToScanned(const ScannedDevice &scanned, const QString &pin, bool savePin);
    /// connectToScanned() for the scanned controller with \a deviceId; nothing when it is not listed.
    Q_INVOKABLE void connectToScannedId(const QString &deviceId, const QString &pin, bool savePin);
    /// The PIN sheet's submit: records the PIN and the save choice, then authenticates.
    Q_INVOKABLE void submitPin(const QString &pin, bool savePin);
    /// Master-password login: "AUTH_MASTER:" + \a password, written with response.
    Q_INVOKABLE void submitMasterPassword(const QString &password);
    /// Sends "SET_PIN:" + \a newPin; when the command went out (the link is
    /// logged in), it is remembered if a PIN was, or if the login in progress
    /// is to remember its PIN (pendingSavePin).
    Q_INVOKABLE void changePin(const QString &newPin);
    /// Whether changePin() now would reach the controller: the link drops it unless logged in.
    bool pinChangeIsSent() const;
    Q_INVOKABLE void deleteDevice(const SavedDevice &device);
    /// deleteDevice() for the saved record with \a deviceId; nothing when there is none.
    Q_INVOKABLE void deleteDeviceId(const QString &deviceId);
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

    // Presets, hold and calibration.
    /// Stores the preset in slot \a index with its pressures as sent (one
    /// decimal) and its name cut to PressurePreset::kMaxNameLength; re-sends
    /// the hold when that slot was held. Nothing for a pressure that is not a
    /// finite number.
    Q_INVOKABLE void savePreset(int index, const PressurePreset &preset);
    Q_INVOKABLE void savePresetValues(int index, const QString &name, float frontPsi, float rearPsi);
    /// Holds the stored targets of slot \a index of the list in effect; nothing for a missing slot.
    Q_INVOKABLE void holdPreset(int index);
    /// Queues "HOLD:OFF".
    Q_INVOKABLE void holdOff();
    /// Switch of a preset card: on holds the slot, off queues "HOLD:OFF".
    Q_INVOKABLE void setPresetHold(int index, bool on);
    Q_INVOKABLE void calibrateZero(int sensor);
    Q_INVOKABLE void calibrateSpan(int sensor, float referencePsi);
    Q_INVOKABLE void calibrateReset(int sensor);
    /// Queues "CAL_SAVE".
    Q_INVOKABLE void saveCalibration();
    /// Queues "CAL_GET", only while authenticated.
    Q_INVOKABLE void refreshCalibration();

signals:
    void connectionStateChanged();
    void statusMessageChanged();
    void relayStatesChanged();
    void pressuresChanged();
    void voltagesChanged();
    void adsOkChanged();
    void calibrationsChanged();
    void holdStateChanged();
    void calSavedCounterChanged();
    void scannedDevicesChanged();
    void manualScanningChanged();
    void connectSearchChanged();
    void savedDevicesChanged();
    void activeDeviceChanged();
    void carStateChanged();
    void showPinDialogChanged();
    void showChangePinAfterMasterChanged();
    void pendingConnectScannedChanged();
    void pendingSavePinChanged();
    void pendingPinValueChanged();
    void loginRefusalChanged();
    void presetsChanged();
    void activePresetIndexChanged();
    void pinSaveNoticeChanged();
    void pinChangeNoticeChanged();
    /// The keyring's answer to the active controller's PIN write.
    void pinChangeStored(bool ok);
    /// A photo given to setCustomBackgroundImageFile() was read and, if it
    /// decoded, applied.
    void backgroundImageFileLoaded();

private:
    void setupBindings();
    void startCarPhysicsTimer();
    void startupReconnect();
    /// Hands the store's controllers and PINs as they are now to the link's
    /// automatic reconnection (while it is on).
    void updateReconnectionPins();
    void motionTick();

    void onStoreDevicesChanged(const QList<SavedDevice> &devices);
    void onConnectionStateChanged(BleConnectionState state);
    void onConnectedDeviceIdChanged(const QString &deviceId);
    void onStatusMessageChanged(const QString &message);
    void loginSucceeded();

    void setActiveDevice(const std::optional<SavedDevice> &device);
    /// The reading just mirrored goes to the active controller's log.
    void recordReading();
    /// Only with an active controller.
    SavedDevice activeAsStored() const;
    void setPendingConnectScanned(const std::optional<ScannedDevice> &scanned);
    void setPendingPin(const std::optional<QString> &pin);
    void setCarState(const CarState &state);
    void setNotFoundDeviceId(const QString &deviceId);

    enum class LoginRefusal { none, pin, masterPassword };
    void setLoginRefusal(LoginRefusal refusal);

    /// The identifier under kLastUsedDeviceKey, empty when none.
    QString lastUsedDeviceId() const;

    Scheduler &m_scheduler;
    KeyValueStore &m_keyValues;
    ImageCodec &m_images;
    BleManager *m_bleManager = nullptr;
    DeviceStore *m_deviceStore = nullptr;
    PressureHistory *m_pressureHistory = nullptr;
    LeakDownTest *m_leakDownTest = nullptr;
    LeakThreshold *m_leakThreshold = nullptr;

    BleConnectionState m_connectionState = BleConnectionState::disconnected;
    QString m_statusMessage;
    QList<bool> m_relayStates{false, false, false, false};
    QList<float> m_pressures{0, 0, 0};
    QList<float> m_voltages{0, 0, 0};
    bool m_adsOk = true;
    QList<SensorCal> m_calibrations = defaultCalibrations();
    HoldState m_holdState;
    int m_calSavedCounter = 0;
    QList<ScannedDevice> m_scannedDevices;
    bool m_manualScanning = false;
    QString m_soughtDeviceId;
    QString m_notFoundDeviceId;
    QList<SavedDevice> m_savedDevices;
    std::optional<SavedDevice> m_activeDevice;
    QString m_factoryPinHint;
    CarState m_carState;
    bool m_showPinDialog = false;
    bool m_showChangePinAfterMaster = false;

    std::optional<ScannedDevice> m_pendingConnectScanned;
    bool m_pendingSavePin = false;
    std::optional<QString> m_pendingPinValue;
    // The login-success steps ran for this login: a return to authenticated
    // after a manual scan is no new login.
    bool m_loginHandled = false;
    // Bumped when the active controller is deleted: link values posted
    // before are that controller's and are dropped.
    quint64 m_controllerGeneration = 0;
    LoginRefusal m_loginRefusal = LoginRefusal::none;
    // After m_controllerGeneration, which it reads.
    std::unique_ptr<MirrorQueue> m_mirror;

    TaskHandle m_animTimer;
    // A saved controller to connect once its remembered PIN has been read.
    std::optional<QString> m_connectWhenPinsRead;
    // The new-PIN sheet after a master login closes once the keyring has the PIN.
    bool m_closeAfterMasterWhenStored = false;
    // Photo loads still running; waited for when the view model goes.
    QList<QThread *> m_photoLoads;
};

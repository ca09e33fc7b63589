#pragma once

#include "link/BleConnectionState.h"
#include "link/DriveControl.h"
#include "model/Records.h"
#include "platform/BleCentral.h"
#include "platform/Scheduler.h"

#include <QBluetoothUuid>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

/// The app's link to one air-suspension controller over a BLE UART service:
/// scanning, connecting, automatic login and reconnection, the paced command
/// queue and the decoding of controller lines into published state.
///
/// Every published property notifies on every assignment, also when the
/// value does not change.
class BleManager : public QObject
{
    Q_OBJECT
    // Spelled out: the QML tools do not see through the alias.
    Q_PROPERTY(BleConnection::State connectionState READ connectionState NOTIFY connectionStateChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QList<bool> relayStates READ relayStates NOTIFY relayStatesChanged)
    Q_PROPERTY(QList<float> pressures READ pressures NOTIFY pressuresChanged)
    Q_PROPERTY(QList<float> voltages READ voltages NOTIFY voltagesChanged)
    Q_PROPERTY(bool adsOk READ adsOk NOTIFY adsOkChanged)
    Q_PROPERTY(QList<SensorCal> calibrations READ calibrations NOTIFY calibrationsChanged)
    Q_PROPERTY(HoldState holdState READ holdState NOTIFY holdStateChanged)
    Q_PROPERTY(int calSavedCounter READ calSavedCounter NOTIFY calSavedCounterChanged)
    Q_PROPERTY(QList<ScannedDevice> scannedDevices READ scannedDevices NOTIFY scannedDevicesChanged)
    Q_PROPERTY(QString connectedDeviceId READ connectedDeviceId NOTIFY connectedDeviceIdChanged)
    /// The radio is powered on; notifies on every change of the central's state.
    Q_PROPERTY(bool poweredOn READ poweredOn NOTIFY poweredOnChanged)
    /// A manual scan is running (its finds fill scannedDevices); a connection
    /// keeps its state meanwhile.
    Q_PROPERTY(bool manualScanning READ manualScanning NOTIFY manualScanningChanged)
    /// The controller connect() was asked for and is searching for, not
    /// seen by the radio yet; empty when there is no such search.
    Q_PROPERTY(QString soughtDeviceId READ soughtDeviceId NOTIFY soughtDeviceIdChanged)

public:
    /// What a login reply answers.
    enum class Credential { pin, masterPassword };
    Q_ENUM(Credential)

    static inline const QBluetoothUuid kServiceUuid{QStringLiteral("6E400001-B5A3-F393-E0A9-E50E24DCCA9E")};
    static inline const QBluetoothUuid kRxCharUuid{QStringLiteral("6E400002-B5A3-F393-E0A9-E50E24DCCA9E")};
    static inline const QBluetoothUuid kTxCharUuid{QStringLiteral("6E400003-B5A3-F393-E0A9-E50E24DCCA9E")};
    static inline const QString kControllerNamePrefix = QStringLiteral("Zarvek Air Ride");

    static constexpr std::chrono::milliseconds kQueueInterval{65};
    static constexpr std::chrono::milliseconds kManualScanDuration{10000};
    static constexpr std::chrono::milliseconds kLoginDelay{350};
    static constexpr std::chrono::milliseconds kReconnectDelay{3000};
    static constexpr std::chrono::milliseconds kConnectSearchDuration{10000};
    static constexpr int kRelayCount = 4;
    static constexpr int kSensorCount = 3;

    /// Uses \a central for the radio and \a scheduler for its timers; both
    /// must outlive the link. Starts the queue timer; starts no scan.
    BleManager(BleCentral &central, Scheduler &scheduler, QObject *parent = nullptr);

    /// The clock of the link's timers, for the controls that time their commands.
    Scheduler &scheduler() const { return m_scheduler; }

    // Published state.
    BleConnectionState connectionState() const { return m_connectionState; }
    QString statusMessage() const { return m_statusMessage; }
    QList<bool> relayStates() const { return m_relayStates; }
    QList<float> pressures() const { return m_pressures; }
    QList<float> voltages() const { return m_voltages; }
    bool adsOk() const { return m_adsOk; }
    QList<SensorCal> calibrations() const { return m_calibrations; }
    HoldState holdState() const { return m_holdState; }
    int calSavedCounter() const { return m_calSavedCounter; }
    QList<ScannedDevice> scannedDevices() const { return m_scannedDevices; }
    /// Empty until a connection was started by the automatic search or succeeded.
    QString connectedDeviceId() const { return m_connectedDeviceId; }
    bool poweredOn() const { return isPoweredOn(); }
    bool manualScanning() const { return m_manualScanning; }
    QString soughtDeviceId() const { return m_sought ? m_sought->id : QString(); }

    // Finding and connecting.
    /// Lists controllers for 10 s. A connection stays up meanwhile, in the
    /// state it has: the scan is told by manualScanning alone, and the state
    /// is scanning only when there is no connection.
    Q_INVOKABLE void startScan();
    Q_INVOKABLE void stopScan();
    /// Identifier text -> remembered PIN (none when not remembered).
    void startAutoScan(const QHash<QString, std::optional<QString>> &devices);
    /// The known controller the automatic search takes when the system knows
    /// several (the one used last); empty: whichever it names first.
    void setPreferredAutoDevice(const QString &deviceId) { m_preferredAutoDevice = deviceId; }
    /// Replaces the known controllers while automatic reconnection is on, so
    /// the next search or retry uses them; starts no search and leaves a
    /// connection alone, but a connection being made with the PIN the map
    /// gave it sends the new one. An empty map turns reconnection off and
    /// ends the automatic search; while off (never on, or disconnect()),
    /// nothing.
    void updateAutoDevices(const QHash<QString, std::optional<QString>> &devices);
    /// Connects to that peripheral, and to it alone: one connected or being
    /// connected before is disconnected. Reports of other peripherals change nothing.
    /// A peripheral neither seen nor known to the system is searched for
    /// first (soughtDeviceId), for kConnectSearchDuration: the connection in
    /// use stays until it is found, and deviceNotFound() tells that it was not.
    void connect(const QString &deviceId, const std::optional<QString> &pin);
    Q_INVOKABLE void disconnect();
    Q_INVOKABLE void authenticate(const QString &pin);
    /// Forgets what the controller reported last (pressures, voltages, relays,
    /// hold, calibrations), as for a controller that was deleted.
    void clearReadings();

    // Writes and the queue.
    Q_INVOKABLE void writeWithResponse(const QString &command);
    Q_INVOKABLE void writeWithoutResponse(const QString &command);
    /// Appends to the end of the command queue.
    Q_INVOKABLE void enqueue(const QString &command);
    QStringList commandQueue() const { return m_commandQueue; }
    Q_INVOKABLE void calibrateZero(int sensor);
    Q_INVOKABLE void calibrateSpan(int sensor, float referencePsi);
    Q_INVOKABLE void calibrateReset(int sensor);
    Q_INVOKABLE void holdOn(float frontPsi, float rearPsi);
    void holdOff();
    void saveCalibration();
    void requestCalibration();
    /// The master-password login, written with response; changes no state.
    void sendMasterPassword(const QString &password);
    /// Written at once; dropped unless logged in.
    void sendNewPin(const QString &newPin);
    /// The relay command of \a control, written at once (not queued).
    void switchRelays(DriveControl control, bool on);

    /// The PIN the link sends, or sent, for the login in progress; none once refused.
    std::optional<QString> pendingPin() const { return m_pendingPin; }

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
    void connectedDeviceIdChanged();
    void poweredOnChanged();
    void manualScanningChanged();
    void soughtDeviceIdChanged();
    /// connect() for \a deviceId (as it was asked for) did not find it: its
    /// search ended, or the central searched for it and reported it not found.
    void deviceNotFound(const QString &deviceId);
    /// A drive control's relay command went out (switchRelays()).
    void relaysSwitched(DriveControl control, bool on);
    /// A hold was asked for (holdOn()).
    void holdRequested();
    /// The controller answered a login with \a credential; statusMessage
    /// holds its line already, the connection state changes after this.
    void loginAnswered(BleManager::Credential credential, bool accepted);

private:
    // Tests reach the decoding and the queue's step without a radio.
    friend class LinkProbe;

    void flushNextQueuedCommand();
    void handleControllerLine(const QString &line);

    // Central callbacks.
    void onCentralStateChanged();
    void onDiscovered(const QString &peripheralId, const std::optional<QString> &advertisedName,
                      const std::optional<QString> &peripheralName, int rssi);
    void onConnected(const QString &peripheralId);
    void onFailedToConnect(const QString &peripheralId, const QString &error);
    void onDisconnected(const QString &peripheralId);
    void onServicesDiscovered(const QString &peripheralId, const QString &error);
    void onCharacteristicsDiscovered(const QString &peripheralId, const QBluetoothUuid &service, const QString &error);
    void onNotificationStateChanged(const QBluetoothUuid &characteristic);
    void onValueUpdated(const std::optional<QByteArray> &value, const QString &error);
    void onNotificationsStopped(const QString &peripheralId);
    /// Ends the active connection as lost: the automatic reconnection, when on, makes a new one.
    void dropActiveLink();
    void onWriteFailed(const QString &peripheralId, const QByteArray &value);
    void retryAfterFailedAttempt();
    void startConnectSearch(const QString &deviceId, const std::optional<QString> &pin);
    /// Ends the search of connect(), if any, without a word.
    void endConnectSearch();
    void onConnectSearchTimedOut();

    bool isPoweredOn() const;
    /// Only the active peripheral's reports count.
    bool isActive(const QString &peripheralId) const { return m_activePeripheral == peripheralId; }
    void clearPeripheral();
    /// The active connection is over: published state as after a loss.
    void endConnection();
    /// Writes \a command to RX, with response when \a preferResponse and
    /// RX offers it, else the other type if RX offers only that.
    void writeToRx(const QString &command, bool preferResponse);

    // Every assignment notifies, also of an equal value.
    void setConnectionState(BleConnectionState state);
    void setStatusMessage(const QString &message);
    void setRelayStates(const QList<bool> &states);
    void setPressures(const QList<float> &pressures);
    void setVoltages(const QList<float> &voltages);
    void setAdsOk(bool ok);
    void setCalibrations(const QList<SensorCal> &calibrations);
    void setHoldState(const HoldState &state);
    void setCalSavedCounter(int counter);
    void setScannedDevices(const QList<ScannedDevice> &devices);
    void setConnectedDeviceId(const QString &id);
    void setManualScanning(bool scanning);

    void handleLoginReply(Credential credential, bool accepted);
    void handleRelayLine(QStringView rest);
    void handleCalibrationLine(QStringView rest);
    void handleHoldLine(QStringView rest);

    BleCentral &m_central;
    Scheduler &m_scheduler;

    // Identifier text as asked for -> the central's identifier; never shrinks.
    QHash<QString, QString> m_discoveredPeripherals;
    std::optional<QString> m_activePeripheral;
    // The identifier connect() was asked for with the active peripheral.
    QString m_activeDeviceId;
    // A connect request is out and its connected or failed report not in:
    // a disconnection reported meanwhile ends an earlier connection.
    bool m_awaitingConnection = false;
    // The peripheral the readings came from, empty once they are cleared.
    QString m_readingsPeripheral;
    std::optional<BleCharacteristic> m_rxChar;
    std::optional<BleCharacteristic> m_txChar;
    std::optional<QString> m_pendingPin;
    // A master password typed before the connection could carry it.
    std::optional<QString> m_pendingMasterPassword;
    QHash<QString, std::optional<QString>> m_autoDevices;
    bool m_isAutoScanning = false;
    QString m_preferredAutoDevice;
    struct SoughtDevice
    {
        QString id;
        std::optional<QString> pin;
    };
    std::optional<SoughtDevice> m_sought;
    TaskHandle m_searchStopTask;
    TaskHandle m_scanStopTask;
    TaskHandle m_loginTask;
    TaskHandle m_queueTimer;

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
    QString m_connectedDeviceId;
    bool m_manualScanning = false;

    QStringList m_commandQueue;
    // Relay OFFs written once more after a failed write, until written anew.
    QSet<QString> m_repeatedOffs;
};

#pragma once

#include "link/BleConnectionState.h"
#include "model/Records.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QtQml/qqml.h>

/// The link's published state as the app shows it, taken as one value one
/// event-loop turn after the link changes (MainViewModel::link).
struct LinkState
{
    Q_GADGET
    QML_VALUE_TYPE(linkState)

    // Spelled out: the QML tools do not see through the alias.
    Q_PROPERTY(BleConnection::State connectionState MEMBER connectionState)
    Q_PROPERTY(QString statusMessage MEMBER statusMessage)
    /// Always BleManager::kRelayCount lamps and kSensorCount readings, so QML
    /// indexes them directly.
    Q_PROPERTY(QList<bool> relayStates MEMBER relayStates)
    Q_PROPERTY(QList<float> pressures MEMBER pressures)
    Q_PROPERTY(QList<float> voltages MEMBER voltages)
    Q_PROPERTY(bool adsOk MEMBER adsOk)
    Q_PROPERTY(QList<SensorCal> calibrations MEMBER calibrations)
    Q_PROPERTY(HoldState holdState MEMBER holdState)
    Q_PROPERTY(int calSavedCounter MEMBER calSavedCounter)
    Q_PROPERTY(QList<ScannedDevice> scannedDevices MEMBER scannedDevices)
    Q_PROPERTY(bool manualScanning MEMBER manualScanning)
    /// The saved controller a connect is looking for (not seen by the radio
    /// yet); empty when none.
    Q_PROPERTY(QString soughtDeviceId MEMBER soughtDeviceId)
    Q_PROPERTY(bool authenticated READ authenticated)
    /// The state's case name ("authenticated"); QML's enum is scoped:
    /// BleConnectionState.State.authenticated.
    Q_PROPERTY(QString connectionStateName READ connectionStateName)

public:
    /// Which parts a delivery assigned (also with an equal value), so an
    /// observer of one part skips the others.
    enum class Part : unsigned {
        connectionState = 1 << 0,
        statusMessage = 1 << 1,
        relayStates = 1 << 2,
        pressures = 1 << 3,
        voltages = 1 << 4,
        adsOk = 1 << 5,
        calibrations = 1 << 6,
        holdState = 1 << 7,
        calSavedCounter = 1 << 8,
        scannedDevices = 1 << 9,
        manualScanning = 1 << 10,
        soughtDeviceId = 1 << 11,
    };
    Q_DECLARE_FLAGS(Parts, Part)
    Q_FLAG(Parts)

    BleConnectionState connectionState = BleConnectionState::disconnected;
    QString statusMessage;
    QList<bool> relayStates{false, false, false, false};
    QList<float> pressures{0, 0, 0};
    QList<float> voltages{0, 0, 0};
    bool adsOk = true;
    QList<SensorCal> calibrations = defaultCalibrations();
    HoldState holdState;
    int calSavedCounter = 0;
    QList<ScannedDevice> scannedDevices;
    bool manualScanning = false;
    QString soughtDeviceId;

    bool authenticated() const { return connectionState == BleConnectionState::authenticated; }
    QString connectionStateName() const { return BleConnection::rawValue(connectionState); }
};

Q_DECLARE_OPERATORS_FOR_FLAGS(LinkState::Parts)

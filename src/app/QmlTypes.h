#pragma once

// QML names of the link, the store, the photo picker, the save-file chooser, the records, the connection state and the drive controls,
// registered with the AirRide.State module.

#include "link/BleConnectionState.h"
#include "link/BleManager.h"
#include "link/DriveControl.h"
#include "model/DeviceStore.h"
#include "model/Records.h"
#include "platform/PhotoPicker.h"
#include "platform/SaveFileChooser.h"

#include <QtQml/qqml.h>

struct BleManagerForeign
{
    Q_GADGET
    QML_FOREIGN(BleManager)
    QML_NAMED_ELEMENT(BleManager)
    QML_UNCREATABLE("BleManager belongs to the view model")
};

struct DeviceStoreForeign
{
    Q_GADGET
    QML_FOREIGN(DeviceStore)
    QML_NAMED_ELEMENT(DeviceStore)
    QML_UNCREATABLE("DeviceStore belongs to the view model")
};

struct PhotoPickerForeign
{
    Q_GADGET
    QML_FOREIGN(PhotoPicker)
    QML_NAMED_ELEMENT(PhotoPicker)
    QML_UNCREATABLE("The photo picker is chosen where the app is assembled")
};

struct SaveFileChooserForeign
{
    Q_GADGET
    QML_FOREIGN(SaveFileChooser)
    QML_NAMED_ELEMENT(SaveFileChooser)
    QML_UNCREATABLE("The save-file chooser is chosen where the app is assembled")
};

// Qt 6.4's registrar mishandles QML_FOREIGN_NAMESPACE; a type extended by the
// namespace gives QML the link states, scoped: BleConnectionState.State.authenticated.
class BleConnectionStateQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BleConnectionState)
    QML_UNCREATABLE("BleConnectionState only names the link states")
    QML_EXTENDED_NAMESPACE(BleConnection)
};

// The drive controls, scoped as the link states: DriveControl.Control.allUp.
class DriveControlQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DriveControl)
    QML_UNCREATABLE("DriveControl only names the drive controls")
    QML_EXTENDED_NAMESPACE(Drive)
};

struct SensorCalForeign
{
    Q_GADGET
    QML_FOREIGN(SensorCal)
    QML_VALUE_TYPE(sensorCal)
};

struct HoldStateForeign
{
    Q_GADGET
    QML_FOREIGN(HoldState)
    QML_VALUE_TYPE(holdState)
};

struct ScannedDeviceForeign
{
    Q_GADGET
    QML_FOREIGN(ScannedDevice)
    QML_VALUE_TYPE(scannedDevice)
};

struct PressurePresetForeign
{
    Q_GADGET
    QML_FOREIGN(PressurePreset)
    QML_VALUE_TYPE(pressurePreset)
};

struct SavedDeviceForeign
{
    Q_GADGET
    QML_FOREIGN(SavedDevice)
    QML_VALUE_TYPE(savedDevice)
};

struct CarStateForeign
{
    Q_GADGET
    QML_FOREIGN(CarState)
    QML_VALUE_TYPE(carState)
};

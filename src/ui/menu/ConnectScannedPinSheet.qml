import QtQuick
import AirRide.Menu

// Placeholder until the pairing sheet is built: it offers the same interface.
BottomSheet {
    id: root

    // The ScannedDevice to pair; null hides the sheet.
    property var scanned: null
    // The PIN and the save choice, owned by the menu and lent to the sheet.
    property string pinInput
    property bool savePin: true

    signal pinInputEdited(string value)
    signal savePinEdited(bool value)
    signal connectRequested()
    signal cancelRequested()

    objectName: "connectScannedPinSheet"
    sheetHeight: 320
    shown: scanned !== null && scanned !== undefined
    onDismissed: root.cancelRequested()
    content: Component { Item {} }
}

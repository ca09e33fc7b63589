import QtQuick
import QtQuick.Controls
import QtTest
import AirRide.Sheets
import AirRide.Theme
import AirRide.MenuTest
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "ConnectScannedPinSheet"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Rectangle {
        anchors.fill: parent
        color: AppTheme.darkSurface
    }

    Component {
        id: rigComponent
        TestRig {}
    }
    SheetTestTools {
        id: tools
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Stands for the device menu: it owns the PIN and the save choice, resets
    // them before each opening, connects and closes as the menu does.
    Component {
        id: presenterComponent
        Item {
            id: presenter

            property var viewModel
            property var scanned: null
            property string pin
            property bool save: true
            property alias sheet: sheet

            function select(device) {
                pin = ""
                save = true
                scanned = device
            }

            ConnectScannedPinSheet {
                id: sheet
                scanned: presenter.scanned
                pinInput: presenter.pin
                savePin: presenter.save
                factoryPinHint: presenter.viewModel.loginFlow.factoryPinHint
                onPinInputEdited: value => presenter.pin = value
                onSavePinEdited: value => presenter.save = value
                onConnectRequested: {
                    presenter.viewModel.loginFlow.connectToScanned(presenter.scanned, presenter.pin, presenter.save)
                    presenter.scanned = null
                }
                onCancelRequested: presenter.scanned = null
            }
        }
    }

    property var rig: null
    property var presenter: null
    property var connectSpy: null
    property var cancelSpy: null

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
        rig.passStartup()
        rig.scanForControllers()
        compare(rig.viewModel.link.scannedDevices.length, rig.controllerCount)
        // The list stays after the scan; an idle link shows that nothing connects.
        rig.viewModel.bleManager.stopScan()
        rig.advance(10)
        compare(rig.viewModel.link.connectionStateName, "disconnected")
        presenter = presenterComponent.createObject(testCase, { viewModel: rig.viewModel })
        connectSpy = spyComponent.createObject(testCase, { target: presenter.sheet, signalName: "connectRequested" })
        cancelSpy = spyComponent.createObject(testCase, { target: presenter.sheet, signalName: "cancelRequested" })
    }

    function cleanup() {
        connectSpy.destroy()
        cancelSpy.destroy()
        presenter.destroy()
        presenter = null
        wait(0)
        rig.destroy()
        rig = null
    }

    function open(index) {
        presenter.select(rig.viewModel.link.scannedDevices[index])
        tryCompare(presenter.sheet, "position", 1)
        return presenter.sheet
    }

    function child(name) {
        var item = findChild(presenter.sheet.contentItem, name)
        verify(item, name)
        return item
    }

    function typeInto(field, keys) {
        mouseClick(field)
        verify(field.activeFocus)
        for (var i = 0; i < keys.length; ++i)
            keyClick(keys[i])
    }

    function savedRecord(index) {
        var devices = rig.viewModel.deviceStore.savedDevices
        for (var i = 0; i < devices.length; ++i) {
            if (devices[i].id === rig.controllerId(index))
                return devices[i]
        }
        return null
    }

    function test_opensForTheScannedController() {
        var sheet = open(1)
        compare(sheet.height, 280)
        compare(child("connectScannedTitle").text, rig.controllerName(1))
        var field = child("connectScannedPinField")
        compare(field.text, "")
        compare(field.placeholderText, "4 jegyű PIN (alapértelmezett: 4962)")
        compare(field.echoMode, TextInput.Password)
        var saveSwitch = child("connectScannedSavePinSwitch")
        verify(saveSwitch.checked)
        compare(saveSwitch.text, "PIN mentése ehhez az eszközhöz")
        compare(child("connectScannedCancelButton").text, "MÉGSE")
        compare(child("connectScannedConnectButton").text, "CSATLAKOZÁS")
        compare(child("connectScannedConnectButton").fillColor, AppTheme.textDisabled)
        // Nothing is filled in or sent by itself.
        rig.advance(500)
        compare(rig.writtenCommands(1), [])
        grabImage(testCase).save(tools.screenshotPath("connect_scanned_sheet.png"))
    }

    // The field filters what is typed; the presenter gets only the kept digits.
    function test_lettersAndFifthDigitVanish() {
        open(0)
        var field = child("connectScannedPinField")
        typeInto(field, "4a9 6.27")
        compare(field.text, "4962")
        compare(presenter.pin, "4962")
        compare(child("connectScannedConnectButton").fillColor, AppTheme.neonGreen)
        grabImage(testCase).save(tools.screenshotPath("connect_scanned_sheet_pin.png"))
    }

    // The field has the keys from the opening on; Return or Enter is
    // "CSATLAKOZÁS", which acts only with the whole PIN.
    function test_keysFromTheOpeningAndEnterConnects_data() {
        return [ { tag: "Return", key: Qt.Key_Return }, { tag: "keypad Enter", key: Qt.Key_Enter } ]
    }
    function test_keysFromTheOpeningAndEnterConnects(data) {
        presenter.select(rig.viewModel.link.scannedDevices[0])
        keyClick("4")
        keyClick("9")
        keyClick("6")
        tryCompare(presenter.sheet, "position", 1)
        compare(child("connectScannedPinField").text, "496")
        keyClick(data.key)
        compare(connectSpy.count, 0)
        keyClick("2")
        keyClick(data.key)
        compare(connectSpy.count, 1)
        tryCompare(presenter.sheet, "visible", false)
        rig.advance(2000)
        verify(rig.viewModel.link.authenticated)
    }

    function test_pastedSeparatorsVanish() {
        open(0)
        var field = child("connectScannedPinField")
        tools.setClipboardText("49-62-77")
        mouseClick(field)
        keySequence(StandardKey.Paste)
        compare(field.text, "4962")
        compare(presenter.pin, "4962")
    }

    function test_connectButton_data() {
        return [
            { tag: "three digits do nothing", keys: "496", saveOff: false, connects: false },
            { tag: "four digits pair and remember the PIN", keys: "4962", saveOff: false, connects: true },
            { tag: "four digits with saving off", keys: "4962", saveOff: true, connects: true },
        ]
    }

    function test_connectButton(data) {
        var sheet = open(0)
        typeInto(child("connectScannedPinField"), data.keys)
        if (data.saveOff) {
            var saveSwitch = child("connectScannedSavePinSwitch")
            mouseClick(saveSwitch)
            verify(!saveSwitch.checked)
            compare(presenter.save, false)
        }
        var button = child("connectScannedConnectButton")
        compare(button.fillColor, data.connects ? AppTheme.neonGreen : AppTheme.textDisabled)
        mouseClick(button)
        compare(connectSpy.count, data.connects ? 1 : 0)
        compare(cancelSpy.count, 0)
        if (!data.connects) {
            verify(sheet.visible)
            rig.advance(500)
            compare(rig.viewModel.deviceStore.savedDevices.length, 0)
            compare(rig.viewModel.link.connectionStateName, "disconnected")
            return
        }
        tryCompare(sheet, "visible", false)
        rig.advance(2000)
        verify(rig.viewModel.link.authenticated)
        verify(rig.isLoggedIn(0))
        var record = savedRecord(0)
        verify(record)
        compare(record.hasSavedPin, !data.saveOff)
        compare(rig.viewModel.activeDeviceId, rig.controllerId(0))
    }

    function test_cancelClosesWithoutConnecting() {
        var sheet = open(0)
        typeInto(child("connectScannedPinField"), "4962")
        mouseClick(child("connectScannedCancelButton"))
        compare(cancelSpy.count, 1)
        compare(connectSpy.count, 0)
        tryCompare(sheet, "visible", false)
        rig.advance(2000)
        compare(rig.viewModel.deviceStore.savedDevices.length, 0)
        verify(!rig.isLoggedIn(0))
    }

    function test_dragDownCancels() {
        var sheet = open(0)
        mouseDrag(sheet.contentItem, sheet.contentItem.width / 2, 8, 0, sheet.height * 0.8)
        tryCompare(sheet, "visible", false)
        compare(cancelSpy.count, 1)
        compare(presenter.scanned, null)
        rig.advance(2000)
        compare(rig.viewModel.deviceStore.savedDevices.length, 0)
    }

    // The menu resets the PIN and the save choice before each opening.
    function test_reopenStartsEmptyWithSaveOn() {
        var sheet = open(0)
        typeInto(child("connectScannedPinField"), "12")
        mouseClick(child("connectScannedSavePinSwitch"))
        compare(presenter.save, false)
        mouseClick(child("connectScannedCancelButton"))
        tryCompare(sheet, "visible", false)

        open(1)
        compare(child("connectScannedTitle").text, rig.controllerName(1))
        compare(child("connectScannedPinField").text, "")
        verify(child("connectScannedSavePinSwitch").checked)
        compare(child("connectScannedConnectButton").fillColor, AppTheme.textDisabled)
    }

    // The title keeps the name while the sheet slides away after `scanned` is cleared.
    function test_closingKeepsTheTitle() {
        var sheet = open(0)
        presenter.scanned = null
        compare(child("connectScannedTitle").text, rig.controllerName(0))
        tryCompare(sheet, "visible", false)
    }
}

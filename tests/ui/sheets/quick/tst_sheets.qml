import QtQuick
import QtQuick.Controls
import QtTest
import AirRide.Sheets
import AirRide.Theme
import AirRide.MenuTest
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "Sheets"
    width: 390
    height: 844
    visible: true
    when: windowShown

    // Stands for the screen the sheets slide over, with one bright spot.
    Rectangle {
        anchors.fill: parent
        color: AppTheme.darkSurface
    }
    Rectangle {
        id: brightPatch
        x: 20
        y: 40
        width: 120
        height: 40
        color: AppTheme.neonBlue
    }

    Component {
        id: rigComponent
        TestRig {}
    }

    SheetTestTools {
        id: tools
    }
    Component {
        id: pinSheetComponent
        PinSheetView {}
    }
    Component {
        id: newPinSheetComponent
        ChangePinAfterMasterSheet {}
    }
    Component {
        id: deviceSheetComponent
        // The presenter's side: dismissing clears the device.
        DeviceChangePinSheet {
            onDismiss: device = null
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    property var rig: null
    property var sheets: []

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
        sheets = []
    }

    function cleanup() {
        // The sheets observe the rig's view model: they go first.
        for (var i = 0; i < sheets.length; ++i)
            sheets[i].destroy()
        sheets = []
        wait(0)
        rig.destroy()
        rig = null
    }

    function showSheet(component, properties) {
        var sheet = component.createObject(testCase, properties)
        verify(sheet)
        sheets.push(sheet)
        tryCompare(sheet, "position", 1)
        return sheet
    }

    // A saved controller without a remembered PIN, reconnected at launch: the
    // view model asks for the PIN sheet.
    function waitForPinRequest() {
        rig.seedSavedDevice(0, "")
        rig.restart()
        rig.advance(2000)
        verify(rig.viewModel.loginFlow.showPinDialog)
        rig.clearWrittenCommands(0)
    }

    function openPinSheet() {
        waitForPinRequest()
        return showSheet(pinSheetComponent, { viewModel: rig.viewModel })
    }

    function written() {
        return rig.writtenCommands(0)
    }

    function remembersPin() {
        var devices = rig.viewModel.deviceStore.savedDevices
        for (var i = 0; i < devices.length; ++i) {
            if (devices[i].id === rig.controllerId(0))
                return devices[i].hasSavedPin
        }
        return false
    }

    function child(sheet, name) {
        var item = findChild(sheet.contentItem, name)
        verify(item, name)
        return item
    }

    function typeInto(field, keys) {
        mouseClick(field)
        verify(field.activeFocus)
        for (var i = 0; i < keys.length; ++i)
            keyClick(keys[i])
    }

    function dragDown(sheet) {
        // From the empty top padding, so no control takes the press.
        mouseDrag(sheet.contentItem, sheet.contentItem.width / 2, 8, 0, sheet.height * 0.8)
    }

    function test_typedLettersAndFifthDigitVanish() {
        var sheet = openPinSheet()
        var field = child(sheet, "pinField")
        typeInto(field, "4a9 6.27")
        compare(field.text, "4962")
        compare(child(sheet, "pinSheetForm").pinInput, "4962")
        compare(field.echoMode, TextInput.Password)
    }

    function test_pastedSeparatorsVanish() {
        var sheet = openPinSheet()
        var field = child(sheet, "pinField")
        tools.setClipboardText("49-62-77")
        mouseClick(field)
        keySequence(StandardKey.Paste)
        compare(field.text, "4962")
    }

    function test_loginButton_data() {
        return [
            { tag: "three digits send nothing", keys: "496", saveOff: false,
              written: [], loggedIn: false, remembered: false },
            { tag: "four digits log in and are remembered", keys: "4962", saveOff: false,
              written: ["AUTH:4962"], loggedIn: true, remembered: true },
            { tag: "four digits with saving off", keys: "4962", saveOff: true,
              written: ["AUTH:4962"], loggedIn: true, remembered: false },
        ]
    }

    function test_loginButton(data) {
        var sheet = openPinSheet()
        rig.clearWrittenCommands(0)
        typeInto(child(sheet, "pinField"), data.keys)
        if (data.saveOff) {
            var saveSwitch = child(sheet, "savePinSwitch")
            verify(saveSwitch.checked)
            mouseClick(saveSwitch)
            verify(!saveSwitch.checked)
        }
        mouseClick(child(sheet, "pinLoginButton"))
        rig.advance(0)
        compare(written(), data.written)
        if (!data.loggedIn)
            verify(!rig.viewModel.loginFlow.hasPendingPinValue)

        rig.advance(500)
        compare(rig.viewModel.link.authenticated, data.loggedIn)
        compare(rig.viewModel.loginFlow.showPinDialog, !data.loggedIn)
        tryCompare(sheet, "visible", !data.loggedIn)
        compare(remembersPin(), data.remembered)
    }

    function test_masterModeWithEmptyFieldSendsPrefixAlone() {
        var sheet = openPinSheet()
        typeInto(child(sheet, "pinField"), "4962")
        mouseClick(child(sheet, "useMasterButton"))
        compare(child(sheet, "pinSheetTitle").text, "MESTERJELSZÓ")
        verify(child(sheet, "masterField").visible)
        verify(!child(sheet, "pinField").visible)
        verify(!child(sheet, "savePinSwitch").visible)

        rig.clearWrittenCommands(0)
        mouseClick(child(sheet, "pinLoginButton"))
        rig.advance(0)
        compare(written(), ["AUTH_MASTER:"])
        rig.advance(500)
        // A refused master password leaves the sheet open.
        verify(rig.viewModel.loginFlow.showPinDialog)
        verify(sheet.visible)
    }

    // Without a keyring the save switch cannot keep the PIN: a line says so.
    function test_noticeWhileNoPinCanBeRemembered() {
        rig.seedSavedDevice(0, "")
        rig.setKeyringAnswering(false)
        ignoreWarning(/no keyring .* answers/)
        ignoreWarning(/could not read the PIN of /)
        rig.restart()
        rig.advance(2000)
        verify(rig.viewModel.loginFlow.showPinDialog)
        var sheet = showSheet(pinSheetComponent, { viewModel: rig.viewModel })
        var notice = child(sheet, "pinSaveNotice")
        verify(notice.visible)
        compare(notice.text, "A rendszer kulcstartója nem érhető el, a PIN nem menthető.")
        verify(notice.y > child(sheet, "savePinSwitch").y)
        mouseClick(child(sheet, "useMasterButton"))
        verify(!notice.visible)
    }

    function test_noNoticeWithAKeyring() {
        var sheet = openPinSheet()
        verify(!child(sheet, "pinSaveNotice").visible)
    }

    function test_modeSwitchesKeepBothFields() {
        var sheet = openPinSheet()
        typeInto(child(sheet, "pinField"), "12")
        mouseClick(child(sheet, "useMasterButton"))
        typeInto(child(sheet, "masterField"), "pw")
        mouseClick(child(sheet, "backToPinButton"))
        compare(child(sheet, "pinSheetTitle").text, "PIN KÓD")
        compare(child(sheet, "pinField").text, "12")
        mouseClick(child(sheet, "useMasterButton"))
        compare(child(sheet, "masterField").text, "pw")
    }

    function test_cancelClosesAndNextPresentationStartsAfresh() {
        var sheet = openPinSheet()
        typeInto(child(sheet, "pinField"), "12")
        mouseClick(child(sheet, "savePinSwitch"))
        mouseClick(child(sheet, "useMasterButton"))
        mouseClick(child(sheet, "pinCancelButton"))
        verify(!rig.viewModel.loginFlow.showPinDialog)
        tryCompare(sheet, "visible", false)

        rig.viewModel.loginFlow.showPinDialog = true
        tryCompare(sheet, "position", 1)
        compare(child(sheet, "pinSheetTitle").text, "PIN KÓD")
        compare(child(sheet, "pinField").text, "")
        verify(child(sheet, "savePinSwitch").checked)
    }

    function test_masterLoginLeadsToNewPinSheet() {
        var pinSheet = openPinSheet()
        var newPinSheet = showSheetLater(newPinSheetComponent)
        mouseClick(child(pinSheet, "useMasterButton"))
        typeInto(child(pinSheet, "masterField"), tools.masterPassword)
        mouseClick(child(pinSheet, "pinLoginButton"))
        rig.advance(500)
        tryCompare(pinSheet, "visible", false)
        tryCompare(newPinSheet, "position", 1)

        var field = child(newPinSheet, "newPinField")
        var save = child(newPinSheet, "newPinSaveButton")
        rig.clearWrittenCommands(0)
        typeInto(field, "123")
        verify(Qt.colorEqual(save.fillColor, AppTheme.textDisabled))
        mouseClick(save)
        rig.advance(100)
        compare(written(), [])
        verify(newPinSheet.visible)

        typeInto(field, "4")
        verify(Qt.colorEqual(save.fillColor, AppTheme.neonGreen))
        mouseClick(save)
        rig.advance(100)
        compare(written(), ["SET_PIN:1234"])
        verify(!rig.viewModel.loginFlow.showChangePinAfterMaster)
        tryCompare(newPinSheet, "visible", false)
        compare(rig.controllerPin(0), "1234")
    }

    // A sheet bound to a flag that is not set yet.
    function showSheetLater(component) {
        var sheet = component.createObject(testCase, { viewModel: rig.viewModel })
        verify(sheet)
        sheets.push(sheet)
        verify(!sheet.visible)
        return sheet
    }

    // Paired with controller 0 (its PIN remembered) and logged in.
    function openDeviceSheet() {
        rig.passStartup()
        verify(rig.logIn(0))
        rig.advance(1000)
        rig.clearWrittenCommands(0)
        return showSheet(deviceSheetComponent, { viewModel: rig.viewModel, device: rig.viewModel.deviceStore.savedDevices[0] })
    }

    function test_deviceSheetSave_data() {
        return [
            { tag: "master on: master login first, then the PIN", useMaster: true,
              written: ["AUTH_MASTER:" + tools.masterPassword, "SET_PIN:1234"] },
            { tag: "master off: only the PIN", useMaster: false, written: ["SET_PIN:1234"] },
        ]
    }

    function test_deviceSheetSave(data) {
        var sheet = openDeviceSheet()
        var spy = spyComponent.createObject(testCase, { target: sheet, signalName: "dismiss" })
        compare(child(sheet, "deviceChangePinTitle").text, "PIN MÓDOSÍTÁS – " + rig.controllerName(0))
        var masterField = child(sheet, "deviceMasterField")
        verify(!masterField.visible)
        mouseClick(child(sheet, "useMasterSwitch"))
        verify(masterField.visible)
        typeInto(masterField, tools.masterPassword)
        if (!data.useMaster) {
            mouseClick(child(sheet, "useMasterSwitch"))
            verify(!masterField.visible)
        }
        var save = child(sheet, "deviceSaveButton")
        typeInto(child(sheet, "deviceNewPinField"), "12a34")
        verify(Qt.colorEqual(save.fillColor, AppTheme.neonBlue))
        mouseClick(save)
        // Dismissed once the keyring has the remembered PIN.
        rig.advance(0)
        compare(spy.count, 1)
        compare(written(), data.written)
        tryCompare(sheet, "visible", false)
        spy.destroy()
    }

    function test_deviceSheetWithThreeDigitsDoesNothing() {
        var sheet = openDeviceSheet()
        var spy = spyComponent.createObject(testCase, { target: sheet, signalName: "dismiss" })
        var save = child(sheet, "deviceSaveButton")
        typeInto(child(sheet, "deviceNewPinField"), "123")
        verify(Qt.colorEqual(save.fillColor, AppTheme.textDisabled))
        mouseClick(save)
        rig.advance(100)
        compare(spy.count, 0)
        compare(written(), [])
        verify(sheet.visible)
        spy.destroy()
    }

    function test_deviceSheetMasterFieldKeepsItsText() {
        var sheet = openDeviceSheet()
        var masterSwitch = child(sheet, "useMasterSwitch")
        mouseClick(masterSwitch)
        typeInto(child(sheet, "deviceMasterField"), "pw")
        mouseClick(masterSwitch)
        verify(!child(sheet, "deviceMasterField").visible)
        mouseClick(masterSwitch)
        compare(child(sheet, "deviceMasterField").text, "pw")
    }

    function test_dragDownDismisses_data() {
        return [ { tag: "pin sheet" }, { tag: "new-pin sheet" }, { tag: "device sheet" } ]
    }

    function test_dragDownDismisses(data) {
        var sheet
        var spy = null
        if (data.tag === "pin sheet") {
            sheet = openPinSheet()
        } else if (data.tag === "new-pin sheet") {
            waitForPinRequest()
            rig.viewModel.loginFlow.submitMasterPassword(tools.masterPassword)
            rig.advance(500)
            verify(rig.viewModel.loginFlow.showChangePinAfterMaster)
            sheet = showSheet(newPinSheetComponent, { viewModel: rig.viewModel })
        } else {
            sheet = openDeviceSheet()
            spy = spyComponent.createObject(testCase, { target: sheet, signalName: "dismiss" })
        }
        rig.clearWrittenCommands(0)
        dragDown(sheet)
        tryCompare(sheet, "visible", false)
        rig.advance(100)
        compare(written(), [])
        compare(rig.viewModel.loginFlow.showPinDialog, false)
        compare(rig.viewModel.loginFlow.showChangePinAfterMaster, false)
        if (spy) {
            compare(spy.count, 1)
            compare(sheet.device, null)
            spy.destroy()
        }
    }

    function test_escapeDismissesLikeDraggingDown() {
        var sheet = openPinSheet()
        typeInto(child(sheet, "pinField"), "4962")
        keyClick(Qt.Key_Escape)
        tryCompare(sheet, "visible", false)
        verify(!rig.viewModel.loginFlow.showPinDialog)
        rig.advance(100)
        compare(written(), [])
    }

    // Opens the sheet of data.sheet ("pin", "new-pin", "device") without
    // waiting for it to slide in.
    function startSheet(kind) {
        var component = kind === "pin" ? pinSheetComponent
                      : kind === "new-pin" ? newPinSheetComponent : deviceSheetComponent
        var device = null
        if (kind === "pin") {
            waitForPinRequest()
        } else if (kind === "new-pin") {
            waitForPinRequest()
            rig.viewModel.loginFlow.submitMasterPassword(tools.masterPassword)
            rig.advance(500)
            verify(rig.viewModel.loginFlow.showChangePinAfterMaster)
        } else {
            rig.passStartup()
            verify(rig.logIn(0))
            rig.advance(1000)
            device = rig.viewModel.deviceStore.savedDevices[0]
        }
        rig.clearWrittenCommands(0)
        // The view model as it is now: waiting for the PIN request starts a new one.
        var properties = { viewModel: rig.viewModel }
        if (device)
            properties.device = device
        var sheet = component.createObject(testCase, properties)
        verify(sheet)
        sheets.push(sheet)
        return sheet
    }

    function luma(colour) {
        return 0.2126 * colour.r + 0.7152 * colour.g + 0.0722 * colour.b
    }
    // The brightest pixel of the rectangle, every second pixel across.
    function maxLuma(shot, x0, y0, x1, y1) {
        var best = 0
        for (var y = Math.max(0, y0); y < y1; ++y)
            for (var x = Math.max(0, x0); x < x1; x += 2)
                best = Math.max(best, luma(shot.pixel(x, y)))
        return best
    }

    function test_sheetReadsAsModal_data() {
        return [ { tag: "pin", sheet: "pin" }, { tag: "new-pin", sheet: "new-pin" }, { tag: "device", sheet: "device" } ]
    }

    // The screen behind dims clearly, and the sheet has an edge and a handle
    // that set it apart from what it covers.
    function test_sheetReadsAsModal(data) {
        var before = grabImage(testCase)
        var patch = maxLuma(before, brightPatch.x, brightPatch.y, brightPatch.x + brightPatch.width,
                            brightPatch.y + brightPatch.height)
        var sheet = startSheet(data.sheet)
        tryCompare(sheet, "position", 1)
        var shot = grabImage(testCase)
        shot.save(tools.screenshotPath("modal_" + data.tag + ".png"))
        var dimmed = maxLuma(shot, brightPatch.x, brightPatch.y, brightPatch.x + brightPatch.width,
                             brightPatch.y + brightPatch.height)
        verify(dimmed <= 0.5 * patch, "behind the sheet " + dimmed + " of " + patch)

        var top = testCase.height - sheet.height
        var body = luma(shot.pixel(testCase.width - 40, top + 18))
        var behind = luma(shot.pixel(testCase.width - 40, top - 6))
        var edge = maxLuma(shot, testCase.width / 2 + 60, top - 1, testCase.width / 2 + 64, top + 3)
        verify(edge >= 2 * Math.max(body, behind), "edge " + edge + ", body " + body + ", behind " + behind)
        var handle = maxLuma(shot, testCase.width / 2 - 10, top + 2, testCase.width / 2 + 10, top + 20)
        verify(handle >= 3 * body, "handle " + handle + ", body " + body)
    }

    function test_openedSheetTakesDigitsAtOnce_data() {
        return [
            { tag: "pin", sheet: "pin", field: "pinField" },
            { tag: "new-pin", sheet: "new-pin", field: "newPinField" },
            { tag: "device", sheet: "device", field: "deviceNewPinField" },
        ]
    }

    // Typed while the sheet still slides in, without clicking the field.
    function test_openedSheetTakesDigitsAtOnce(data) {
        var sheet = startSheet(data.sheet)
        keyClick("4")
        keyClick("9")
        tryCompare(sheet, "position", 1)
        var field = child(sheet, data.field)
        verify(field.activeFocus)
        compare(field.text, "49")
    }

    function test_enterPressesTheMainButton_data() {
        return [
            { tag: "pin sheet, four digits, Return", sheet: "pin", field: "pinField", keys: "4962",
              key: Qt.Key_Return, written: ["AUTH:4962"] },
            { tag: "pin sheet, four digits, keypad Enter", sheet: "pin", field: "pinField", keys: "4962",
              key: Qt.Key_Enter, written: ["AUTH:4962"] },
            { tag: "pin sheet, three digits", sheet: "pin", field: "pinField", keys: "496",
              key: Qt.Key_Return, written: [] },
            { tag: "pin sheet, focus on the switch", sheet: "pin", field: "pinField", keys: "4962",
              tabs: 1, key: Qt.Key_Return, written: ["AUTH:4962"] },
            // A button Tab has put the keys on is the one Return presses.
            { tag: "pin sheet, focus on MÉGSE", sheet: "pin", field: "pinField", keys: "4962",
              tabs: 3, key: Qt.Key_Return, written: [], closed: true },
            { tag: "pin sheet, focus on the master-password button", sheet: "pin", field: "pinField", keys: "4962",
              tabs: 2, key: Qt.Key_Enter, written: [], masterShown: true },
            { tag: "device sheet, focus on MÉGSE", sheet: "device", field: "deviceNewPinField", keys: "1234",
              tabs: 2, key: Qt.Key_Return, written: [], closed: true },
            { tag: "pin sheet, master mode", sheet: "pin", master: true, field: "masterField", keys: "pw",
              key: Qt.Key_Return, written: ["AUTH_MASTER:pw"] },
            { tag: "new-pin sheet", sheet: "new-pin", field: "newPinField", keys: "1234",
              key: Qt.Key_Return, written: ["SET_PIN:1234"] },
            { tag: "new-pin sheet, three digits", sheet: "new-pin", field: "newPinField", keys: "123",
              key: Qt.Key_Return, written: [] },
            { tag: "device sheet", sheet: "device", field: "deviceNewPinField", keys: "1234",
              key: Qt.Key_Return, written: ["SET_PIN:1234"] },
            { tag: "device sheet, three digits", sheet: "device", field: "deviceNewPinField", keys: "123",
              key: Qt.Key_Return, written: [] },
        ]
    }

    function test_enterPressesTheMainButton(data) {
        var sheet = startSheet(data.sheet)
        tryCompare(sheet, "position", 1)
        if (data.master)
            mouseClick(child(sheet, "useMasterButton"))
        typeInto(child(sheet, data.field), data.keys)
        for (var i = 0; i < (data.tabs || 0); ++i)
            keyClick(Qt.Key_Tab)
        keyClick(data.key)
        rig.advance(0)
        compare(written(), data.written)
        if (data.closed)
            tryCompare(sheet, "visible", false)
        if (data.masterShown)
            verify(child(sheet, "masterField").visible)
    }

    function test_tabMovesThroughTheFields_data() {
        return [
            { tag: "pin sheet", sheet: "pin",
              chain: ["pinField", "savePinSwitch", "useMasterButton", "pinCancelButton", "pinLoginButton", "pinField"] },
            { tag: "new-pin sheet", sheet: "new-pin", chain: ["newPinField", "newPinSaveButton", "newPinField"] },
            { tag: "device sheet with the master field", sheet: "device", master: true,
              chain: ["deviceNewPinField", "useMasterSwitch", "deviceMasterField", "deviceCancelButton",
                      "deviceSaveButton", "deviceNewPinField"] },
        ]
    }

    // Tab goes round the sheet's own controls, never to the screen behind
    // it, and shows which button or switch has the keys.
    function test_tabMovesThroughTheFields(data) {
        var sheet = startSheet(data.sheet)
        tryCompare(sheet, "position", 1)
        if (data.master) {
            var masterSwitch = child(sheet, "useMasterSwitch")
            mouseClick(masterSwitch)
            // A click gives the keys without the ring.
            verify(!findChild(masterSwitch, "focusRing").visible)
        }
        mouseClick(child(sheet, data.chain[0]))
        verify(child(sheet, data.chain[0]).activeFocus)
        for (var i = 1; i < data.chain.length; ++i) {
            keyClick(Qt.Key_Tab)
            var control = child(sheet, data.chain[i])
            verify(control.activeFocus, data.chain[i])
            var ring = findChild(control, "focusRing")
            if (!(control instanceof TextField)) {
                verify(ring, data.chain[i])
                verify(ring.visible, data.chain[i])
            }
            if (i > 1) {
                var left = findChild(child(sheet, data.chain[i - 1]), "focusRing")
                verify(!left || !left.visible, data.chain[i - 1])
            }
            if (data.chain[i] === "pinLoginButton")
                grabImage(testCase).save(tools.screenshotPath("pin_sheet_tab_focus.png"))
        }
    }

    function test_modeSwitchFocusesTheShownField() {
        var sheet = openPinSheet()
        mouseClick(child(sheet, "useMasterButton"))
        keyClick("p")
        compare(child(sheet, "masterField").text, "p")
        mouseClick(child(sheet, "backToPinButton"))
        keyClick("1")
        compare(child(sheet, "pinField").text, "1")
    }

    function test_refusalShowsInTheSheet_data() {
        return [
            { tag: "wrong PIN", master: false, field: "pinField", keys: "1111",
              text: "Hibás PIN, próbáld újra." },
            { tag: "wrong master password", master: true, field: "masterField", keys: "nope",
              text: "Hibás mesterjelszó, próbáld újra." },
        ]
    }

    // Where the user is looking, until the next edit.
    function test_refusalShowsInTheSheet(data) {
        var sheet = openPinSheet()
        if (data.master)
            mouseClick(child(sheet, "useMasterButton"))
        typeInto(child(sheet, data.field), data.keys)
        mouseClick(child(sheet, "pinLoginButton"))
        rig.advance(500)
        verify(sheet.visible)
        var refusal = child(sheet, "pinRefusalText")
        tryCompare(refusal, "visible", true)
        compare(refusal.text, data.text)
        verify(Qt.colorEqual(refusal.color, AppTheme.neonRed))
        grabImage(testCase).save(tools.screenshotPath("pin_sheet_refused_" + (data.master ? "master" : "pin") + ".png"))
        // The field has the keys again, its text selected: typing starts anew.
        keyClick("4")
        compare(child(sheet, data.field).text, "4")
        compare(refusal.visible, false)
    }

    function test_screenshots() {
        var sheet = openPinSheet()
        typeInto(child(sheet, "pinField"), "49")
        var shot = grabImage(testCase)
        shot.save(tools.screenshotPath("pin_sheet.png"))
        // The sheet's own background reaches the window's bottom corners.
        verify(Qt.colorEqual(shot.pixel(1, testCase.height - 2), AppTheme.deepBlack))
        verify(Qt.colorEqual(shot.pixel(testCase.width - 2, testCase.height - 2), AppTheme.deepBlack))

        mouseClick(child(sheet, "useMasterButton"))
        grabImage(testCase).save(tools.screenshotPath("pin_sheet_master.png"))
    }

    function test_screenshotOfTheNewPinSheet() {
        waitForPinRequest()
        rig.viewModel.loginFlow.submitMasterPassword(tools.masterPassword)
        rig.advance(500)
        var newPinSheet = showSheet(newPinSheetComponent, { viewModel: rig.viewModel })
        typeInto(child(newPinSheet, "newPinField"), "123")
        grabImage(testCase).save(tools.screenshotPath("new_pin_sheet.png"))
    }

    function test_screenshotOfTheDeviceSheet() {
        var deviceSheet = openDeviceSheet()
        mouseClick(child(deviceSheet, "useMasterSwitch"))
        typeInto(child(deviceSheet, "deviceNewPinField"), "1234")
        var shot = grabImage(testCase)
        shot.save(tools.screenshotPath("device_change_pin_sheet.png"))
        verify(Qt.colorEqual(shot.pixel(1, testCase.height - 2), AppTheme.deepBlack))
    }
}

import QtQuick
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.MenuTest
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "ScanSection"
    width: 390
    height: 700
    visible: true
    when: windowShown

    Rectangle {
        anchors.fill: parent
        color: AppTheme.deepBlack
    }

    Component {
        id: rigComponent
        TestRig {}
    }
    Component {
        id: sectionComponent
        ScanSectionView {
            anchors.fill: parent
        }
    }
    Component {
        id: shortSectionComponent
        ScanSectionView {
            width: testCase.width
            height: 160
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    SheetTestTools {
        id: tools
    }

    property var rig: null
    property var section: null

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
        rig.passStartup()
        section = sectionComponent.createObject(testCase, { viewModel: rig.viewModel })
        verify(section)
    }

    function cleanup() {
        // The section observes the rig's view model: it goes first.
        section.destroy()
        section = null
        wait(0)
        rig.destroy()
        rig = null
    }

    function child(name) {
        var item = findChild(section, name)
        verify(item, name)
        return item
    }

    // Moves virtual time on, then lets the column place new cards.
    function advance(ms) {
        rig.advance(ms)
        var column = child("scanColumn")
        tryVerify(function() { return !isPolishScheduled(column) })
    }

    function card(index) {
        return findChild(section, "scanResultCard_" + rig.controllerId(index))
    }

    function allOutOfRange() {
        for (var i = 0; i < rig.controllerCount; ++i)
            rig.setInRange(i, false)
    }

    function compareIdleLook() {
        compare(child("scanButtonText").text, "BLUETOOTH KERESÉS INDÍTÁSA")
        verify(child("scanIdleIcon").visible)
        compare(child("scanIdleIcon").name, "dot.radiowaves.left.and.right")
        verify(!child("scanBusyIndicator").visible)
    }

    function compareScanningLook() {
        compare(child("scanButtonText").text, "KERESÉS FOLYAMATBAN...")
        verify(child("scanBusyIndicator").visible)
        verify(child("scanBusyIndicator").running)
        verify(!child("scanIdleIcon").visible)
    }

    function test_beforeAnyScan() {
        compareIdleLook()
        var status = child("scanStatusText")
        verify(status.visible)
        compare(status.text, "Nincs találat. Nyomd meg a keresés gombot!")
        verify(!card(0))
        grabImage(testCase).save(tools.screenshotPath("scan_section_idle.png"))
    }

    // The adapter off: the section says so, and the button does nothing.
    function test_bluetoothOff() {
        rig.setRadioPoweredOn(false)
        advance(10)
        var status = child("scanStatusText")
        verify(status.visible)
        compare(status.text, "A Bluetooth-adapter ki van kapcsolva. Kapcsold be, majd nyomd meg a keresés gombot!")
        grabImage(testCase).save(tools.screenshotPath("scan_section_bluetooth_off.png"))
        mouseClick(child("scanButton"))
        advance(200)
        compare(rig.viewModel.link.connectionStateName, "disconnected")
        compareIdleLook()

        rig.setRadioPoweredOn(true)
        advance(10)
        compare(status.text, "Nincs találat. Nyomd meg a keresés gombot!")
    }

    function test_scanWithNothingFound() {
        allOutOfRange()
        mouseClick(child("scanButton"))
        advance(200)
        compare(rig.viewModel.link.connectionStateName, "scanning")
        compareScanningLook()
        var status = child("scanStatusText")
        verify(status.visible)
        compare(status.text, "Keresés a közelben lévő Zarvek Air Ride eszközökre...")
        grabImage(testCase).save(tools.screenshotPath("scan_section_scanning.png"))

        // The scan ends by itself; the idle text asks for a new one.
        advance(10000)
        compareIdleLook()
        verify(status.visible)
        compare(status.text, "Nincs találat. Nyomd meg a keresés gombot!")
    }

    // Cards list the controllers in the link's order with their signal
    // strength; the status text is gone in both looks.
    function test_resultsListed() {
        mouseClick(child("scanButton"))
        advance(200)
        compareScanningLook()
        var devices = rig.viewModel.link.scannedDevices
        compare(devices.length, rig.controllerCount)
        var previous = child("scanButton")
        for (var i = 0; i < devices.length; ++i) {
            var c = findChild(section, "scanResultCard_" + devices[i].id)
            verify(c, "card " + i)
            verify(c.visible)
            // Below the one before it, in the link's order.
            verify(c.y >= previous.y + previous.height, "card " + i + " placed")
            previous = c
            compare(findChild(c, "scanResultName").text, devices[i].name)
            compare(findChild(c, "scanResultSignal").text, "Jelerősség: " + devices[i].rssi + " dBm")
            compare(findChild(c, "scanPairButton").text, "PÁROSÍTÁS")
        }
        for (var k = 0; k < rig.controllerCount; ++k)
            compare(findChild(card(k), "scanResultName").text, rig.controllerName(k))
        verify(!child("scanStatusText").visible)
        grabImage(testCase).save(tools.screenshotPath("scan_section_results.png"))

        advance(10000)
        compareIdleLook()
        verify(!child("scanStatusText").visible)
        verify(card(0) && card(1))
    }

    function test_pairButtonSelectsItsController_data() {
        return [ { tag: "first", index: 0 }, { tag: "second", index: 1 } ]
    }

    function test_pairButtonSelectsItsController(data) {
        var spy = spyComponent.createObject(testCase, { target: section, signalName: "scannedSelected" })
        mouseClick(child("scanButton"))
        advance(200)
        mouseClick(findChild(card(data.index), "scanPairButton"))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], rig.controllerId(data.index))
        // Choosing does not connect: the pairing sheet does.
        rig.advance(100)
        compare(rig.viewModel.link.connectionStateName, "scanning")
        compare(rig.viewModel.deviceStore.savedDevices.length, 0)
        spy.destroy()
    }

    // A controller found later is added below; the card already shown stays the same item.
    function test_cardsSurviveUpdates() {
        rig.setInRange(1, false)
        mouseClick(child("scanButton"))
        advance(200)
        var first = card(0)
        verify(first)
        verify(!card(1))
        rig.setInRange(1, true)
        advance(10)
        verify(card(1))
        verify(card(0) === first)
    }

    // The button stays live while scanning: a second press scans anew.
    function test_scanAgainWhileScanning() {
        mouseClick(child("scanButton"))
        advance(200)
        verify(card(0))
        rig.setInRange(0, false)
        mouseClick(child("scanButton"))
        advance(200)
        compareScanningLook()
        verify(!card(0))
        verify(card(1))
        // The new scan has its own ten seconds.
        advance(9000)
        compareScanningLook()
    }

    // Results taller than the area scroll inside the section.
    function test_scrollsWhenTaller() {
        var shortSection = createTemporaryObject(shortSectionComponent, testCase, { viewModel: rig.viewModel })
        mouseClick(findChild(shortSection, "scanButton"))
        rig.advance(200)
        var column = findChild(shortSection, "scanColumn")
        tryVerify(function() { return !isPolishScheduled(column) })
        var flick = findChild(shortSection, "scanFlickable")
        verify(flick.contentHeight > flick.height)
        compare(flick.contentY, 0)
        mouseDrag(flick, flick.width / 2, flick.height - 10, 0, -120)
        tryVerify(function() { return flick.contentY > 0 })
        verify(flick.contentY <= flick.contentHeight - flick.height)
    }
}

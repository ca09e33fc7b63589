import QtQuick
import QtQuick.Controls
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.PressureTest
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "PressureSection"
    width: 390
    height: 844
    visible: true
    when: windowShown

    // The menu's content area behind the section.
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
        PressureSensorSectionView {}
    }
    // Loads the section by address, as the device menu does.
    Component {
        id: loaderComponent
        Loader {}
    }
    PressureTestTools {
        id: tools
    }

    property var rig: null
    property var section: null

    readonly property string unsaved: "Nem mentett kalibrációs változtatások!"
    readonly property string saved: "✔ Kalibráció elmentve a vezérlő EEPROM-jába"
    readonly property string inSync: "Minden rendben, a kalibráció megegyezik a vezérlőben tároltal."

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
        rig.passStartup()
    }

    function cleanup() {
        // The section observes the rig's view model: it goes first.
        if (section)
            section.destroy()
        section = null
        wait(0)
        rig.destroy()
        rig = null
    }

    function logIn() {
        verify(rig.logIn(0))
        rig.clearWrittenCommands(0)
    }

    function showSection() {
        section = sectionComponent.createObject(testCase, {
            viewModel: rig.viewModel, width: testCase.width, height: testCase.height })
        verify(section)
        waitForRendering(section)
        return section
    }

    function child(parentItem, name) {
        var item = findChild(parentItem, name)
        verify(item, name)
        return item
    }

    function card(index) {
        return child(section, "sensorCard" + index)
    }

    function cardText(index, name) {
        return child(card(index), name).text
    }

    // Scrolls the section so that the item is on screen.
    function reveal(item) {
        var flickable = child(section, "pressureSensorScroll")
        var top = item.mapToItem(flickable.contentItem, 0, 0).y
        var maxY = Math.max(0, flickable.contentHeight - flickable.height)
        flickable.contentY = Math.min(maxY, Math.max(0, top - 40))
        waitForRendering(section)
    }

    function click(item) {
        reveal(item)
        mouseClick(item)
    }

    function typeReference(index, keys) {
        var field = child(card(index), "referenceField")
        click(field)
        verify(field.activeFocus)
        for (var i = 0; i < keys.length; ++i)
            keyClick(keys[i])
        return field
    }

    function written() {
        return rig.writtenCommands(0)
    }

    function count(list, value) {
        var n = 0
        for (var i = 0; i < list.length; ++i)
            if (list[i] === value)
                ++n
        return n
    }

    function faded(color, opacity) {
        return Qt.rgba(color.r, color.g, color.b, opacity)
    }

    function compareColor(actual, expected, what) {
        verify(Qt.colorEqual(actual, expected), what + ": " + actual + " is not " + expected)
    }

    function test_offlineShowsNoLiveValuesAndAsksNothing() {
        showSection()
        compare(child(section, "moduleStatusText").text, "Nyomásmérő modul: csatlakozz az eszközhöz")
        compareColor(child(section, "moduleStatusText").color, AppTheme.textSecondary, "status")
        verify(!child(section, "moduleFaultAdvice").visible)
        for (var i = 0; i < 3; ++i) {
            compare(cardText(i, "pressureValue"), "--.-")
            compareColor(child(card(i), "pressureValue").color, AppTheme.textDisabled, "pressure")
            compare(cardText(i, "voltageValue"), "-")
            compare(cardText(i, "zeroPointValue"), "0.500 V")
            compare(cardText(i, "slopeValue"), "37.50 psi/V")
            verify(!child(card(i), "zeroButton").enabled)
            verify(!child(card(i), "resetButton").enabled)
            verify(!child(card(i), "referenceField").enabled)
            verify(!child(card(i), "spanButton").enabled)
        }
        verify(!child(section, "saveButton").enabled)
        compare(child(section, "saveStatusText").text, inSync)

        click(child(card(0), "zeroButton"))
        click(child(section, "saveButton"))
        // Only the login's own CAL_GET reaches the controller, nothing from the section.
        verify(rig.logIn(0))
        compare(count(written(), "CAL_GET"), 1)
        compare(count(written(), "CAL_ZERO:0"), 0)
        compare(count(written(), "CAL_SAVE"), 0)
        compare(child(section, "saveStatusText").text, inSync)
    }

    function test_openedLoggedInShowsTheControllersLines() {
        logIn()
        rig.notifyLine(0, "CAL:1:0.48,36.9")
        rig.advance(10)
        showSection()
        rig.advance(300)
        compare(written(), ["CAL_GET"])
        compare(child(section, "moduleStatusText").text, "Nyomásmérő modul: OK")
        compareColor(child(section, "moduleStatusText").color, AppTheme.neonGreen, "status")
        // The controller's stored line replaced the one only the app had seen.
        compare(cardText(1, "zeroPointValue"), "0.500 V")
        compare(cardText(1, "slopeValue"), "37.50 psi/V")
        for (var i = 0; i < 3; ++i) {
            verify(/^\d+\.\d$/.test(cardText(i, "pressureValue")), cardText(i, "pressureValue"))
            compareColor(child(card(i), "pressureValue").color, AppTheme.neonBlue, "pressure")
            verify(/^\d\.\d{3} V$/.test(cardText(i, "voltageValue")), cardText(i, "voltageValue"))
            verify(child(card(i), "zeroButton").enabled)
            verify(child(card(i), "referenceField").enabled)
            verify(!child(card(i), "spanButton").enabled)
        }
        compare(child(card(0), "cardTitle").text, "ELSŐ TENGELY (A0)")
        compare(child(card(1), "cardTitle").text, "KÖZÖS (A1)")
        compare(child(card(2), "cardTitle").text, "HÁTSÓ TENGELY (A2)")
        verify(child(section, "saveButton").enabled)
    }

    function test_spanReference_data() {
        return [
            { tag: "decimal comma", keys: "45,5", allowed: true },
            { tag: "decimal point", keys: "45.5", allowed: true },
            { tag: "200 is allowed", keys: "200", allowed: true },
            { tag: "0", keys: "0", allowed: false },
            { tag: "-3", keys: "-3", allowed: false },
            { tag: "200.5", keys: "200.5", allowed: false },
            { tag: "empty", keys: "", allowed: false },
            { tag: "12a", keys: "12a", allowed: false },
        ]
    }

    function test_spanReference(data) {
        logIn()
        showSection()
        rig.advance(300)
        rig.clearWrittenCommands(0)
        var field = typeReference(0, data.keys)
        var button = child(card(0), "spanButton")
        compare(button.enabled, data.allowed)
        compareColor(button.textColor, data.allowed ? AppTheme.neonGreen : AppTheme.textDisabled, "span text")
        click(button)
        rig.advance(300)
        if (data.allowed) {
            compare(written()[0], "CAL_SPAN:0:" + (data.keys === "200" ? "200.0" : "45.5"))
            compare(child(section, "saveStatusText").text, unsaved)
        } else {
            compare(written(), [])
            compare(child(section, "saveStatusText").text, inSync)
        }
        compare(field.text, data.keys)
    }

    function test_zeroOnTheSecondCardMarksUnsaved() {
        logIn()
        showSection()
        rig.advance(300)
        rig.clearWrittenCommands(0)
        compareColor(child(section, "saveBox").border.color, AppTheme.cardBorder, "clean border")
        click(child(card(1), "zeroButton"))
        rig.advance(300)
        // The tank is under pressure: asked first, nothing sent yet.
        compare(written(), [])
        verify(child(card(1), "zeroQuestionText").visible)
        verify(/^A szenzor most \d+\.\d psi-t mér\. Biztosan nullázod\?$/.test(child(card(1), "zeroQuestionText").text))
        verify(!child(card(0), "zeroQuestionBox").visible)
        click(child(card(1), "zeroConfirmButton"))
        rig.advance(300)
        verify(!child(card(1), "zeroQuestionBox").visible)
        compare(written(), ["CAL_ZERO:1"])
        compareColor(child(section, "saveBox").border.color, faded(AppTheme.authOrange, 0.6), "dirty border")
        compare(child(section, "saveStatusText").text, unsaved)
        compareColor(child(section, "saveStatusText").color, AppTheme.authOrange, "unsaved")
    }

    // The controller still holds the change unsaved after the section is left.
    function test_unsavedChangeStillShownOnTheNextVisit() {
        logIn()
        showSection()
        click(child(card(0), "zeroButton"))
        click(child(card(0), "zeroConfirmButton"))
        rig.advance(300)
        section.destroy()
        section = null
        wait(0)
        showSection()
        rig.advance(300)
        compare(child(section, "saveStatusText").text, unsaved)
        compareColor(child(section, "saveBox").border.color, faded(AppTheme.authOrange, 0.6), "dirty border")
    }

    function test_resetBringsBackTheDefaultLine() {
        logIn()
        showSection()
        rig.advance(300)
        rig.notifyLine(0, "CAL:2:0.61,40.2")
        rig.advance(10)
        compare(cardText(2, "zeroPointValue"), "0.610 V")
        compare(cardText(2, "slopeValue"), "40.20 psi/V")
        rig.clearWrittenCommands(0)
        click(child(card(2), "resetButton"))
        rig.advance(300)
        compare(written(), ["CAL_RESET:2"])
        compare(cardText(2, "zeroPointValue"), "0.500 V")
        compare(cardText(2, "slopeValue"), "37.50 psi/V")
    }

    function test_saveWithConfirmation() {
        logIn()
        showSection()
        rig.advance(300)
        click(child(card(0), "zeroButton"))
        click(child(card(0), "zeroCancelButton"))
        rig.advance(300)
        verify(child(section, "saveStatusText").text !== unsaved)
        click(child(card(0), "zeroButton"))
        click(child(card(0), "zeroConfirmButton"))
        rig.advance(300)
        rig.clearWrittenCommands(0)
        click(child(section, "saveButton"))
        // Nothing changes before the controller confirms.
        compare(child(section, "saveStatusText").text, unsaved)
        rig.advance(300)
        compare(written(), ["CAL_SAVE"])
        compare(child(section, "saveStatusText").text, saved)
        compareColor(child(section, "saveStatusText").color, AppTheme.neonGreen, "saved")
        compareColor(child(section, "saveBox").border.color, AppTheme.cardBorder, "clean border")
        rig.advance(2500)
        compare(child(section, "saveStatusText").text, saved)
        rig.advance(500)
        compare(child(section, "saveStatusText").text, inSync)
        compareColor(child(section, "saveStatusText").color, AppTheme.textSecondary, "in sync")
    }

    function test_converterFault() {
        logIn()
        tools.setConverterFailed(rig, 0, true)
        rig.advance(600)
        showSection()
        var status = child(section, "moduleStatusText")
        compare(status.text, "Nyomásmérő modul: NEM TALÁLHATÓ")
        compareColor(status.color, AppTheme.neonRed, "status")
        compare(child(section, "moduleStatusIcon").name, "exclamationmark.triangle.fill")
        compare(child(section, "moduleFaultAdvice").text,
                "Belső modul meghibásodás történt! Csatlakoztasd le a vezérlőt és ellenőrizd a vezérlő alaplapján az ADS1115 modul forrasztásait.")
        verify(child(section, "moduleFaultAdvice").visible)
        compareColor(child(section, "moduleStatusBox").border.color, faded(AppTheme.neonRed, 0.5), "box")
        compare(cardText(0, "pressureValue"), "--.-")
        compare(cardText(0, "voltageValue"), "-")
        verify(!child(card(0), "zeroButton").enabled)
        verify(!child(card(0), "referenceField").enabled)
        verify(child(section, "saveButton").enabled)

        // The converter answers again: the cards come back.
        tools.setConverterFailed(rig, 0, false)
        rig.advance(600)
        compare(status.text, "Nyomásmérő modul: OK")
        verify(!child(section, "moduleFaultAdvice").visible)
        verify(child(card(0), "zeroButton").enabled)
    }

    function test_negativePressureShowsZero() {
        logIn()
        showSection()
        rig.notifyLine(0, "P:-3.2,10.04,20.0")
        rig.advance(2)
        compare(cardText(0, "pressureValue"), "0.0")
        compare(cardText(1, "pressureValue"), "10.0")
        compare(cardText(2, "pressureValue"), "20.0")
    }

    function test_typedReferenceSurvivesLiveUpdates() {
        logIn()
        showSection()
        rig.advance(300)
        var before = card(1)
        var field = typeReference(1, "45,5")
        rig.notifyLine(0, "CAL:1:0.48,36.9")
        rig.advance(1000)
        compare(card(1), before)
        compare(field.text, "45,5")
        compare(cardText(1, "slopeValue"), "36.90 psi/V")
        verify(child(card(1), "spanButton").enabled)
    }

    function test_scrollsByDragging() {
        showSection()
        var flickable = child(section, "pressureSensorScroll")
        verify(flickable.contentHeight > flickable.height)
        compare(flickable.contentY, 0)
        mouseDrag(flickable, flickable.width / 2, flickable.height - 20, 0, -400)
        tryVerify(function() { return flickable.contentY > 0 })
    }

    function test_loadsByAddressAsTheMenuDoes() {
        logIn()
        var loader = loaderComponent.createObject(testCase, { width: 620, height: testCase.height })
        loader.setSource("qrc:/AirRide/Menu/PressureSensorSectionView.qml", { viewModel: rig.viewModel })
        compare(loader.status, Loader.Ready)
        compare(loader.item.width, 620)
        rig.advance(300)
        compare(written(), ["CAL_GET"])
        verify(findChild(loader.item, "sensorCard2"))
        loader.destroy()
        wait(0)
    }

    function test_screenshots() {
        showSection()
        grabImage(section).save(tools.screenshotPath("pressure_offline.png"))
        logIn()
        rig.advance(300)
        typeReference(0, "45,5")
        click(child(card(1), "zeroButton"))
        rig.advance(300)
        child(section, "pressureSensorScroll").contentY = 0
        waitForRendering(section)
        grabImage(section).save(tools.screenshotPath("pressure_top.png"))
        reveal(child(section, "saveBox"))
        grabImage(section).save(tools.screenshotPath("pressure_bottom.png"))
        tools.setConverterFailed(rig, 0, true)
        rig.advance(600)
        child(section, "pressureSensorScroll").contentY = 0
        waitForRendering(section)
        grabImage(section).save(tools.screenshotPath("pressure_fault.png"))
    }
}

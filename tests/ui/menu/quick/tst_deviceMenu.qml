import QtQuick
import QtQuick.Controls
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "DeviceMenu"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Component {
        id: rigComponent
        TestRig {}
    }
    Component {
        id: menuComponent
        DeviceMenuScreen {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    property var rig: null

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
    }
    function cleanup() {
        rig.destroy()
        rig = null
    }

    function openMenu(section, width) {
        return createTemporaryObject(menuComponent, testCase, {
            viewModel: rig.viewModel, currentSection: section, width: width || testCase.width, height: testCase.height
        })
    }
    function sectionItem(menu) {
        return findChild(menu, "menuSection").item
    }
    function savedIds() {
        const ids = []
        for (let i = 0; i < rig.viewModel.savedDevices.length; ++i)
            ids.push(rig.viewModel.savedDevices[i].id)
        return ids
    }

    function test_opensAtTheRoutesSection() {
        const menu = openMenu(4)
        for (let i = 0; i < 6; ++i) {
            const title = findChild(menu, "menuTabTitle" + i)
            const underline = findChild(menu, "menuTabUnderline" + i)
            tryCompare(title, "color", i === 4 ? AppTheme.neonBlue : AppTheme.textSecondary)
            compare(title.font.bold, i === 4)
            tryCompare(underline, "color", i === 4 ? AppTheme.neonBlue : AppTheme.transparent)
        }
        compare(findChild(menu, "menuTabTitle4").text, "AUTO NYOMÁSTARTÁS")
        verify(findChild(menu, "menuSection").source.toString().endsWith("AutoHoldSectionView.qml"))
    }

    function test_tabsSwitchSections() {
        const menu = openMenu(0)
        // The last tab is past the window's edge until the strip is scrolled.
        const strip = findChild(menu, "menuTabStrip")
        strip.contentX = strip.contentWidth - strip.width
        mouseClick(findChild(menu, "menuTab5"))
        compare(menu.currentSection, 5)
        verify(findChild(menu, "menuSection").source.toString().endsWith("InfoSectionView.qml"))
        tryCompare(findChild(menu, "menuTabTitle5"), "color", AppTheme.neonBlue)
        tryCompare(findChild(menu, "menuTabTitle0"), "color", AppTheme.textSecondary)
    }

    function test_magnifierStartsAScanAndShowsTheScanSection() {
        rig.settle()
        const menu = openMenu(3)
        mouseClick(findChild(menu, "menuScanButton"))
        compare(menu.currentSection, 1)
        verify(findChild(menu, "menuSection").source.toString().endsWith("ScanSectionView.qml"))
        rig.advance(500)
        compare(rig.viewModel.connectionStateName, "scanning")
    }

    function test_backButton() {
        const menu = openMenu(0)
        const spy = createTemporaryObject(spyComponent, testCase, { target: menu, signalName: "navigateBack" })
        mouseClick(findChild(menu, "menuBackButton"))
        compare(spy.count, 1)
    }

    function test_narrowScreenScrollsTheTabsOnOneLine() {
        const menu = openMenu(0, 320)
        const strip = findChild(menu, "menuTabStrip")
        verify(strip.contentWidth > strip.width)
        for (let i = 0; i < 6; ++i) {
            const title = findChild(menu, "menuTabTitle" + i)
            compare(title.lineCount, 1)
            compare(title.width, title.implicitWidth)
        }
    }

    function test_selectedTabIsScrolledIntoView_data() {
        return [{ tag: "auto hold", section: 4 }, { tag: "info", section: 5 }, { tag: "devices", section: 0 }]
    }
    function test_selectedTabIsScrolledIntoView(data) {
        const menu = openMenu(data.section, 320)
        const strip = findChild(menu, "menuTabStrip")
        const tab = findChild(menu, "menuTab" + data.section)
        tryVerify(() => tab.x >= strip.contentX && tab.x + tab.width <= strip.contentX + strip.width)
        // Going back to the first tab scrolls back.
        menu.currentSection = 0
        const first = findChild(menu, "menuTab0")
        tryVerify(() => first.x >= strip.contentX && first.x + first.width <= strip.contentX + strip.width)
    }

    function test_wideScreenCentresTheContent() {
        const menu = openMenu(0, 1000)
        const content = findChild(menu, "menuSection")
        compare(content.width, 620)
        compare(content.mapToItem(menu, 0, 0).x, (1000 - 620) / 2)
        compare(findChild(menu, "menuHeader").width, 1000)
        compare(findChild(menu, "menuTabRow").width, 1000)
    }

    function test_deleteAlert_data() {
        return [
            { tag: "TÖRLÉS", button: "deleteAlertConfirm", deleted: true },
            { tag: "MÉGSE", button: "deleteAlertCancel", deleted: false },
        ]
    }
    function test_deleteAlert(data) {
        rig.seedSavedDevice(1, "")
        rig.restart()
        rig.settle()
        const id = rig.controllerId(1)
        const menu = openMenu(0)
        sectionItem(menu).deleteRequested(id)
        const alert = findChild(menu, "deleteAlert")
        tryCompare(alert, "opened", true)
        compare(alert.title, "Eszköz törlése")
        compare(findChild(alert.contentItem, "deleteAlertMessage").text,
                "Biztosan törlöd a(z) \"" + rig.controllerName(1) + "\" eszközt?")
        mouseClick(findChild(alert.footer, data.button))
        tryCompare(alert, "visible", false)
        rig.settle()
        compare(savedIds(), data.deleted ? [] : [id])
    }

    function test_pairingSheetOpensEmptyWithTheSwitchOn() {
        rig.scanForControllers()
        const menu = openMenu(1)
        const sheet = findChild(menu, "connectScannedPinSheet")
        sectionItem(menu).scannedSelected(rig.controllerId(0))
        tryCompare(sheet, "opened", true)
        compare(sheet.scanned.id, rig.controllerId(0))
        compare(sheet.pinInput, "")
        compare(sheet.savePin, true)

        sheet.pinInputEdited("12")
        sheet.savePinEdited(false)
        compare(sheet.pinInput, "12")
        compare(sheet.savePin, false)
        sheet.cancelRequested()
        tryCompare(sheet, "visible", false)

        // A second choice starts afresh.
        sectionItem(menu).scannedSelected(rig.controllerId(1))
        tryCompare(sheet, "opened", true)
        compare(sheet.scanned.id, rig.controllerId(1))
        compare(sheet.pinInput, "")
        compare(sheet.savePin, true)
    }
    // A section's list scrolled by the mouse stays under the header: the back
    // arrow, the title, the tabs and the divider look as they did before.
    function test_scrolledSectionStaysUnderTheHeader_data() {
        return [
            { tag: "saved devices", section: 0, flickable: "savedDevicesFlickable" },
            { tag: "pressure", section: 3, flickable: "pressureSensorScroll" },
            { tag: "auto hold", section: 4, flickable: "autoHoldFlickable" },
            { tag: "info", section: 5, flickable: "infoFlickable" },
        ]
    }
    function test_scrolledSectionStaysUnderTheHeader(data) {
        rig.seedSavedDevice(0, "")
        rig.seedSavedDevice(1, "")
        rig.restart()
        rig.settle()
        const menu = createTemporaryObject(menuComponent, testCase, {
            viewModel: rig.viewModel, currentSection: data.section, width: testCase.width, height: 240
        })
        const flickable = findChild(menu, data.flickable)
        verify(flickable)
        verify(flickable.contentHeight > flickable.height + 60, flickable.contentHeight + " in " + flickable.height)
        const header = findChild(menu, "menuHeader")
        const tabRow = findChild(menu, "menuTabRow")
        tryCompare(findChild(menu, "menuTabUnderline" + data.section), "color", AppTheme.neonBlue)
        waitForRendering(menu)
        const headerBefore = grabImage(header)
        const tabsBefore = grabImage(tabRow)

        mouseDrag(flickable, flickable.width / 2, flickable.height - 10, 0, -(flickable.height - 20))
        tryVerify(() => !flickable.moving)
        verify(flickable.contentY > 40)
        waitForRendering(menu)
        verify(grabImage(header).equals(headerBefore), "the header is painted over")
        verify(grabImage(tabRow).equals(tabsBefore), "the tab row is painted over")
    }
}

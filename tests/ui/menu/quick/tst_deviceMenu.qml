import QtQuick
import QtQuick.Controls
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.MenuTest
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
    SheetTestTools {
        id: tools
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
        for (let i = 0; i < rig.viewModel.deviceStore.savedDevices.length; ++i)
            ids.push(rig.viewModel.deviceStore.savedDevices[i].id)
        return ids
    }

    function test_opensAtTheRoutesSection() {
        const menu = openMenu(MenuSection.Section.autoHold)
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
        const menu = openMenu(MenuSection.Section.devices)
        // The last tab is past the window's edge until the strip is scrolled.
        const strip = findChild(menu, "menuTabStrip")
        strip.contentX = strip.contentWidth - strip.width
        mouseClick(findChild(menu, "menuTab6"))
        compare(menu.currentSection, MenuSection.Section.info)
        verify(findChild(menu, "menuSection").source.toString().endsWith("InfoSectionView.qml"))
        tryCompare(findChild(menu, "menuTabTitle6"), "color", AppTheme.neonBlue)
        tryCompare(findChild(menu, "menuTabTitle0"), "color", AppTheme.textSecondary)
    }

    function test_magnifierStartsAScanAndShowsTheScanSection() {
        rig.settle()
        const menu = openMenu(MenuSection.Section.pressure)
        mouseClick(findChild(menu, "menuScanButton"))
        compare(menu.currentSection, MenuSection.Section.scan)
        verify(findChild(menu, "menuSection").source.toString().endsWith("ScanSectionView.qml"))
        rig.advance(500)
        compare(rig.viewModel.link.connectionStateName, "scanning")
    }

    function test_backButton() {
        const menu = openMenu(MenuSection.Section.devices)
        const spy = createTemporaryObject(spyComponent, testCase, { target: menu, signalName: "navigateBack" })
        mouseClick(findChild(menu, "menuBackButton"))
        compare(spy.count, 1)
    }

    function test_narrowScreenScrollsTheTabsOnOneLine() {
        const menu = openMenu(MenuSection.Section.devices, 320)
        const strip = findChild(menu, "menuTabStrip")
        verify(strip.contentWidth > strip.width)
        for (let i = 0; i < 6; ++i) {
            const title = findChild(menu, "menuTabTitle" + i)
            compare(title.lineCount, 1)
            compare(title.width, title.implicitWidth)
        }
    }

    function test_selectedTabIsScrolledIntoView_data() {
        return [{ tag: "auto hold", section: 4 }, { tag: "info", section: 6 }, { tag: "devices", section: 0 }]
    }
    function test_selectedTabIsScrolledIntoView(data) {
        const menu = openMenu(data.section, 320)
        const strip = findChild(menu, "menuTabStrip")
        const tab = findChild(menu, "menuTab" + data.section)
        tryVerify(() => tab.x >= strip.contentX && tab.x + tab.width <= strip.contentX + strip.width)
        // Going back to the first tab scrolls back.
        menu.currentSection = MenuSection.Section.devices
        const first = findChild(menu, "menuTab0")
        tryVerify(() => first.x >= strip.contentX && first.x + first.width <= strip.contentX + strip.width)
    }

    function test_wideScreenCentresTheContent() {
        const menu = openMenu(MenuSection.Section.devices, 1000)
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
        const menu = openMenu(MenuSection.Section.devices)
        sectionItem(menu).deleteRequested(id)
        const alert = findChild(menu, "deleteAlert")
        tryCompare(alert, "opened", true)
        compare(alert.title, "Eszköz törlése")
        compare(findChild(alert.contentItem, "deleteAlertMessage").text,
                "Biztosan törlöd a(z) \"" + rig.controllerName(1) + "\" eszközt? A fényképe és a nyomásnaplója is törlődik.")
        mouseClick(findChild(alert.footer, data.button))
        tryCompare(alert, "visible", false)
        rig.settle()
        compare(savedIds(), data.deleted ? [] : [id])
    }

    function test_pairingSheetOpensEmptyWithTheSwitchOn() {
        rig.scanForControllers()
        const menu = openMenu(MenuSection.Section.scan)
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
            { tag: "info", section: 6, flickable: "infoFlickable" },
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

    function test_escapeLeavesTheMenu() {
        const menu = openMenu(MenuSection.Section.appearance)
        const spy = createTemporaryObject(spyComponent, testCase, { target: menu, signalName: "navigateBack" })
        keyClick(Qt.Key_Escape)
        compare(spy.count, 1)
    }

    function test_escapeClosesWhatIsOpenFirst_data() {
        return [ { tag: "pairing sheet", modal: "connectScannedPinSheet" }, { tag: "delete alert", modal: "deleteAlert" },
                 { tag: "change-PIN sheet", modal: "deviceChangePinSheet" } ]
    }
    function test_escapeClosesWhatIsOpenFirst(data) {
        rig.seedSavedDevice(0, rig.controllerPin(0))
        rig.restart()
        rig.settle()
        rig.scanForControllers()
        const menu = openMenu(data.modal === "connectScannedPinSheet" ? MenuSection.Section.scan : MenuSection.Section.devices)
        const spy = createTemporaryObject(spyComponent, testCase, { target: menu, signalName: "navigateBack" })
        if (data.modal === "connectScannedPinSheet")
            sectionItem(menu).scannedSelected(rig.controllerId(0))
        else if (data.modal === "deleteAlert")
            sectionItem(menu).deleteRequested(rig.controllerId(0))
        else
            sectionItem(menu).changePinRequested(rig.controllerId(0))
        const modal = findChild(menu, data.modal)
        tryCompare(modal, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(modal, "visible", false)
        compare(spy.count, 0)
        rig.settle()
        compare(savedIds(), [rig.controllerId(0)])
        // Then the menu itself.
        keyClick(Qt.Key_Escape)
        compare(spy.count, 1)
    }

    function test_wheelScrollsTheTabs_data() {
        return [ { tag: "vertical wheel", dx: 0, dy: -120 }, { tag: "horizontal wheel", dx: -120, dy: 0 } ]
    }
    function test_wheelScrollsTheTabs(data) {
        const menu = openMenu(MenuSection.Section.devices, 320)
        const strip = findChild(menu, "menuTabStrip")
        compare(strip.contentX, 0)
        mouseWheel(strip, strip.width / 2, strip.height / 2, data.dx, data.dy)
        tryVerify(() => strip.contentX > 0)
        // Never past either end.
        for (let i = 0; i < 20; ++i)
            mouseWheel(strip, strip.width / 2, strip.height / 2, data.dx, data.dy)
        tryVerify(() => Math.abs(strip.contentX - (strip.contentWidth - strip.width)) < 1)
        for (let i = 0; i < 20; ++i)
            mouseWheel(strip, strip.width / 2, strip.height / 2, -data.dx, -data.dy)
        tryCompare(strip, "contentX", 0)
    }

    function luma(colour) {
        return 0.2126 * colour.r + 0.7152 * colour.g + 0.0722 * colour.b
    }
    function maxLuma(shot, x0, y0, x1, y1) {
        let best = 0
        for (let y = Math.max(0, Math.floor(y0)); y < y1; y += 2)
            for (let x = Math.max(0, Math.floor(x0)); x < x1; x += 1)
                best = Math.max(best, luma(shot.pixel(x, y)))
        return best
    }

    // The screen behind dims clearly, and the alert's edge is not a card's.
    function test_deleteAlertReadsAsModal() {
        rig.seedSavedDevice(0, rig.controllerPin(0))
        rig.restart()
        rig.settle()
        const menu = openMenu(MenuSection.Section.devices)
        const header = findChild(menu, "menuHeader")
        waitForRendering(menu)
        const before = maxLuma(grabImage(testCase), 0, 0, header.width, header.height)
        sectionItem(menu).deleteRequested(rig.controllerId(0))
        const alert = findChild(menu, "deleteAlert")
        tryCompare(alert, "opened", true)
        const shot = grabImage(testCase)
        shot.save(tools.screenshotPath("delete_alert.png"))
        const after = maxLuma(shot, 0, 0, header.width, header.height)
        verify(after <= 0.5 * before, "header " + after + " of " + before)
        const edge = maxLuma(shot, alert.x - 1, alert.y + alert.height / 2, alert.x + 2, alert.y + alert.height / 2 + 4)
        verify(edge >= 2 * luma(AppTheme.cardBorder), "edge " + edge)
    }

    // Pairing with a wrong PIN from the menu asks for the PIN again here,
    // saying why, and the right PIN pairs.
    function test_refusedPairingAsksAgainInTheMenu() {
        rig.passStartup()
        rig.scanForControllers()
        const menu = openMenu(MenuSection.Section.scan)
        sectionItem(menu).scannedSelected(rig.controllerId(1))
        const pairing = findChild(menu, "connectScannedPinSheet")
        tryCompare(pairing, "opened", true)
        const pairingField = findChild(pairing.contentItem, "connectScannedPinField")
        mouseClick(pairingField)
        for (const digit of "1111")
            keyClick(digit)
        mouseClick(findChild(pairing.contentItem, "connectScannedConnectButton"))
        tryCompare(pairing, "visible", false)
        rig.advance(2000)
        verify(rig.viewModel.loginFlow.showPinDialog)

        const sheet = findChild(menu, "pinSheet")
        verify(sheet)
        tryCompare(sheet, "position", 1)
        const refusal = findChild(sheet.contentItem, "pinRefusalText")
        tryCompare(refusal, "visible", true)
        compare(refusal.text, "Hibás PIN, próbáld újra.")
        grabImage(testCase).save(tools.screenshotPath("menu_pairing_refused.png"))

        for (const digit of rig.controllerPin(1))
            keyClick(digit)
        compare(refusal.visible, false)
        keyClick(Qt.Key_Return)
        rig.advance(2000)
        verify(rig.viewModel.link.authenticated)
        compare(rig.viewModel.activeDeviceId, rig.controllerId(1))
        tryCompare(sheet, "visible", false)
    }

    function test_pairingAControllerThatIsGone_data() {
        return [
            { tag: "390x844", width: 390, height: 844 },
            { tag: "360x640", width: 360, height: 640 },
        ]
    }
    // The controller was switched off after the scan listed it: pairing it
    // ends with a word in the scan section, and its old signal is not listed.
    function test_pairingAControllerThatIsGone(data) {
        rig.passStartup()
        rig.scanForControllers()
        const menu = createTemporaryObject(menuComponent, testCase, {
            viewModel: rig.viewModel, currentSection: MenuSection.Section.scan,
            width: data.width, height: data.height
        })
        tryVerify(() => findChild(menu, "scanResultCard_" + rig.controllerId(1)) !== null)
        const notice = findChild(menu, "scanNotice")
        verify(notice)
        verify(!notice.visible)
        rig.setGone(1, true)
        sectionItem(menu).scannedSelected(rig.controllerId(1))
        const pairing = findChild(menu, "connectScannedPinSheet")
        tryCompare(pairing, "opened", true)
        mouseClick(findChild(pairing.contentItem, "connectScannedPinField"))
        for (const digit of rig.controllerPin(1))
            keyClick(digit)
        mouseClick(findChild(pairing.contentItem, "connectScannedConnectButton"))
        tryCompare(pairing, "visible", false)

        rig.advance(rig.findTimeout() + 100)
        tryCompare(notice, "visible", true)
        compare(notice.text, "„" + rig.controllerName(1)
                + "” nem található – nincs a közelben vagy ki van kapcsolva. Keresd újra!")
        compare(notice.color, AppTheme.toneColor(AppTheme.Pending))
        tryVerify(() => findChild(menu, "scanResultCard_" + rig.controllerId(1)) === null)
        verify(findChild(menu, "scanResultCard_" + rig.controllerId(0)))
        // The whole line is on the screen, not under the list or past its edge.
        const corner = notice.mapToItem(menu, 0, 0)
        verify(corner.x >= 0 && corner.x + notice.width <= menu.width, "x " + corner.x)
        verify(corner.y >= 0 && corner.y + notice.height <= menu.height, "y " + corner.y)
        verify(notice.lineCount <= 3, "lines " + notice.lineCount)
        const shot = grabImage(menu)
        shot.save(tools.screenshotPath("menu_pairing_gone_" + data.tag + ".png"))
    }

    // A master login from that PIN sheet leads on to the new-PIN sheet, here too.
    function test_masterLoginFromTheMenuAsksForTheNewPinHere() {
        rig.passStartup()
        rig.scanForControllers()
        const menu = openMenu(MenuSection.Section.scan)
        rig.connectToScanned(0, "1111", false)
        rig.advance(2000)
        const sheet = findChild(menu, "pinSheet")
        tryCompare(sheet, "position", 1)
        mouseClick(findChild(sheet.contentItem, "useMasterButton"))
        for (const c of tools.masterPassword)
            keyClick(c)
        keyClick(Qt.Key_Return)
        rig.advance(2000)
        tryCompare(sheet, "visible", false)
        const newPin = findChild(menu, "changePinAfterMasterSheet")
        tryCompare(newPin, "position", 1)
        for (const digit of "2468")
            keyClick(digit)
        keyClick(Qt.Key_Return)
        rig.advance(500)
        tryCompare(newPin, "visible", false)
        compare(rig.controllerPin(0), "2468")
    }
}

import QtQuick
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.MenuTest
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "SavedDevicesSection"
    width: 390
    height: 844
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
        SavedDevicesSectionView {
            width: testCase.width
            height: testCase.height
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
    }

    function cleanup() {
        // The view observes the rig's view model: it goes first.
        if (section)
            section.destroy()
        section = null
        wait(0)
        rig.destroy()
        rig = null
    }

    // Controller 0 remembered with its PIN (the start-up reconnection logs in
    // to it), controller 1 without one.
    function seedTwoAndShow() {
        rig.seedSavedDevice(0, rig.controllerPin(0))
        rig.seedSavedDevice(1, "")
        rig.restart()
        return show()
    }

    function show() {
        section = sectionComponent.createObject(testCase, { viewModel: rig.viewModel })
        verify(section)
        rig.settle()
        waitForRendering(section)
        return section
    }

    function card(index) {
        return findChild(section, "savedDeviceCard_" + rig.controllerId(index))
    }

    function connectLabel(item) {
        return findChild(item, "savedDeviceConnectButton").contentItem.text
    }

    function badgeShown(item) {
        return findChild(item, "savedDeviceActiveBadge").visible
    }

    function advanceUntil(stateName) {
        for (var ms = 0; ms < 3000 && rig.viewModel.link.connectionStateName !== stateName; ms += 5)
            rig.advance(5)
        compare(rig.viewModel.link.connectionStateName, stateName)
        // The cards lay out again on the next frame.
        waitForRendering(section)
    }

    function test_emptyStateWithoutSavedControllers() {
        show()
        var empty = findChild(section, "savedDevicesEmptyState")
        verify(empty.visible)
        verify(!findChild(section, "savedDevicesUnreadableNotice").visible)
        compare(findChild(section, "savedDevicesRepeater").count, 0)
        compare(findChild(section, "savedDevicesEmptyHint").text,
                "Koppints a nagyító ikonra vagy az \u201EÚJ ESZKÖZ KERESÉSE\u201D fülre.")
        // The hint wraps inside the column instead of running off a narrow screen.
        verify(findChild(section, "savedDevicesEmptyHint").contentWidth <= section.width - 2 * 16)
    }

    // A stored list that cannot be read does not pass for an empty store.
    function test_unreadableListIsNoticed() {
        rig.seedStoredList("[{\"id\": damaged")
        ignoreWarning(/cannot be read; it is kept aside/)
        rig.restart()
        show()
        var notice = findChild(section, "savedDevicesUnreadableNotice")
        verify(notice.visible)
        compare(notice.text, "A korábbi eszközlista nem olvasható \u2013 külön fájlba mentve.")
        verify(notice.contentWidth <= section.width - 2 * 16)
        verify(findChild(section, "savedDevicesEmptyState").visible)
        verify(notice.y < findChild(section, "savedDevicesEmptyState").y)
        waitForRendering(section)
        grabImage(section).save(tools.screenshotPath("saved_devices_unreadable_list.png"))
    }

    function test_cardsShowNameAndCar() {
        seedTwoAndShow()
        verify(!findChild(section, "savedDevicesEmptyState").visible)
        compare(findChild(section, "savedDevicesRepeater").count, 2)
        for (var i = 0; i < 2; ++i) {
            var c = card(i)
            verify(c)
            compare(findChild(c, "savedDeviceName").text, rig.controllerName(i))
            compare(findChild(c, "savedDeviceCarLine").text, "Autó: AIR RIDE")
        }
        verify(card(0).y < card(1).y)
    }

    function test_activeOnlyOnceLoggedIn() {
        seedTwoAndShow()
        // Each state the login passes, as the card shows it when it is announced.
        var seen = {}
        var last = ""
        // Once a state change: the link's other parts come in the same signal.
        var record = function() {
            if (rig.viewModel.link.connectionStateName === last)
                return
            last = rig.viewModel.link.connectionStateName
            var c = card(0)
            seen[last] = {
                active: rig.viewModel.activeDeviceId === rig.controllerId(0),
                label: connectLabel(c),
                badge: badgeShown(c),
                border: String(c.border.color)
            }
        }
        rig.viewModel.linkChanged.connect(record)
        advanceUntil("authenticated")
        rig.viewModel.linkChanged.disconnect(record)

        verify(seen["authenticating"] !== undefined, "authenticating was never announced")
        var states = ["connecting", "authenticating"]
        for (var s = 0; s < states.length; ++s) {
            var shown = seen[states[s]]
            if (shown === undefined)
                continue
            // The device the link is after, not yet shown as connected.
            verify(shown.active || states[s] === "connecting", states[s])
            compare(shown.label, "CSATLAKOZÁS", states[s])
            verify(!shown.badge, states[s])
            verify(Qt.colorEqual(shown.border, AppTheme.cardBorder), states[s])
        }

        compare(connectLabel(card(0)), "LECSATLAKOZÁS")
        verify(badgeShown(card(0)))
        var border = card(0).border.color
        fuzzyCompare(border.a, 0.6, 0.01)
        verify(Qt.colorEqual(Qt.rgba(border.r, border.g, border.b, 1), AppTheme.neonGreen))
        // The other card stays as it was, with all its buttons.
        compare(connectLabel(card(1)), "CSATLAKOZÁS")
        verify(!badgeShown(card(1)))
        var names = ["savedDeviceConnectButton", "savedDeviceChangePinButton", "savedDeviceDeleteButton"]
        for (var i = 0; i < names.length; ++i) {
            var button = findChild(card(1), names[i])
            verify(button.visible && button.enabled, names[i])
        }
    }

    function test_pinAndDeleteAskTheMenuWithTheId_data() {
        return [
            { tag: "change PIN, active card", button: "savedDeviceChangePinButton", signal: "changePinRequested", index: 0 },
            { tag: "change PIN, other card", button: "savedDeviceChangePinButton", signal: "changePinRequested", index: 1 },
            { tag: "delete, active card", button: "savedDeviceDeleteButton", signal: "deleteRequested", index: 0 },
            { tag: "delete, other card", button: "savedDeviceDeleteButton", signal: "deleteRequested", index: 1 },
        ]
    }
    function test_pinAndDeleteAskTheMenuWithTheId(data) {
        seedTwoAndShow()
        advanceUntil("authenticated")
        var asked = spyComponent.createObject(testCase, { target: section, signalName: data.signal })
        var other = spyComponent.createObject(testCase, {
            target: section,
            signalName: data.signal === "deleteRequested" ? "changePinRequested" : "deleteRequested"
        })
        mouseClick(findChild(card(data.index), data.button))
        compare(asked.count, 1)
        compare(asked.signalArguments[0][0], rig.controllerId(data.index))
        compare(other.count, 0)
        // Asking changes nothing by itself: the menu decides.
        rig.advance(200)
        compare(findChild(section, "savedDevicesRepeater").count, 2)
        compare(rig.viewModel.link.connectionStateName, "authenticated")
        asked.destroy()
        other.destroy()
    }

    function test_connectButtonConnectsAndDisconnects() {
        rig.seedSavedDevice(1, rig.controllerPin(1))
        rig.restart()
        // Nothing in range at launch: the start-up reconnection finds nothing.
        rig.setInRange(1, false)
        show()
        rig.advance(3000)
        rig.setInRange(1, true)
        compare(rig.viewModel.link.connectionStateName === "authenticated", false)

        mouseClick(findChild(card(1), "savedDeviceConnectButton"))
        advanceUntil("authenticated")
        compare(connectLabel(card(1)), "LECSATLAKOZÁS")

        mouseClick(findChild(card(1), "savedDeviceConnectButton"))
        advanceUntil("disconnected")
        compare(connectLabel(card(1)), "CSATLAKOZÁS")
        verify(!badgeShown(card(1)))
    }

    // A controller the system forgot is looked for while the session in use
    // stays; not found, the section says so, and another press looks again.
    function test_connectToOneNotSeenYet() {
        rig.seedSavedDevice(0, rig.controllerPin(0))
        rig.seedSavedDevice(1, rig.controllerPin(1))
        rig.setKnownToSystem(1, false)
        rig.setInRange(1, false)
        rig.restart()
        show()
        advanceUntil("authenticated")
        const notice = findChild(section, "savedDevicesSearchNotice")
        verify(!notice.visible)

        mouseClick(findChild(card(1), "savedDeviceConnectButton"))
        rig.advance(5)
        verify(notice.visible)
        compare(notice.text, "„" + rig.controllerName(1) + "” keresése…")
        compare(rig.viewModel.link.connectionStateName, "authenticated")
        compare(connectLabel(card(0)), "LECSATLAKOZÁS")

        rig.advance(10000)
        waitForRendering(section)
        compare(notice.text, "„" + rig.controllerName(1) + "” nincs a közelben vagy ki van kapcsolva. Próbáld újra!")
        compare(rig.viewModel.link.connectionStateName, "authenticated")
        grabImage(section).save(tools.screenshotPath("saved_devices_not_found.png"))

        rig.setInRange(1, true)
        mouseClick(findChild(card(1), "savedDeviceConnectButton"))
        rig.advance(5)
        advanceUntil("authenticated")
        compare(connectLabel(card(1)), "LECSATLAKOZÁS")
        compare(connectLabel(card(0)), "CSATLAKOZÁS")
        verify(!notice.visible)
    }

    // Cards are kept by id: a change to one record or a deletion leaves the
    // other cards (and the changed one) the same objects.
    function test_cardsSurviveUpdates() {
        seedTwoAndShow()
        advanceUntil("authenticated")
        var first = card(0)
        var second = card(1)

        rig.viewModel.setCarName("")
        rig.settle()
        waitForRendering(section)
        verify(card(0) === first)
        verify(card(1) === second)
        compare(findChild(first, "savedDeviceCarLine").text, "Autó: ")

        rig.deleteSavedDevice(0)
        rig.advance(100)
        compare(findChild(section, "savedDevicesRepeater").count, 1)
        verify(card(1) === second)
        compare(card(0), null)
    }

    function test_longListScrolls() {
        seedTwoAndShow()
        section.height = 200
        waitForRendering(section)
        var flickable = findChild(section, "savedDevicesFlickable")
        verify(flickable.contentHeight > flickable.height)
        // Drags up until the last card is in view.
        for (var i = 0; i < 3; ++i)
            mouseDrag(flickable, flickable.width / 2, 180, 0, -150)
        tryVerify(function() { return !flickable.moving })
        verify(flickable.contentY > 0)
        var last = card(1)
        var bottom = last.mapToItem(flickable, 0, last.height).y
        verify(bottom <= flickable.height + 0.5, "last card bottom " + bottom)
    }

    function test_screenshots() {
        show()
        grabImage(section).save(tools.screenshotPath("saved_devices_empty.png"))
        section.destroy()
        section = null
        wait(0)
        seedTwoAndShow()
        advanceUntil("authenticated")
        rig.viewModel.setCarName("Golf GTI")
        rig.settle()
        waitForRendering(section)
        grabImage(section).save(tools.screenshotPath("saved_devices.png"))
        verify(card(0).width <= 390 - 2 * 16)
    }

    // The longest car name the field accepts is shown whole on the card, in
    // wide letters too, without widening it.
    function test_longestCarNameIsShownWhole() {
        seedTwoAndShow()
        advanceUntil("authenticated")
        const name = "W".repeat(tools.maxCarNameLength)
        rig.viewModel.setCarName(name)
        rig.settle()
        waitForRendering(section)
        const line = findChild(card(0), "savedDeviceCarLine")
        compare(line.text, "Autó: " + name)
        verify(!line.truncated, line.lineCount + " lines")
        compare(card(0).width, section.width - 2 * 16)
    }
}

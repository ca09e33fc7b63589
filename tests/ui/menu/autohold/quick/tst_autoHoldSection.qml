import QtQuick
import QtQuick.Controls
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.MenuTest
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "AutoHoldSection"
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
        id: viewComponent
        AutoHoldSectionView {
            width: testCase.width
            height: testCase.height
        }
    }
    SheetTestTools {
        id: tools
    }

    property var rig: null
    property var view: null

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
        rig.passStartup()
    }

    function cleanup() {
        // The view observes the rig's view model: it goes first.
        if (view)
            view.destroy()
        view = null
        wait(0)
        rig.destroy()
        rig = null
    }

    function showView() {
        view = viewComponent.createObject(testCase, { viewModel: rig.viewModel })
        verify(view)
        waitForRendering(view)
        return view
    }

    function loggedInView() {
        verify(rig.logIn(0))
        rig.clearWrittenCommands(0)
        return showView()
    }

    function part(root, name) {
        var item = findChild(root, name)
        verify(item, name)
        return item
    }

    function card(index) {
        return part(view, "presetCard" + index)
    }

    // Scrolls the section so that the item is in view.
    function reveal(item) {
        // Items shown a moment ago are placed by their layouts' next polish.
        for (var up = item; up && up !== view; up = up.parent)
            tryVerify(() => !isPolishScheduled(up))
        var flickable = part(view, "autoHoldFlickable")
        var top = item.mapToItem(flickable.contentItem, 0, 0).y
        var maxY = Math.max(0, flickable.contentHeight - flickable.height)
        flickable.contentY = Math.max(0, Math.min(maxY, top - 40))
    }

    function tap(item) {
        reveal(item)
        verify(item.visible)
        var centre = item.mapToItem(view, item.width / 2, item.height / 2)
        verify(centre.y > 0 && centre.y < view.height, "in view")
        mouseClick(item)
    }

    function retype(field, text) {
        tap(field)
        verify(field.activeFocus)
        keySequence(StandardKey.SelectAll)
        keyClick(Qt.Key_Backspace)
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
        compare(field.text, text)
    }

    function storedPreset(index) {
        return rig.viewModel.activeDevice.presets[index]
    }

    function writtenHolds() {
        return rig.writtenCommands(0).filter(c => c.startsWith("HOLD"))
    }

    function test_editAndSave_storesThePresetAndRefillsTheCard() {
        loggedInView()
        var c = card(2)
        var save = part(c, "saveButton")
        var holdSwitch = part(c, "holdSwitchButton")
        verify(!save.visible)
        verify(holdSwitch.enabled)

        retype(part(c, "frontField"), "45,5")
        verify(save.visible)
        verify(save.enabled)
        compare(part(c, "saveLabel").color, AppTheme.authOrange)
        verify(!holdSwitch.enabled)
        compare(part(c, "switchLabel").text, "Mentsd el előbb a módosítást")
        grabImage(view).save(tools.screenshotPath("autohold_edited.png"))

        tap(save)
        rig.advance(200)
        compare(storedPreset(2).frontPsi, 45.5)
        compare(storedPreset(2).id, 2)
        compare(part(c, "frontField").text, "45.5")
        verify(!save.visible)
        verify(holdSwitch.enabled)
        compare(part(c, "switchLabel").text, "KIKAPCSOLVA – érintsd meg a bekapcsoláshoz")
        // Not the held preset: nothing goes to the controller.
        compare(writtenHolds(), [])
    }

    function test_invalidEdit_greysTheSaveButton_data() {
        return [
            { tag: "letters", text: "abc" },
            { tag: "two separators", text: "45,5,0" },
            { tag: "above range", text: "200.1" },
            { tag: "empty", text: "" },
        ]
    }

    function test_invalidEdit_greysTheSaveButton(data) {
        loggedInView()
        var c = card(0)
        retype(part(c, "rearField"), data.text)
        var save = part(c, "saveButton")
        verify(save.visible)
        verify(!save.enabled)
        compare(part(c, "saveLabel").color, AppTheme.textDisabled)
        verify(!part(c, "holdSwitchButton").enabled)
        mouseClick(save)
        rig.advance(200)
        compare(storedPreset(0).rearPsi, 52)
    }

    function test_sameValueWrittenOtherwise_isNotAnEdit() {
        loggedInView()
        var c = card(0)
        retype(part(c, "frontField"), "65.0")
        verify(!part(c, "saveButton").visible)
        verify(part(c, "holdSwitchButton").enabled)
    }

    function test_renamedPreset_isStoredTrimmed() {
        loggedInView()
        var c = card(1)
        verify(!part(c, "nameField").visible)
        tap(part(c, "editNameButton"))
        var field = part(c, "nameField")
        verify(field.visible)
        compare(field.text, "2. ÉRTÉK")
        retype(field, "Magas ")
        tap(part(c, "confirmNameButton"))
        verify(!field.visible)
        compare(part(c, "nameText").text, "Magas ")
        // Closing the editor stores nothing; the edit waits for the save.
        compare(storedPreset(1).name, "2. ÉRTÉK")
        tap(part(c, "saveButton"))
        rig.advance(200)
        compare(storedPreset(1).name, "Magas")
        compare(part(c, "nameText").text, "Magas")
    }

    // The name field takes no more than the longest name the cards are laid out for.
    function test_longPresetName_isCutAtTheLimit() {
        loggedInView()
        var c = card(1)
        tap(part(c, "editNameButton"))
        var field = part(c, "nameField")
        tap(field)
        verify(field.activeFocus)
        keySequence(StandardKey.SelectAll)
        keyClick(Qt.Key_Backspace)
        var typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"
        for (var i = 0; i < typed.length; ++i)
            keyClick(typed[i])
        compare(field.text, "ABCDEFGHIJKLMNOPQRSTUVWX")
        tap(part(c, "confirmNameButton"))
        tap(part(c, "saveButton"))
        rig.advance(200)
        compare(storedPreset(1).name, "ABCDEFGHIJKLMNOPQRSTUVWX")
    }

    function test_typedTextSurvivesLiveValuesAndOtherCards() {
        loggedInView()
        retype(part(card(1), "rearField"), "71")
        retype(part(card(0), "frontField"), "66")
        tap(part(card(0), "saveButton"))
        // Live pressures stream in meanwhile.
        rig.advance(2000)
        rig.notifyLine(0, "P:12.3,45.6,78.9")
        rig.advance(5)
        compare(part(part(view, "liveFront"), "value").text, "12.3")
        compare(storedPreset(0).frontPsi, 66)
        compare(part(card(0), "frontField").text, "66")
        compare(part(card(1), "rearField").text, "71")
        verify(part(card(1), "saveButton").visible)
        compare(storedPreset(1).rearPsi, 70)
    }

    function test_switchOnFromAPresetAndOff() {
        loggedInView()
        var c = card(1)
        tap(part(c, "holdSwitchButton"))
        rig.advance(500)
        compare(writtenHolds(), ["HOLD:80.0,70.0"])
        verify(part(c, "activeBadge").visible)
        verify(!part(card(0), "activeBadge").visible)
        compare(part(c, "switchLabel").text, "BEKAPCSOLVA – érintsd meg a kikapcsoláshoz")
        compare(part(view, "statusLine").text, "Nyomástartás AKTÍV: 2. ÉRTÉK")
        compare(part(view, "statusLine").color, AppTheme.neonGreen)
        compare(part(part(view, "liveFront"), "unit").text, "cél: 80")
        compare(part(part(view, "liveCommon"), "unit").text, "PSI")
        compare(part(part(view, "liveRear"), "unit").text, "cél: 70")
        verify(part(view, "holdOffButton").visible)
        reveal(part(view, "statusBox"))
        grabImage(view).save(tools.screenshotPath("autohold_active.png"))

        rig.clearWrittenCommands(0)
        tap(part(c, "holdSwitchButton"))
        rig.advance(500)
        compare(writtenHolds(), ["HOLD:OFF"])
        verify(!part(c, "activeBadge").visible)
        compare(part(view, "statusLine").text, "Nyomástartás kikapcsolva")
        compare(part(part(view, "liveFront"), "unit").text, "PSI")
        verify(!part(view, "holdOffButton").visible)
    }

    function test_turnOffButton_stopsTheHold() {
        loggedInView()
        tap(part(card(3), "holdSwitchButton"))
        rig.advance(500)
        compare(writtenHolds(), ["HOLD:30.0,25.0"])
        rig.clearWrittenCommands(0)
        tap(part(view, "holdOffButton"))
        rig.advance(500)
        compare(writtenHolds(), ["HOLD:OFF"])
        verify(!part(view, "holdOffButton").visible)
    }

    function test_savingTheHeldPreset_movesTheHold() {
        loggedInView()
        var c = card(0)
        tap(part(c, "holdSwitchButton"))
        rig.advance(500)
        rig.clearWrittenCommands(0)
        retype(part(c, "rearField"), "54.5")
        tap(part(c, "saveButton"))
        rig.advance(500)
        compare(writtenHolds(), ["HOLD:65.0,54.5"])
        verify(part(c, "activeBadge").visible)
        compare(part(part(view, "liveRear"), "unit").text, "cél: 54")
    }

    function test_customHoldAndControllerStop() {
        loggedInView()
        rig.notifyLine(0, "H:1,61.0,49.0")
        rig.advance(200)
        compare(part(view, "statusLine").text, "Nyomástartás AKTÍV: egyedi érték")
        for (var i = 0; i < 4; ++i)
            verify(!part(card(i), "activeBadge").visible)
        verify(part(view, "holdOffButton").visible)

        rig.notifyLine(0, "H:E")
        rig.advance(200)
        compare(part(view, "statusLine").text,
                "⚠ A nyomástartást az eszköz leállította (időtúllépés, vagy túlzott nyomáseltérés).")
        compare(part(view, "statusLine").color, AppTheme.neonRed)
        verify(!part(view, "holdOffButton").visible)
    }

    function test_liveValuesAgainstTargets() {
        loggedInView()
        rig.notifyLine(0, "P:64.2,101.9,-0.4")
        rig.notifyLine(0, "H:1,65.8,52.0")
        // Short of the controller's next reading.
        rig.advance(5)
        var front = part(view, "liveFront")
        compare(part(front, "value").text, "64.2")
        compare(part(front, "value").color, AppTheme.neonBlue)
        compare(part(front, "unit").text, "cél: 65")
        compare(part(front, "unit").color, AppTheme.neonGreen)
        compare(part(part(view, "liveCommon"), "value").text, "101.9")
        compare(part(part(view, "liveCommon"), "unit").color, AppTheme.textSecondary)
        compare(part(part(view, "liveRear"), "value").text, "0.0")
        compare(part(part(view, "liveRear"), "unit").text, "cél: 52")
    }

    function test_withoutController_defaultsAndNoSwitch() {
        showView()
        var front = part(view, "liveFront")
        compare(part(front, "value").text, "--.-")
        compare(part(front, "value").color, AppTheme.textDisabled)
        compare(part(view, "statusLine").text, "Nyomástartás kikapcsolva")
        for (var i = 0; i < 4; ++i) {
            verify(!part(card(i), "holdSwitchButton").enabled)
            compare(part(card(i), "indexBadge").text, "#" + (i + 1))
        }
        compare(part(card(3), "nameText").text, "4. ÉRTÉK")
        compare(part(card(3), "frontField").text, "30")
        grabImage(view).save(tools.screenshotPath("autohold_offline.png"))

        // Editing works, but a save has nowhere to go: the card stays edited.
        var c = card(0)
        retype(part(c, "frontField"), "70")
        tap(part(c, "saveButton"))
        rig.advance(200)
        verify(part(c, "saveButton").visible)
        compare(part(c, "frontField").text, "70")
        compare(rig.viewModel.presets[0].frontPsi, 65)
    }

    function test_scrollsToTheLastCard() {
        loggedInView()
        var flickable = part(view, "autoHoldFlickable")
        verify(flickable.contentHeight > flickable.height)
        var switchButton = part(card(3), "holdSwitchButton")
        reveal(switchButton)
        var bottom = switchButton.mapToItem(view, 0, switchButton.height).y
        verify(bottom <= view.height, "the last card's switch comes into view")
    }

    // The longest name the field accepts is shown whole beside the badges of
    // an active card; a longer stored one ends in an ellipsis. Neither
    // widens the card or pushes its buttons out.
    function test_longPresetNameStaysInItsCard_data() {
        return [
            { tag: "longest accepted", length: tools.maxPresetNameLength, whole: true },
            { tag: "longer", length: 3 * tools.maxPresetNameLength, whole: false },
        ]
    }
    function test_longPresetNameStaysInItsCard(data) {
        verify(rig.logIn(0))
        const name = "Ő".repeat(data.length)
        rig.savePreset(1, name, 80, 70)
        rig.advance(200)
        // Longer than the field takes: stored so by an older version.
        if (data.length > tools.maxPresetNameLength)
            rig.storePresetName(1, name)
        rig.viewModel.holdPreset(1)
        rig.advance(2000)
        showView()
        const presetCard = card(1)
        tryCompare(part(presetCard, "activeBadge"), "visible", true)
        const text = part(presetCard, "nameText")
        compare(text.text, name)
        compare(text.truncated, !data.whole)
        verify(text.lineCount <= 2)
        const pencil = part(presetCard, "editNameButton")
        const badge = part(presetCard, "activeBadge")
        verify(text.x + text.width <= pencil.x + 0.5)
        verify(badge.mapToItem(presetCard, badge.width, 0).x <= presetCard.width - 14 + 0.5)
        compare(presetCard.width, view.width - 2 * 16)
        compare(part(view, "statusLine").text, "Nyomástartás AKTÍV: " + name)
    }
}

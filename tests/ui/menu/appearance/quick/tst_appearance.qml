import QtQuick
import QtTest
import AirRide.Menu
import AirRide.Theme
import AirRide.MenuTest
import AirRide.TestSupport
import AirRide.AppearanceTest

TestCase {
    id: testCase

    name: "Appearance"
    width: 390
    height: 700
    visible: true
    when: windowShown

    // Stands for the menu screen around the section.
    Rectangle {
        anchors.fill: parent
        color: AppTheme.deepBlack
    }

    Component {
        id: rigComponent
        TestRig {}
    }
    Component {
        id: pickerComponent
        PreparedPhotoPicker {}
    }
    Component {
        id: filesComponent
        AppearanceTestFiles {}
    }
    Component {
        id: viewComponent
        AppearanceSectionView {}
    }
    SheetTestTools {
        id: tools
    }

    property var rig: null
    property var picker: null
    property var files: null
    property var view: null

    function init() {
        failOnWarning(/.?/)
        rig = rigComponent.createObject(testCase)
        picker = pickerComponent.createObject(testCase)
        files = filesComponent.createObject(testCase)
        rig.passStartup()
    }

    function cleanup() {
        // The view observes the rig's view model: it goes first.
        if (view)
            view.destroy()
        view = null
        wait(0)
        picker.destroy()
        files.destroy()
        rig.destroy()
        rig = null
    }

    function showView(height) {
        view = viewComponent.createObject(testCase, {
            viewModel: rig.viewModel,
            photoPicker: picker,
            width: testCase.width,
            height: height === undefined ? testCase.height : height
        })
        verify(view)
        waitForRendering(view)
        return view
    }

    function child(name) {
        var item = findChild(view, name)
        verify(item, name)
        return item
    }

    function pickButton() { return child("pickPhotoButton") }
    function resetButton() { return child("resetBackgroundButton") }

    Component {
        id: loadSpyComponent
        SignalSpy { signalName: "backgroundImageFileLoaded" }
    }

    // Presses the pick button with the picker holding \a file; the answer
    // arrives a turn later, and the photo is loaded off the GUI thread.
    function pickWithMouse(file) {
        const loaded = createTemporaryObject(loadSpyComponent, testCase, { target: rig.viewModel })
        picker.preparedFile = file
        mouseClick(pickButton())
        rig.advance(10)
        if (file.toString() !== "" && rig.viewModel.hasActiveDevice) {
            if (loaded.count === 0)
                loaded.wait(10000)
            rig.advance(10)
        }
    }

    function saveScreenshot(name) {
        grabImage(testCase).save(tools.screenshotPath(name))
    }

    function test_texts() {
        showView()
        compare(child("appearanceTitle").text, "FŐKÉPERNYŐ HÁTTÉRKÉP")
        compare(child("appearanceHint").text,
                "Válassz saját fotót az autóról a galériából, vagy használd az alapértelmezett Carbon Fiber hátteret.")
        compare(pickButton().text, "SAJÁT HÁTTÉRKÉP KIVÁLASZTÁSA")
        compare(resetButton().text, "ALAPÉRTELMEZETT CARBON HÁTTÉR VISSZAÁLLÍTÁSA")
        // Full width inside the 16-point padding.
        compare(pickButton().width, testCase.width - 32)
        compare(pickButton().mapToItem(view, 0, 0).x, 16)
    }

    function test_withoutActiveControllerPickChangesNothing() {
        showView()
        verify(!resetButton().visible)
        verify(pickButton().enabled)
        pickWithMouse(files.photo())
        compare(picker.requestCount, 1)
        verify(!rig.viewModel.hasActiveDevice)
        verify(!resetButton().visible)
        saveScreenshot("appearance_no_controller.png")
    }

    function test_pickedPhotoShowsResetAndResetRemovesIt() {
        verify(rig.logIn(0))
        rig.viewModel.setCarName("Fekete Golf")
        rig.advance(10)
        showView()
        verify(!resetButton().visible)

        pickWithMouse(files.photo())
        compare(picker.requestCount, 1)
        verify(rig.viewModel.activeDevice.backgroundFilename !== "")
        var stored = rig.viewModel.activeBackgroundPath
        verify(files.exists(stored), stored)
        tryCompare(resetButton(), "visible", true)
        saveScreenshot("appearance_custom_photo.png")

        mouseClick(resetButton())
        rig.advance(10)
        compare(rig.viewModel.activeDevice.backgroundFilename, "")
        verify(!files.exists(stored))
        compare(rig.viewModel.activeCarName, "Fekete Golf")
        verify(!resetButton().visible)
    }

    function test_undecodableFileChangesNothing() {
        verify(rig.logIn(0))
        showView()
        pickWithMouse(files.brokenPhoto())
        compare(picker.requestCount, 1)
        compare(rig.viewModel.activeDevice.backgroundFilename, "")
        verify(!resetButton().visible)
    }

    function test_resetFollowsTheActiveController() {
        verify(rig.logIn(0))
        showView()
        pickWithMouse(files.photo())
        verify(resetButton().visible)

        verify(rig.logIn(1))
        verify(!resetButton().visible)

        rig.viewModel.loginFlow.connectToDeviceId(rig.controllerId(0))
        rig.advance(3000)
        compare(rig.viewModel.activeDeviceId, rig.controllerId(0))
        verify(resetButton().visible)
    }

    // In a short content area the column scrolls, so the reset button stays reachable.
    function test_shortAreaScrollsToReset() {
        verify(rig.logIn(0))
        showView(140)
        pickWithMouse(files.photo())
        var scroller = child("appearanceScroll")
        var reset = resetButton()
        verify(reset.visible)
        // Below the area until scrolled.
        tryVerify(function() { return reset.mapToItem(view, 0, reset.height).y > view.height + 20 })
        verify(scroller.contentHeight > scroller.height)

        mouseDrag(scroller, scroller.width / 2, scroller.height - 10, 0, -(scroller.height - 20))
        tryCompare(scroller, "moving", false)
        verify(scroller.contentY > 0)
        var bottom = reset.mapToItem(view, 0, reset.height).y
        verify(bottom <= view.height, "reset bottom " + bottom)

        mouseClick(reset)
        rig.advance(10)
        compare(rig.viewModel.activeDevice.backgroundFilename, "")
    }
}

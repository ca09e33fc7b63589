import QtQuick
import QtTest
import AirRide.Menu
import AirRide.TestSupport

TestCase {
    id: testCase

    name: "DeviceMenuPlaceholder"
    width: 390
    height: 844
    visible: true
    when: windowShown

    Component {
        id: rigComponent
        TestRig {}
    }
    Component {
        id: placeholderComponent
        DeviceMenuPlaceholder {
            anchors.fill: parent
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        failOnWarning(/.?/)
    }

    function test_backButtonNavigatesBack() {
        var rig = createTemporaryObject(rigComponent, testCase)
        var menu = createTemporaryObject(placeholderComponent, testCase, { viewModel: rig.viewModel, section: 4 })
        var spy = createTemporaryObject(spyComponent, testCase, { target: menu, signalName: "navigateBack" })
        var back = findChild(menu, "menuBackButton")
        verify(back)
        mouseClick(back)
        compare(spy.count, 1)
    }
}

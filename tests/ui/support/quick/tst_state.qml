import QtQuick
import QtTest
import AirRide.State
import AirRide.TestSupport

TestCase {
    id: testCase
    name: "State"
    width: 200
    height: 200
    visible: true
    when: windowShown

    Component {
        id: rigComponent
        TestRig {}
    }

    Component {
        id: viewComponent
        Item {
            required property MainViewModel viewModel
            readonly property string carName: viewModel.activeCarName
        }
    }

    Component {
        id: buttonComponent
        MouseArea {
            objectName: "testButton"
            width: 80
            height: 40
            property int clicks: 0
            onClicked: clicks++
        }
    }

    function init() {
        failOnWarning(/.*/)
    }

    function test_initialState() {
        const rig = createTemporaryObject(rigComponent, testCase)
        rig.settle()
        const vm = rig.viewModel
        verify(vm !== null)
        compare(vm.link.connectionState, BleConnectionState.State.disconnected)
        compare(vm.link.connectionStateName, "disconnected")
        verify(!vm.link.authenticated)
        verify(!vm.hasActiveDevice)
        compare(vm.activeCarName, "AIR RIDE")
        compare(vm.presets.length, 4)
        compare(vm.presets[0].name, "1. ÉRTÉK")
        compare(vm.presets[3].frontPsi, 30)
        compare(vm.activePresetIndex, -1)
        compare(vm.activePresetName, "EGYEDI")
        compare(vm.carState.frontHeight, 0.5)
        compare(vm.link.relayStates.length, 4)
        compare(vm.bleManager.connectionState, BleConnectionState.State.disconnected)
    }

    function test_loginAndRecordsFromQml() {
        const rig = createTemporaryObject(rigComponent, testCase)
        verify(rig.logIn(0))
        const vm = rig.viewModel
        compare(vm.link.connectionState, BleConnectionState.State.authenticated)
        verify(vm.link.authenticated)
        compare(vm.activeDeviceId, rig.controllerId(0))
        compare(vm.activeDevice.name, "Zarvek Air Ride 01")
        verify(vm.activeDevice.hasSavedPin)
        compare(vm.deviceStore.savedDevices.length, 1)
        compare(vm.deviceStore.savedDevices[0].id, rig.controllerId(0))

        // A record handed back from QML reaches the operation whole.
        vm.bleManager.disconnect()
        rig.advance(500)
        compare(vm.link.connectionState, BleConnectionState.State.disconnected)
        vm.loginFlow.connectToDevice(vm.deviceStore.savedDevices[0])
        rig.advance(2000)
        compare(vm.link.connectionState, BleConnectionState.State.authenticated)
    }

    function test_editsFromQml() {
        const rig = createTemporaryObject(rigComponent, testCase)
        verify(rig.logIn(0))
        const vm = rig.viewModel
        const view = createTemporaryObject(viewComponent, testCase, {viewModel: vm})
        compare(view.carName, "AIR RIDE")
        vm.setCarName(" Fekete ")
        rig.settle()
        compare(view.carName, " Fekete ")

        rig.clearWrittenCommands(0)
        vm.holdPreset(3)
        rig.advance(600)
        compare(rig.writtenCommands(0), ["HOLD:30.0,25.0"])
        compare(vm.activePresetIndex, 3)
        rig.savePreset(3, "LENT", 28.5, 24)
        rig.advance(600)
        compare(vm.presets[3].name, "LENT")
        compare(rig.writtenCommands(0), ["HOLD:30.0,25.0", "HOLD:28.5,24.0"])
    }

    function test_pressHelpers() {
        const rig = createTemporaryObject(rigComponent, testCase)
        const button = createTemporaryObject(buttonComponent, testCase)
        const found = rig.findItem(testCase, "testButton")
        compare(found, button)
        rig.tap(found)
        compare(button.clicks, 1)
        rig.press(found)
        verify(button.pressed)
        rig.release(found)
        verify(!button.pressed)
        compare(button.clicks, 2)
    }
}

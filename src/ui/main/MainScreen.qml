import QtQuick
import QtQuick.Layouts
import AirRide.State
import AirRide.Theme
import AirRide.Main
import AirRide.Scene
import AirRide.Sheets

// The driver's control panel: link status, pressures, relay lamps, the car,
// the drive controls, the car name and the footer, over the photo or the
// carbon background. It also presents the PIN sheets the view model asks for.
Item {
    id: root

    required property MainViewModel viewModel
    // Set by the shell when it assembled the app on the simulated controllers.
    property bool simulated: false

    signal navigateToMenu()
    signal navigateToAuto()
    signal navigateToLog()

    // 0 to 1 and back, 1.8 s each way: the car name's pulse.
    readonly property real namePulse: nameBreath.value

    readonly property bool authenticated: viewModel.link.authenticated

    CarNameEdit {
        id: carName
        viewModel: root.viewModel
    }

    SteppedPulse {
        id: nameBreath
        halfPeriod: 1800
    }

    // The screen as it stands: drawn into one texture, painted again only
    // when something in it changes. The pulses are lifted out of it into the
    // live layer (LivePart), so an idle frame draws the texture and the
    // pulses alone.
    Item {
        id: still
        objectName: "stillContent"
        anchors.fill: parent

        // Background: the controller's photo, else the carbon weave, under the
        // darkening, all in one opaque texture.
        ScreenBackdrop {
            id: backdrop
            objectName: "backdrop"
            anchors.fill: parent
            store: root.viewModel.deviceStore
            filename: root.viewModel.activeDevice.backgroundFilename
            darkeningPositions: [0, 0.5, 1]
            darkeningColors: AppTheme.darkening(shown)
        }

        ColumnLayout {
            id: content
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(560, parent.width)
            spacing: 0

            MainTopBar {
                Layout.fillWidth: true
                viewModel: root.viewModel
                simulated: root.simulated
                onNavigateToMenu: root.navigateToMenu()
                onNavigateToAuto: root.navigateToAuto()
            }

            // The three spaces share the height left over equally and go down to
            // nothing in a small window before the car has to shrink.
            Item { objectName: "stageSpacer"; Layout.fillHeight: true; Layout.minimumHeight: 0; Layout.preferredHeight: 0 }

            ColumnLayout {
                objectName: "stage"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8

                PressureBar {
                    Layout.fillWidth: true
                    viewModel: root.viewModel
                    onLogRequested: root.navigateToLog()
                }
                // A relay switches on the controller's time; its lamp changes
                // in the pulses' next frame rather than in one of its own.
                FrameSyncedValue {
                    id: shownRelays
                    input: root.viewModel.link.relayStates
                }
                // While they spring the lamps are drawn live, as the car.
                RelayStrip {
                    id: relayStrip
                    Layout.fillWidth: true
                    relayStates: shownRelays.value
                    enabled: root.authenticated
                    live: shownRelays.changing
                }
                // Below its full height the car is drawn smaller as a whole, with
                // its lift travel and floor glow, so the rest of the screen fits.
                Item {
                    id: carFrame
                    objectName: "carFrame"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.minimumHeight: 80
                    Layout.preferredHeight: 155
                    Layout.maximumHeight: 155
                    // The motion's steps wait for the pulses' next frame.
                    FrameSyncedValue {
                        id: shownCar
                        input: root.viewModel.carState
                    }
                    // While it moves the car is drawn live, above the still
                    // image, which then stays as it is; at rest it goes back.
                    LivePart {
                        part: shownCar.changing ? carView : null
                        spot: carFrame
                    }
                    CarView {
                        id: carView
                        objectName: "carView"
                        anchors.centerIn: parent
                        width: parent.width
                        height: 155
                        scale: parent.height / 155
                        frontHeight: shownCar.value.frontHeight
                        rearHeight: shownCar.value.rearHeight
                    }
                }
                GroundLine {
                    Layout.fillWidth: true
                }
            }

            Item { objectName: "controlsSpacer"; Layout.fillHeight: true; Layout.minimumHeight: 0; Layout.preferredHeight: 0 }

            ControlPanel {
                objectName: "controlPanel"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                authenticated: root.authenticated
                link: root.viewModel.bleManager
                arrowSize: StageGeometry.arrowSize(root.height)
            }

            Item { objectName: "carNameSpacer"; Layout.fillHeight: true; Layout.minimumHeight: 0; Layout.preferredHeight: 0 }

            CarNameBar {
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                edit: carName
                pulse: root.namePulse
            }

            Text {
                objectName: "infoBar"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 6
                text: AppInfo.infoBarText
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontMini
                font.letterSpacing: 0.5
                color: AppTheme.textDisabled
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
    ShaderEffectSource {
        id: stillTexture
        sourceItem: stillLayer.active ? still : null
        hideSource: true
        visible: false
    }
    StillLayer {
        id: stillLayer
        objectName: "stillLayer"
        anchors.fill: parent
        source: stillTexture
    }
    LiveLayer {
        objectName: "liveLayer"
        anchors.fill: parent
        active: stillLayer.active
    }

    SpokenAlert {
        objectName: "mainAnnouncement"
        viewModel: root.viewModel
    }

    // The sheets are built the first time the view model asks for them, and
    // Qt Quick Controls load with them; once built they stay.
    component SheetLoader: Loader {
        property bool wanted: false
        property url address
        property MainViewModel viewModel
        active: false
        onWantedChanged: if (wanted) active = true
        Component.onCompleted: {
            setSource(address, { viewModel: viewModel })
            active = wanted
        }
    }
    SheetLoader {
        objectName: "pinSheetLoader"
        address: SheetAddresses.pinSheet
        viewModel: root.viewModel
        wanted: root.viewModel.loginFlow.showPinDialog
    }
    SheetLoader {
        objectName: "changePinAfterMasterSheetLoader"
        address: SheetAddresses.changePinAfterMasterSheet
        viewModel: root.viewModel
        wanted: root.viewModel.loginFlow.showChangePinAfterMaster
    }
}

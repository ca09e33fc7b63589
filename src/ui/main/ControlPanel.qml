import QtQuick
import QtQuick.Layouts
import AirRide.State
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// The drive controls: an up and a down arrow per axle and the two
// both-axle buttons. Each press sends its ON command once and its release
// the OFF command once; nothing repeats while a control is held. The
// commands are written by RelayDrive objects in C++, so a release during
// the screen's teardown still switches the relay off.
ColumnLayout {
    id: root

    property bool authenticated: false
    property BleManager link
    // The arrows' side; full size unless the screen says otherwise.
    property real arrowSize: StageGeometry.fullArrowSize

    spacing: 14
    opacity: AppTheme.panelOpacity(authenticated)

    // The arrows' idle breathing, 0 to 1 and back, 2 s each way.
    readonly property real glowPulse: glowBreath.value

    SteppedPulse {
        id: glowBreath
        halfPeriod: 2000
    }

    component AxleColumn: ColumnLayout {
        id: axle
        property string caption
        property color accent
        property int upControl
        property int downControl
        property string namePrefix
        property string upName
        property string downName
        property bool authenticated
        property BleManager link
        property real glowPulse
        property real arrowSize
        readonly property Item upTracker: upButton.tracker
        readonly property Item downTracker: downButton.tracker
        // Tab reads the pad row by row, as it is drawn: both ups, then both downs.
        property Item upTabNext: null
        property Item upTabBack: null
        property Item downTabNext: null
        property Item downTabBack: null

        Layout.preferredWidth: 120
        spacing: 8

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: axle.caption
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
            font.bold: true
            font.letterSpacing: 1
            color: AppTheme.withOpacity(axle.accent, 0.75)
        }
        RelayDrive { tracker: upButton.tracker; link: axle.link; control: axle.upControl }
        RelayDrive { tracker: downButton.tracker; link: axle.link; control: axle.downControl }
        ArrowButton {
            id: upButton
            objectName: axle.namePrefix + "UpButton"
            Layout.alignment: Qt.AlignHCenter
            up: true
            spokenName: axle.upName
            size: axle.arrowSize
            color: AppTheme.usableColor(axle.accent, axle.authenticated)
            isEnabled: axle.authenticated
            glowPulse: axle.glowPulse
            tabNext: axle.upTabNext
            tabBack: axle.upTabBack
        }
        ArrowButton {
            id: downButton
            objectName: axle.namePrefix + "DownButton"
            Layout.alignment: Qt.AlignHCenter
            up: false
            spokenName: axle.downName
            size: axle.arrowSize
            color: AppTheme.usableColor(AppTheme.withOpacity(axle.accent, 0.85), axle.authenticated)
            isEnabled: axle.authenticated
            glowPulse: axle.glowPulse
            tabNext: axle.downTabNext
            tabBack: axle.downTabBack
        }
    }

    RowLayout {
        Layout.fillWidth: true

        Item { Layout.fillWidth: true }
        AxleColumn {
            id: frontAxle
            caption: qsTr("ELSŐ\nTENGELY")
            accent: AppTheme.neonBlue
            upControl: DriveControl.Control.frontUp
            downControl: DriveControl.Control.frontDown
            namePrefix: "front"
            upName: qsTr("Első tengely fel")
            downName: qsTr("Első tengely le")
            upTabNext: rearAxle.upTracker
            downTabNext: rearAxle.downTracker
            downTabBack: rearAxle.upTracker
            authenticated: root.authenticated
            link: root.link
            glowPulse: root.glowPulse
            arrowSize: root.arrowSize
        }
        Item { Layout.fillWidth: true }
        GradientFill {
            smooth: false
            Layout.preferredWidth: 1
            Layout.preferredHeight: 120
            positions: [0, 0.5, 1]
            colors: [AppTheme.transparent, AppTheme.cardBorder, AppTheme.transparent]
        }
        Item { Layout.fillWidth: true }
        AxleColumn {
            id: rearAxle
            caption: qsTr("HÁTSÓ\nTENGELY")
            accent: AppTheme.neonCyan
            upControl: DriveControl.Control.rearUp
            downControl: DriveControl.Control.rearDown
            namePrefix: "rear"
            upName: qsTr("Hátsó tengely fel")
            downName: qsTr("Hátsó tengely le")
            upTabNext: frontAxle.downTracker
            upTabBack: frontAxle.upTracker
            downTabBack: frontAxle.downTracker
            authenticated: root.authenticated
            link: root.link
            glowPulse: root.glowPulse
            arrowSize: root.arrowSize
        }
        Item { Layout.fillWidth: true }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        RelayDrive { tracker: allUp.tracker; link: root.link; control: DriveControl.Control.allUp }
        RelayDrive { tracker: allDown.tracker; link: root.link; control: DriveControl.Control.allDown }
        ComboActionButton {
            id: allUp
            objectName: "allUpButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("▲  MIND FEL  ▲")
            spokenName: qsTr("Mindkét tengely fel")
            color: AppTheme.neonBlue
            isEnabled: root.authenticated
        }
        ComboActionButton {
            id: allDown
            objectName: "allDownButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("▼  MIND LE  ▼")
            spokenName: qsTr("Mindkét tengely le")
            color: AppTheme.neonCyan
            isEnabled: root.authenticated
        }
    }
}

import QtQuick
import QtQuick.Layouts
import AirRide.State
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// The three pressure cards and, while the controller holds, the preset line.
ColumnLayout {
    id: root

    required property MainViewModel viewModel

    readonly property bool authenticated: viewModel.link.authenticated
    readonly property bool holdActive: viewModel.link.holdState.active
    readonly property string leakWarning: viewModel.pressureHistory.overnightWarning
    // A card or the leak warning was tapped: the log section is asked for.
    signal logRequested()

    spacing: 4

    // Readings arrive on the controller's time; the cards change in the
    // pulses' next frame rather than in one of their own.
    FrameSyncedValue {
        id: shownPressures
        input: root.viewModel.link.pressures
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        PressureCardView {
            objectName: "frontCard"
            onTapped: root.logRequested()
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("ELSŐ TENGELY")
            live: shownPressures.changing
            psi: shownPressures.value[0]
            accent: AppTheme.neonBlue
            enabled: root.authenticated
            adsOk: root.viewModel.link.adsOk
            hasTarget: root.holdActive
            target: root.viewModel.link.holdState.frontPsi
        }
        PressureCardView {
            objectName: "commonCard"
            onTapped: root.logRequested()
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("KÖZÖS")
            live: shownPressures.changing
            psi: shownPressures.value[1]
            accent: AppTheme.neonCyan
            enabled: root.authenticated
            adsOk: root.viewModel.link.adsOk
        }
        PressureCardView {
            objectName: "rearCard"
            onTapped: root.logRequested()
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("HÁTSÓ TENGELY")
            live: shownPressures.changing
            psi: shownPressures.value[2]
            accent: AppTheme.neonBlue
            enabled: root.authenticated
            adsOk: root.viewModel.link.adsOk
            hasTarget: root.holdActive
            target: root.viewModel.link.holdState.rearPsi
        }
    }

    Text {
        objectName: "holdLine"
        // Shown literally: the preset name as typed, never as markup.
        textFormat: Text.PlainText
        // A long preset name takes a second line; a longer one than the
        // field accepts ends in an ellipsis. The cards keep their width.
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        visible: root.holdActive
        text: root.viewModel.holdLine
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontMini
        font.bold: true
        font.letterSpacing: 1
        color: AppTheme.neonGreen
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        objectName: "leakWarningLine"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        visible: root.leakWarning !== ""
        text: root.leakWarning
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
        font.bold: true
        color: AppTheme.toneColor(AppTheme.Error)

        ActionArea {
            name: root.leakWarning
            description: qsTr("Megnyitja a nyomásnaplót.")
            onActivated: root.logRequested()
        }
    }
}

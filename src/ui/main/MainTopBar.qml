import QtQuick
import QtQuick.Layouts
import AirRide.State
import AirRide.Theme
import AirRide.Main

// Logo, link status, the "AUTO" and the menu buttons. Both buttons work in
// every link state.
Item {
    id: root

    required property MainViewModel viewModel
    // The app runs on the built-in simulated controllers: a small marker says so.
    property bool simulated: false

    signal navigateToMenu()
    signal navigateToAuto()

    readonly property url logo: AppTheme.artwork("zarvek_logo")

    implicitHeight: row.implicitHeight + 20

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 8

        Image {
            objectName: "logoImage"
            visible: String(root.logo) !== ""
            source: root.logo
            Layout.preferredHeight: 36
            Layout.preferredWidth: implicitHeight > 0 ? 36 * implicitWidth / implicitHeight : 0
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "logoText"
            visible: String(root.logo) === ""
            text: "ZAR\nVEK"
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontSmall
            font.weight: Font.Black
            font.letterSpacing: 2
            color: AppTheme.neonBlue
        }

        // Gives way first when the bar is narrow.
        Rectangle {
            objectName: "simulatorMarker"
            visible: root.simulated
            Layout.preferredWidth: markerText.implicitWidth + 12
            Layout.minimumWidth: 0
            implicitHeight: markerText.implicitHeight + 6
            radius: 4
            color: AppTheme.transparent
            border.width: 1
            border.color: AppTheme.textDisabled
            clip: true
            Text {
                id: markerText
                objectName: "simulatorMarkerText"
                anchors.centerIn: parent
                text: qsTr("SZIMULÁTOR")
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Szimulált vezérlők")
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontMini
                font.bold: true
                font.letterSpacing: 1
                color: AppTheme.textSecondary
            }
        }

        Item { Layout.fillWidth: true }

        ConnectionStatusBadge {
            objectName: "statusBadge"
            // Gives way before the buttons do; its text is elided.
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            Layout.minimumWidth: Math.min(implicitWidth, 64)
            state: root.viewModel.link.connectionState
            deviceName: root.viewModel.activeDeviceName
            Accessible.role: Accessible.StaticText
            Accessible.name: SpokenText.link(state, deviceName)
        }

        Rectangle {
            objectName: "autoButton"
            implicitWidth: autoText.implicitWidth + 20
            implicitHeight: autoText.implicitHeight + 12
            radius: 8
            color: AppTheme.darkSurface
            border.width: 1
            border.color: AppTheme.withOpacity(AppTheme.neonCyan, 0.65)
            Text {
                id: autoText
                anchors.centerIn: parent
                text: qsTr("AUTO")
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSmall
                font.weight: Font.Black
                font.letterSpacing: 1
                color: AppTheme.neonCyan
            }
            ActionArea {
                name: qsTr("AUTO: automata nyomástartás")
                onActivated: root.navigateToAuto()
            }
        }

        Item {
            objectName: "menuButton"
            implicitWidth: 36
            implicitHeight: 36
            SymbolIcon {
                anchors.centerIn: parent
                name: "line.3.horizontal"
                size: 22
                bold: true
                color: AppTheme.neonBlue
            }
            ActionArea {
                name: qsTr("Eszközmenü")
                onActivated: root.navigateToMenu()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.State
import AirRide.Theme

// The menu route until the device menu exists: its header with the back button.
Rectangle {
    id: root

    required property MainViewModel viewModel
    // The section the route opens; shown once the sections exist.
    property int section: 0

    signal navigateBack()

    objectName: "deviceMenuPlaceholder"
    color: AppTheme.deepBlack

    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: headerRow.implicitHeight + 2 * 10
        color: AppTheme.darkSurface

        RowLayout {
            id: headerRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 12

            Button {
                objectName: "menuBackButton"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                flat: true
                padding: 0
                onClicked: root.navigateBack()
                contentItem: SymbolIcon {
                    name: "arrow.left"
                    color: AppTheme.textPrimary
                    size: 18
                    bold: true
                }
                background: Item {}
            }

            Text {
                text: "ESZKÖZKEZELŐ"
                color: AppTheme.neonBlue
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Black
                font.letterSpacing: 3
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }
}

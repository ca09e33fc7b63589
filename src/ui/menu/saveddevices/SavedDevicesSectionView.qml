pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Menu
import AirRide.State
import AirRide.Theme

// The remembered controllers, one card each, the connected one marked.
// Deleting and changing a PIN are the menu's: the cards only ask for them.
Item {
    id: root

    required property MainViewModel viewModel

    // The user asked to delete, or to change the PIN of, the saved controller of this id.
    signal deleteRequested(string deviceId)
    signal changePinRequested(string deviceId)

    objectName: "savedDevicesSection"

    SavedDevicesModel {
        id: devices
        viewModel: root.viewModel
    }

    Flickable {
        id: flickable
        objectName: "savedDevicesFlickable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 16
        boundsBehavior: Flickable.StopAtBounds
        // Scrolled content stays below the menu's header and tabs.
        clip: true
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flickable.width - 2 * 16
            spacing: 12

            Text {
                objectName: "savedDevicesUnreadableNotice"
                visible: devices.notice !== ""
                Layout.fillWidth: true
                text: devices.notice
                color: AppTheme.authOrange
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            ColumnLayout {
                objectName: "savedDevicesEmptyState"
                visible: devices.count === 0
                Layout.fillWidth: true
                Layout.topMargin: 60
                spacing: 10

                SymbolIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "antenna.radiowaves.left.and.right.slash"
                    size: 40
                    color: AppTheme.textDisabled
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Nincs mentett eszköz")
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontHeading
                    font.bold: true
                }
                Text {
                    objectName: "savedDevicesEmptyHint"
                    Layout.fillWidth: true
                    text: qsTr("Koppints a nagyító ikonra vagy az „ÚJ ESZKÖZ KERESÉSE” fülre.")
                    color: AppTheme.textDisabled
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }

            Text {
                objectName: "savedDevicesSearchNotice"
                visible: devices.searchNotice !== ""
                Layout.fillWidth: true
                text: devices.searchNotice
                color: AppTheme.toneColor(devices.searchNoticeTone)
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Repeater {
                objectName: "savedDevicesRepeater"
                model: devices

                SavedDeviceCardView {
                    Layout.fillWidth: true
                    onConnectClicked: devices.toggleConnection(deviceId)
                    onChangePinClicked: root.changePinRequested(deviceId)
                    onDeleteClicked: root.deleteRequested(deviceId)
                }
            }
        }
    }
}

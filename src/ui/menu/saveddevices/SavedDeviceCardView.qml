import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Theme

// One saved controller: name, car, the "AKTÍV" badge and its three buttons.
// A delegate of SavedDevicesModel; its roles arrive as required properties.
Rectangle {
    id: card

    required property int index
    required property string deviceId
    required property string name
    required property string carLine
    required property bool active
    required property string connectLabel
    required property int connectTone
    required property int cardTone
    readonly property color accentColor: AppTheme.toneColor(connectTone)

    signal connectClicked()
    signal changePinClicked()
    signal deleteClicked()

    objectName: "savedDeviceCard_" + deviceId
    implicitHeight: content.implicitHeight + 2 * 14
    radius: 12
    color: AppTheme.cardBackground
    border.width: 1
    border.color: AppTheme.toneSurface(cardTone, AppTheme.Border)

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3

                Text {
                    objectName: "savedDeviceName"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontHeading
                    font.bold: true
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "savedDeviceCarLine"
                    Layout.fillWidth: true
                    text: card.carLine
                    textFormat: Text.PlainText
                    color: AppTheme.neonCyan
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontBody
                    // The longest car name the field takes fits, one long word
                    // of it too (broken where it must).
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
            }

            Rectangle {
                objectName: "savedDeviceActiveBadge"
                visible: card.active
                implicitWidth: badgeText.implicitWidth + 2 * 8
                implicitHeight: badgeText.implicitHeight + 2 * 4
                radius: 6
                color: AppTheme.transparent

                // The fill alone is faint; the word stays at full strength.
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: AppTheme.neonGreen
                    opacity: 0.18
                }
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: qsTr("AKTÍV")
                    color: AppTheme.neonGreen
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontCaption
                    font.weight: Font.Black
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Button {
                id: connectButton
                objectName: "savedDeviceConnectButton"
                Layout.fillWidth: true
                topPadding: 10
                bottomPadding: 10
                leftPadding: 0
                rightPadding: 0
                opacity: down ? 0.7 : 1
                onClicked: card.connectClicked()
                Accessible.name: qsTr("%1: %2").arg(card.connectLabel).arg(card.name)
                Accessible.onPressAction: if (enabled) clicked()

                contentItem: Text {
                    text: card.connectLabel
                    color: card.accentColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: AppTheme.fontSmall
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: card.accentColor
                        opacity: 0.15
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: AppTheme.transparent
                        border.width: 1
                        border.color: card.accentColor
                        opacity: 0.6
                    }
                }
            }

            SavedDevicesIconButton {
                objectName: "savedDeviceChangePinButton"
                symbol: "key.fill"
                symbolColor: AppTheme.neonCyan
                onClicked: card.changePinClicked()
                Accessible.name: qsTr("PIN módosítása: %1").arg(card.name)
            }

            SavedDevicesIconButton {
                objectName: "savedDeviceDeleteButton"
                symbol: "trash.fill"
                symbolColor: AppTheme.neonRed
                onClicked: card.deleteClicked()
                Accessible.name: qsTr("%1 törlése").arg(card.name)
            }
        }
    }
}

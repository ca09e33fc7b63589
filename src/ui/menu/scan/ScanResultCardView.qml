import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AirRide.Theme

// One found controller: its name, its signal strength and the pairing button.
Rectangle {
    id: root

    required property string deviceId
    required property string name
    required property string signalText

    // The user asked to pair with this controller.
    signal pairRequested(string deviceId)

    objectName: "scanResultCard_" + deviceId
    implicitHeight: row.implicitHeight + 2 * 14
    radius: 12
    color: AppTheme.cardBackground
    border.width: 1
    border.color: AppTheme.cardBorder

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "scanResultName"
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontHeading
                font.bold: true
                elide: Text.ElideRight
            }

            Text {
                objectName: "scanResultSignal"
                Layout.fillWidth: true
                text: root.signalText
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSmall
            }
        }

        AbstractButton {
            id: pairButton
            objectName: "scanPairButton"
            Layout.alignment: Qt.AlignVCenter
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            opacity: down ? 0.7 : 1
            text: qsTr("PÁROSÍTÁS")
            onClicked: root.pairRequested(root.deviceId)
            Accessible.name: qsTr("Párosítás: %1").arg(root.name)
            Accessible.onPressAction: if (enabled) clicked()

            contentItem: Text {
                text: pairButton.text
                color: AppTheme.neonGreen
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontSmall
                font.bold: true
            }

            background: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: AppTheme.neonGreen
                    opacity: 0.15
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: AppTheme.transparent
                    border.width: 1
                    border.color: AppTheme.neonGreen
                    opacity: 0.6
                }
            }
        }
    }
}

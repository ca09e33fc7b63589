import QtQuick
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// The link state as a coloured dot and a short word.
Rectangle {
    id: root

    property int state: 0
    property string deviceName

    readonly property color stateColor: AppTheme.toneColor(StatusBadgeText.tone(state))
    readonly property string text: StatusBadgeText.text(state, deviceName)
    readonly property real pulse: breath.value

    // From the text's natural width: a long name is elided inside, it
    // never widens the top bar. Whole pixels, as the layout places it, so a
    // short word is not cut by a fraction.
    implicitWidth: Math.ceil(8 + row.spacing + badgeText.implicitWidth + 18)
    implicitHeight: row.implicitHeight + 10
    radius: 12
    color: AppTheme.withOpacity(stateColor, 0.1)
    border.width: 1
    border.color: AppTheme.withOpacity(stateColor, 0.45)

    // Only while the lamp pulses: otherwise nothing follows it.
    SteppedPulse {
        id: breath
        running: StatusBadgeText.pulses(root.state)
        halfPeriod: 1400
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Item {
            id: lampSpot
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            // It pulses while logged in: drawn live.
            LivePart {
                part: lamp
                spot: lampSpot
            }
            Item {
                id: lamp
                objectName: "statusLamp"
                anchors.fill: parent
                opacity: StatusBadgeText.pulses(root.state) ? 1 - 0.65 * root.pulse : 1
                SoftDisc {
                    anchors.centerIn: parent
                    color: AppTheme.withOpacity(root.stateColor, 0.8)
                    diameter: 8
                    blur: 4
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: root.stateColor
                }
            }
        }
        Text {
            id: badgeText
            objectName: "badgeText"
            // Shown literally: the advertised name, never as markup.
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 18 - 8 - row.spacing)
            elide: Text.ElideRight
            text: root.text
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontCaption
            font.bold: true
            color: root.stateColor
        }
    }
}

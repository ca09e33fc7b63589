import QtQuick
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// A lamp with a two-line caption: whether one relay is energised.
Item {
    id: root

    property string label
    property bool active: false
    property bool enabled: true

    readonly property color indicatorColor: AppTheme.toneColor(active ? AppTheme.Good : AppTheme.Idle, enabled)
    readonly property bool lit: active && enabled
    // Springs on the pulses' steps, not on the animation clock.
    readonly property real litAmount: litSpring.value
    // Set while the lamp is drawn live (its strip says when).
    property bool live: false

    implicitWidth: column.implicitWidth

    Accessible.role: Accessible.StaticText
    Accessible.name: SpokenText.relay(label, active, enabled)
    implicitHeight: column.implicitHeight

    SteppedSpring {
        id: litSpring
        target: root.lit ? 1 : 0
        spring: SpringParameters.lampSpring
        damping: SpringParameters.lampDamping
    }

    // Only the lamp and its caption are lifted, not the strip around them.
    LivePart {
        part: root.live ? column : null
        spot: root
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 4
        scale: 1 + 0.12 * root.litAmount

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 10
            height: 10
            SoftDisc {
                anchors.centerIn: parent
                color: AppTheme.neonGreen
                diameter: 10
                blur: 6
                opacity: Math.max(0, Math.min(1, root.litAmount))
            }
            Rectangle {
                objectName: "lamp"
                anchors.fill: parent
                radius: 5
                color: root.indicatorColor
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontMini
            font.bold: true
            lineHeightMode: Text.FixedHeight
            lineHeight: fontInfo.height + 1
            color: root.indicatorColor
            FontMetrics { id: fontInfo; font.family: AppTheme.fontFamily; font.pixelSize: AppTheme.fontMini; font.bold: true }
        }
    }
}

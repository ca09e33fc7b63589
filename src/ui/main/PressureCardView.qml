import QtQuick
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// One pressure reading: value, fill bar and the hold target.
Rectangle {
    id: root

    property string label
    property real psi: 0
    property color accent: AppTheme.neonBlue
    property bool enabled: true
    property bool adsOk: true
    property bool hasTarget: false
    property real target: 0
    // The readings are changing: the value and its bar are drawn live.
    property bool live: false
    // The card was tapped: its pressure's log is asked for.
    signal tapped()

    readonly property string valueText: PressureCardText.valueText(psi, enabled, adsOk)
    readonly property color stateColor: AppTheme.accentColor(PressureCardText.stateTone(enabled, adsOk), accent)
    readonly property real fraction: PressureCardText.barFraction(psi, enabled, adsOk)
    readonly property string targetText: PressureCardText.targetText(hasTarget, target)

    implicitHeight: column.implicitHeight + 12
    implicitWidth: column.implicitWidth + 16
    radius: 10
    color: AppTheme.withOpacity(AppTheme.cardBackground, 0.82)
    border.width: 1
    border.color: AppTheme.toneSurface(hasTarget ? AppTheme.Good : AppTheme.Idle, AppTheme.Border)

    Column {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 2

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            elide: Text.ElideRight
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontMini
            font.bold: true
            font.letterSpacing: 0.5
            color: AppTheme.textSecondary
        }
        // The reading: drawn live while the readings change, so the card
        // around it stays in the still image.
        Item {
            id: readingSpot
            width: parent.width
            height: reading.implicitHeight
            LivePart {
                part: root.live ? reading : null
                spot: readingSpot
            }
            Column {
                id: reading
                objectName: root.objectName + "Reading"
                width: parent.width
                spacing: column.spacing
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 3
                    Text {
                        id: value
                        objectName: "value"
                        text: root.valueText
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontDisplay
                        font.weight: Font.Black
                        color: root.stateColor
                    }
                    Text {
                        anchors.baseline: value.baseline
                        text: "PSI"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: AppTheme.fontMini
                        font.bold: true
                        color: AppTheme.textSecondary
                    }
                }
                Item {
                    width: parent.width
                    height: 7
                    Rectangle {
                        id: track
                        y: 2
                        width: parent.width
                        height: 3
                        radius: 2
                        color: AppTheme.cardBorder
                    }
                    Rectangle {
                        objectName: "bar"
                        y: 2
                        width: track.width * root.fraction
                        height: 3
                        radius: 2
                        color: root.stateColor
                    }
                }
            }
        }
        Text {
            objectName: "target"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.targetText
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontMini
            font.bold: true
            color: AppTheme.neonGreen
        }
    }

    ActionArea {
        name: SpokenText.pressure(root.label, root.psi, root.enabled, root.adsOk, root.hasTarget, root.target)
        description: qsTr("Megnyitja a nyomásnaplót.")
        cornerRadius: 10
        onActivated: root.tapped()
    }
}

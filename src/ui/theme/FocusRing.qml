import QtQuick
import AirRide.Theme

// The ring around the control the keyboard's keys go to; drawn outside
// the control, over nothing else of it.
Rectangle {
    property bool shown: false
    property real cornerRadius: 8

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    visible: shown
    color: AppTheme.transparent
    border.width: 2
    border.color: AppTheme.focusRing
}

import QtQuick

// The floor the idle main screen is held under: the least a window that
// breathes one slow pulse costs, drawn by Qt Quick's own animation clock.
Window {
    width: 430
    height: 900
    visible: true
    color: "#0a0c10"

    Rectangle {
        anchors.centerIn: parent
        width: 120
        height: 40
        radius: 8
        color: "#00bfff"
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            NumberAnimation { from: 0.55; to: 1; duration: 1800; easing.type: Easing.InOutSine }
            NumberAnimation { from: 1; to: 0.55; duration: 1800; easing.type: Easing.InOutSine }
        }
    }
}

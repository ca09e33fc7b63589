import QtQuick

// The baseline the app is measured against: one window, one rectangle and
// one perpetual opacity pulse, so it draws frames at the animation clock's
// rate as the main screen's pulses make the app do.
Window {
    width: 430
    height: 900
    visible: true

    Rectangle {
        anchors.fill: parent
    }
    Rectangle {
        anchors.centerIn: parent
        width: 120
        height: 40
        color: "black"
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            NumberAnimation { from: 0.55; to: 1; duration: 1800; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1; to: 0.55; duration: 1800; easing.type: Easing.InOutQuad }
        }
    }
}

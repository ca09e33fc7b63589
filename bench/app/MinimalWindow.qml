import QtQuick

// The baseline the app is measured against: one window, one rectangle.
Window {
    width: 430
    height: 900
    visible: true

    Rectangle {
        anchors.fill: parent
    }
}

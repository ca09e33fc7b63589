import QtQuick
import QtQuick.Controls
import AirRide.Theme

// The filled action button of the sheets.
Button {
    id: button
    // Qt 6.4's accessible Press does not click a button by itself.
    Accessible.onPressAction: if (enabled) clicked()

    property color textColor: AppTheme.deepBlack
    property color fillColor: AppTheme.neonBlue

    topPadding: 12
    bottomPadding: 12
    leftPadding: 0
    rightPadding: 0
    // Return on the button Tab has put the keys on presses that button, not
    // the sheet's main one.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    opacity: down ? 0.7 : 1

    contentItem: Text {
        text: button.text
        color: button.textColor
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontSubtitle
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 8
        color: button.fillColor

        // Shown when Tab has put the keys here, not after a click.
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            visible: button.visualFocus
            color: AppTheme.transparent
            border.width: 2
            border.color: AppTheme.textPrimary
        }
    }
}

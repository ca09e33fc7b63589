import QtQuick
import QtQuick.Controls
import AirRide.Theme

// A borderless text button of the sheets.
Button {
    id: button
    // Qt 6.4's accessible Press does not click a button by itself.
    Accessible.onPressAction: if (enabled) clicked()

    property color textColor: AppTheme.neonBlue

    flat: true
    padding: 4
    // Return on the button Tab has put the keys on presses that button, not
    // the sheet's main one.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    opacity: down ? 0.6 : 1

    contentItem: Text {
        text: button.text
        color: button.textColor
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontBody
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        // Shown when Tab has put the keys here, not after a click.
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            radius: 6
            visible: button.visualFocus
            color: AppTheme.transparent
            border.width: 2
            border.color: AppTheme.textPrimary
        }
    }
}

import QtQuick
import QtQuick.Controls
import AirRide.Theme

// A labelled switch spanning the row: label on the left, switch on the right.
Switch {
    id: control

    property color checkedColor: AppTheme.neonBlue
    property int labelPixelSize: AppTheme.fontSubtitle

    // Qt 6.4's accessible actions do not flip a switch by themselves.
    function flip() {
        if (!enabled)
            return
        toggle()
        toggled()
    }
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()

    padding: 0
    spacing: 12

    indicator: Rectangle {
        implicitWidth: 51
        implicitHeight: 31
        x: control.width - width - control.rightPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? control.checkedColor : AppTheme.cardBorder

        // Shown when Tab has put the keys here, not after a click.
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            visible: control.visualFocus
            color: AppTheme.transparent
            border.width: 2
            border.color: AppTheme.textPrimary
        }

        Rectangle {
            width: 27
            height: 27
            radius: height / 2
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: AppTheme.textPrimary
            Behavior on x {
                NumberAnimation { duration: 150 }
            }
        }
    }

    contentItem: Text {
        text: control.text
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: control.labelPixelSize
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        rightPadding: control.indicator.width + control.spacing
    }
}

import QtQuick
import QtQuick.Controls
import AirRide.Theme

// An outlined button of the calibration section: its colours come from the
// caller, optionally with an icon before the label.
Button {
    id: button
    // Qt 6.4's accessible Press does not click a button by itself.
    Accessible.onPressAction: if (enabled) clicked()
    // The bus of Qt 6.4 does not say a control is disabled; this does.
    Accessible.description: enabled ? "" : qsTr("Nem használható.")

    property color textColor: AppTheme.neonBlue
    property color fillColor: AppTheme.transparent
    property color borderColor: AppTheme.cardBorder
    property real radius: 8
    property int pixelSize: AppTheme.fontSmall
    property real letterSpacing: 0
    property string iconName: ""

    opacity: down ? 0.7 : 1

    // Built with the control anyway, so its parts may have ids.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName !== ""
                name: button.iconName
                size: button.pixelSize + 2
                color: button.textColor
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.textColor
                font.family: AppTheme.fontFamily
                font.pixelSize: button.pixelSize
                font.bold: true
                font.letterSpacing: button.letterSpacing
            }
        }
    }

    background: Rectangle {
        radius: button.radius
        color: button.fillColor
        border.width: 1
        border.color: button.borderColor
    }
}

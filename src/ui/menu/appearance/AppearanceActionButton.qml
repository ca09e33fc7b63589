import QtQuick
import QtQuick.Controls
import AirRide.Theme

// A full-width button of the appearance section: symbol and text centred in
// the accent colour over a faint fill of it, outlined by a rounded rectangle.
Button {
    id: button
    // Qt 6.4's accessible Press does not click a button by itself.
    Accessible.onPressAction: if (enabled) clicked()

    property color accent: AppTheme.neonBlue
    property string symbol
    property int fontSize: AppTheme.fontBody
    property real letterSpacing: 0
    property real fillOpacity: 0.15
    property real outlineOpacity: 0.65

    readonly property int cornerRadius: 10

    leftPadding: 8
    rightPadding: 8
    opacity: down ? 0.7 : 1

    // Symbol and text side by side, centred as one; a text too wide for
    // the button shrinks a little, then is cut short.
    // Built with the control anyway, so its parts may have ids.
    contentItem: Item { // qmllint disable deferred-property-id
        id: label

        readonly property real spacing: 8
        readonly property real rowWidth: icon.width + spacing + text.width

        implicitWidth: icon.implicitWidth + spacing + text.implicitWidth
        implicitHeight: Math.max(icon.implicitHeight, text.implicitHeight)

        SymbolIcon {
            id: icon
            x: Math.max(0, (label.width - label.rowWidth) / 2)
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: button.fontSize + 2
            color: button.accent
        }

        Text {
            id: text
            x: icon.x + icon.width + label.spacing
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, label.width - icon.width - label.spacing)
            text: button.text
            color: button.accent
            font.family: AppTheme.fontFamily
            font.pixelSize: button.fontSize
            font.bold: true
            font.letterSpacing: button.letterSpacing
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: button.fontSize - 2
            elide: Text.ElideRight
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: button.cornerRadius
            color: button.accent
            opacity: button.fillOpacity
        }
        Rectangle {
            anchors.fill: parent
            radius: button.cornerRadius
            color: AppTheme.transparent
            border.width: 1
            border.color: button.accent
            opacity: button.outlineOpacity
        }
    }
}

import QtQuick
import QtQuick.Controls
import AirRide.Theme

// The full-width scan button: a spinner while scanning, the radio waves otherwise.
AbstractButton {
    id: root
    // Qt 6.4's accessible Press does not click a button by itself.
    Accessible.onPressAction: if (enabled) clicked()

    property bool scanning: false

    topPadding: 14
    bottomPadding: 14
    opacity: !enabled ? 0.42 : down ? 0.7 : 1

    // Built with the control anyway, so its parts may have ids.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 10

            BusyIndicator {
                objectName: "scanBusyIndicator"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.scanning
                running: root.scanning
                padding: 0
                implicitWidth: 16
                implicitHeight: 16
                palette.text: AppTheme.neonBlue
            }

            SymbolIcon {
                objectName: "scanIdleIcon"
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.scanning
                name: "dot.radiowaves.left.and.right"
                size: 16
                color: AppTheme.neonBlue
            }

            Text {
                objectName: "scanButtonText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: AppTheme.neonBlue
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.fontBody
                font.bold: true
                font.letterSpacing: 1
            }
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: AppTheme.neonBlue
            opacity: 0.15
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: AppTheme.transparent
            border.width: 1
            border.color: AppTheme.neonBlue
            opacity: 0.65
        }
    }
}

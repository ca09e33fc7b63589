import QtQuick
import QtQuick.Layouts
import AirRide.Theme

// One live pressure of the status box: label, reading and the unit or hold-target line.
ColumnLayout {
    id: column

    property string label
    property string valueText
    property color valueColor
    property string unitText
    property color unitColor

    spacing: 2

    Text {
        Layout.alignment: Qt.AlignHCenter
        text: column.label
        color: AppTheme.textSecondary
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
        font.bold: true
    }
    Text {
        objectName: "value"
        Layout.alignment: Qt.AlignHCenter
        text: column.valueText
        color: column.valueColor
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontDisplay
        font.weight: Font.Black
    }
    Text {
        objectName: "unit"
        Layout.alignment: Qt.AlignHCenter
        text: column.unitText
        color: column.unitColor
        font.family: AppTheme.fontFamily
        font.pixelSize: AppTheme.fontCaption
    }
}

import QtQuick
import AirRide.Theme

// A system-symbol icon drawn with the embedded icon font.
Item {
    id: root

    property string name
    property color color: AppTheme.textPrimary
    property real size: 14
    property bool bold: false

    readonly property int frame: AppTheme.iconFrame(name)

    implicitWidth: glyph.implicitWidth + (frame === 0 ? 0 : size * 0.35)
    implicitHeight: Math.max(glyph.implicitHeight, implicitWidth)

    Rectangle {
        anchors.centerIn: parent
        visible: root.frame !== 0
        width: root.implicitWidth
        height: width
        radius: width / 2
        color: root.frame === 2 ? root.color : AppTheme.transparent
        border.width: root.frame === 1 ? Math.max(1, root.size / 12) : 0
        border.color: root.color
    }

    Text {
        id: glyph
        anchors.centerIn: parent
        text: AppTheme.icon(root.name)
        font.family: AppTheme.iconFontFamily
        font.pixelSize: root.frame === 0 ? root.size : root.size * 0.75
        font.bold: root.bold
        color: root.frame === 2 ? AppTheme.deepBlack : root.color
    }
}

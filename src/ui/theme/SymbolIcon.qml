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

    implicitWidth: glyph.implicitWidth + (frame === AppTheme.Unframed ? 0 : size * 0.35)
    implicitHeight: Math.max(glyph.implicitHeight, implicitWidth)

    Rectangle {
        anchors.centerIn: parent
        visible: root.frame !== AppTheme.Unframed
        width: root.implicitWidth
        height: width
        radius: width / 2
        color: root.frame === AppTheme.Disc ? root.color : AppTheme.transparent
        border.width: root.frame === AppTheme.Ring ? Math.max(1, root.size / 12) : 0
        border.color: root.color
    }

    Text {
        id: glyph
        anchors.centerIn: parent
        text: AppTheme.icon(root.name)
        font.family: AppTheme.iconFontFamily
        font.pixelSize: root.frame === AppTheme.Unframed ? root.size : root.size * 0.75
        font.bold: root.bold
        color: root.frame === AppTheme.Disc ? AppTheme.deepBlack : root.color
    }
}

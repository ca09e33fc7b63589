import QtQuick
import QtQuick.Layouts
import AirRide.Theme

// A box title of the info page.
Text {
    Layout.fillWidth: true
    color: AppTheme.neonCyan
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontBody
    font.weight: Font.Black
    wrapMode: Text.WordWrap
}

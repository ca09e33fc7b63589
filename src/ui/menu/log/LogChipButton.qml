import QtQuick
import AirRide.Theme

// A small outlined button of the log section (period and test length).
Rectangle {
    id: chip

    property string text
    property bool selected: false
    property int tone: AppTheme.Plain
    signal clicked()

    implicitWidth: label.implicitWidth + 2 * 12
    implicitHeight: 30
    radius: 8
    color: selected ? AppTheme.toneSurface(AppTheme.Info, AppTheme.Fill) : AppTheme.cardBackground
    border.width: 1
    border.color: selected ? AppTheme.neonBlue : AppTheme.toneSurface(chip.tone, AppTheme.Border, chip.enabled)
    opacity: enabled ? 1 : 0.5

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        color: chip.selected ? AppTheme.neonBlue : AppTheme.toneColor(chip.tone, chip.enabled)
        font.family: AppTheme.fontFamily
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 1
    }

    TapHandler { onTapped: chip.clicked() }
}

import QtQuick
import QtQuick.Controls
import AirRide.Theme

// A typed target pressure of a preset card; any text is taken, the card decides what it reads as.
TextField {
    id: field

    inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
    padding: 10
    color: AppTheme.textPrimary
    placeholderTextColor: AppTheme.textDisabled
    selectionColor: AppTheme.neonBlue
    selectedTextColor: AppTheme.deepBlack
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.fontSubtitle
    font.bold: true

    background: Rectangle {
        radius: 8
        color: AppTheme.darkSurface
        border.width: 1
        border.color: AppTheme.cardBorder
    }
}

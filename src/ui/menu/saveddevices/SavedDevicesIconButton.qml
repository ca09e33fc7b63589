import QtQuick
import QtQuick.Controls
import AirRide.Theme

// The square symbol buttons of a saved controller's card (change PIN, delete).
Button {
    id: button
    // Qt 6.4's accessible Press does not click a button by itself.
    Accessible.onPressAction: if (enabled) clicked()

    property string symbol
    property color symbolColor: AppTheme.textPrimary

    padding: 10
    opacity: down ? 0.7 : 1

    contentItem: SymbolIcon {
        name: button.symbol
        size: 14
        color: button.symbolColor
    }
    background: Rectangle {
        radius: 8
        color: AppTheme.darkSurface
        border.width: 1
        border.color: AppTheme.cardBorder
    }
}

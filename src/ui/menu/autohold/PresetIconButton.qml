import QtQuick
import QtQuick.Controls
import AirRide.Theme

// A bare icon button of a preset card's header.
Button {
    id: button
    // Qt 6.4's accessible Press does not click a button by itself.
    Accessible.onPressAction: if (enabled) clicked()

    property string symbol
    property color symbolColor: AppTheme.textSecondary

    flat: true
    padding: 4
    opacity: down ? 0.6 : 1

    contentItem: SymbolIcon {
        name: button.symbol
        color: button.symbolColor
        size: 14
    }

    background: Item {}
}

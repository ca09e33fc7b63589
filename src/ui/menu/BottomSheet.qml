import QtQuick
import QtQuick.Controls
import AirRide.Theme

// A modal sheet of one fixed height at the bottom of the window. It follows
// `shown`; dragging it down closes it and reports dismissed(). The content is
// built afresh for every presentation, so its editing state starts anew.
Drawer {
    id: sheet

    required property real sheetHeight
    property bool shown: false
    property Component content

    // The user closed the sheet (dragged it down) while `shown` still asked for it.
    signal dismissed()

    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: sheetHeight
    modal: true
    interactive: true
    // Never opened by a swipe from the window's edge, only by `shown`.
    dragMargin: 0
    closePolicy: Popup.CloseOnEscape
    padding: 0

    background: Rectangle {
        color: AppTheme.deepBlack
    }

    contentItem: Loader {
        active: sheet.visible
        sourceComponent: sheet.content
    }

    onShownChanged: shown ? open() : close()
    Component.onCompleted: {
        if (shown)
            open()
    }
    onClosed: {
        if (shown)
            dismissed()
    }
}

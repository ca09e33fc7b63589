import QtQuick
import QtQuick.Controls
import AirRide.Theme

// A modal sheet of one fixed height at the bottom of the window. It follows
// `shown`; dragging it down closes it and reports dismissed(). The content is
// built afresh for every presentation, so its editing state starts anew, and
// takes the keys from the moment the sheet opens: the item in it with focus
// gets what is typed while the sheet still slides in.
Drawer {
    id: sheet

    required property real sheetHeight
    property bool shown: false
    property Component content
    // What a screen reader calls the sheet: the title it shows.
    property string title

    // The user closed the sheet (dragged it down) while `shown` still asked for it.
    signal dismissed()

    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    // The window's width on a phone; in a wide window the sheet is as wide as
    // the main screen's column, centred under it. The popup itself spans the
    // window, so that its scrim does too.
    readonly property real bodyWidth: Math.min(width, 560)
    height: sheetHeight
    modal: true
    interactive: true
    // Never opened by a swipe from the window's edge, only by `shown`.
    dragMargin: 0
    closePolicy: Popup.CloseOnEscape
    padding: 0
    focus: true

    // The screen behind dims, so the sheet reads as in front of it.
    Overlay.modal: Rectangle {
        color: AppTheme.scrim
    }

    // Rounded on top with a hairline edge and a grab handle, square at the
    // window's bottom.
    background: Item {
        Item {
            objectName: "sheetBody"
            anchors.horizontalCenter: parent.horizontalCenter
            width: sheet.bodyWidth
            height: parent.height
            clip: true

            Rectangle {
                objectName: "sheetEdge"
                width: parent.width
                height: parent.height + radius
                radius: 16
                color: AppTheme.deepBlack
                border.width: 1
                border.color: AppTheme.textDisabled
            }
            Rectangle {
                objectName: "sheetHandle"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                width: 36
                height: 5
                radius: height / 2
                color: AppTheme.textDisabled
            }
        }
    }

    contentItem: Item {
        // The bus shows the popup's own item as the dialog, and Qt names it
        // only for a Dialog's title; a Drawer's is named here.
        onParentChanged: {
            if (parent)
                parent.Accessible.name = Qt.binding(() => sheet.title)
        }

        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: sheet.bodyWidth
            height: parent.height
            active: sheet.visible
            focus: true
            sourceComponent: sheet.content
        }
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

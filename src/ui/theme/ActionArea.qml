import QtQuick
import AirRide.Theme

// What makes a drawn shape a button for every user: it fills its parent,
// takes a tap, is reached with Tab and pressed with Space or Enter, answers
// the accessible press action, and shows the focus ring while it has the keys.
Item {
    id: root

    // What a screen reader calls it.
    property string name
    property string description
    property real cornerRadius: 8

    signal activated()

    function activate() {
        if (root.enabled)
            root.activated()
    }

    anchors.fill: parent
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Accessible.description: root.description
    Accessible.focusable: true
    Accessible.onPressAction: root.activate()

    // A held key repeats; only its first press counts.
    Keys.onSpacePressed: (event) => { if (!event.isAutoRepeat) root.activate() }
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) root.activate() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) root.activate() }

    TapHandler { onTapped: root.activate() }

    FocusRing {
        shown: root.activeFocus
        cornerRadius: root.cornerRadius
    }
}

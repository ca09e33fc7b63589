import QtQuick
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// A square press-and-hold button with a glowing arrow; drives one relay.
Item {
    id: root

    property bool up: true
    property real size: 88
    property color color: AppTheme.neonBlue
    property bool isEnabled: true
    // What a screen reader calls it ("Első tengely fel").
    property string spokenName
    // Where Tab and Shift+Tab go from it, when not to the next item in the tree.
    property Item tabNext: null
    property Item tabBack: null

    readonly property bool isPressed: tracker.isPressed
    // The touch area, for C++ that must hear the release even while the
    // screen is being torn down (RelayDrive).
    readonly property PressHoldTracker tracker: tracker
    // 0 released, 1 pressed; every look that follows the press derives from it.
    property real pressAmount: isPressed ? 1 : 0
    // The idle breathing, 0 to 1 and back: the panel runs one for all its
    // buttons, so they breathe together.
    property real glowPulse: 0

    implicitWidth: size
    implicitHeight: size

    Behavior on pressAmount {
        SpringAnimation {
            spring: SpringParameters.pressSpring
            damping: SpringParameters.pressDamping
            mass: 1
        }
    }

    Item {
        id: content
        anchors.fill: parent
        scale: 1 - 0.12 * root.pressAmount

        readonly property real glowOpacity: (0.06 + 0.12 * root.glowPulse) * (1 - root.pressAmount)
                                            + 0.42 * root.pressAmount
        readonly property real glowScale: 0.88 + 0.14 * root.glowPulse

        SoftDisc {
            anchors.centerIn: parent
            color: root.color
            diameter: root.size
            blur: 4
            scale: content.glowScale
            opacity: content.glowOpacity * (1 - root.pressAmount)
        }
        SoftDisc {
            anchors.centerIn: parent
            color: root.color
            diameter: root.size
            blur: 10
            scale: content.glowScale
            opacity: content.glowOpacity * root.pressAmount
            // Painted on the first press, not at start.
            visible: opacity > 0
        }

        // Each look is painted once with its shadow; a press only cross-fades them.
        ArrowShape {
            x: -shadowRadius
            y: -shadowRadius
            width: parent.width + 2 * shadowRadius
            height: parent.height + 2 * shadowRadius
            inset: 8
            // Sampled texel for pixel while the button rests unscaled.
            smooth: root.pressAmount !== 0
            up: root.up
            topColor: root.color
            bottomColor: AppTheme.withOpacity(root.color, 0.55)
            strokeColor: AppTheme.withOpacity(root.color, 0.85)
            shadowRadius: 5
            shadowColor: AppTheme.withOpacity(AppTheme.black, 0.5)
            opacity: 1 - root.pressAmount
        }
        ArrowShape {
            x: -shadowRadius
            y: -shadowRadius
            width: parent.width + 2 * shadowRadius
            height: parent.height + 2 * shadowRadius
            inset: 8
            // Sampled texel for pixel while the button rests unscaled.
            smooth: root.pressAmount !== 0
            up: root.up
            topColor: AppTheme.white
            bottomColor: AppTheme.neonCyan
            strokeColor: AppTheme.white
            shadowRadius: 14
            shadowColor: root.color
            opacity: root.pressAmount
            visible: opacity > 0
        }
    }

    // The glow breathes every frame: it and the arrow over it are drawn live.
    LivePart {
        part: content
        spot: root
    }

    PressHoldTracker {
        id: tracker
        objectName: root.objectName + "Touch"
        anchors.fill: parent
        isEnabled: root.isEnabled
        // A screen reader says the button cannot be used now, and Tab passes it.
        enabled: root.isEnabled

        // Held from the keyboard as by a finger; the accessible press is a
        // short nudge of fixed length (PressHoldTracker), never a held relay.
        Accessible.role: Accessible.Button
        Accessible.name: root.spokenName
        // Qt 6.4 puts no disabled state on the accessibility bus, so the
        // description says when the button cannot be used.
        Accessible.description: root.isEnabled
                                ? qsTr("Nyomva tartva működik: tartsd lenyomva a Szóközt vagy az Entert.")
                                : qsTr("Nem használható: nincs csatlakoztatott vezérlő.")
        Accessible.focusable: true
        Accessible.onPressAction: tracker.nudge()
        KeyNavigation.tab: root.tabNext
        KeyNavigation.backtab: root.tabBack
    }

    FocusRing {
        id: ring
        shown: tracker.activeFocus
        cornerRadius: root.size / 2
    }
    // The still image is not grabbed again when the focus moves: the ring
    // is drawn live, like the glow.
    LivePart {
        part: ring
        spot: root
    }
}

import QtQuick
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// A wide press-and-hold button with a text label; drives two relays at once.
Item {
    id: root

    property string label
    property color color: AppTheme.neonBlue
    property bool isEnabled: true
    // What a screen reader calls it; the label's arrows are not read.
    property string spokenName

    readonly property bool isPressed: tracker.isPressed
    // The touch area, for C++ that must hear the release even while the
    // screen is being torn down (RelayDrive).
    readonly property PressHoldTracker tracker: tracker
    property real pressAmount: isPressed ? 1 : 0

    implicitHeight: caption.implicitHeight + 28
    implicitWidth: caption.implicitWidth + 36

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
        scale: 1 - 0.07 * root.pressAmount

        // The pressed fill's glow, painted once; the press fades it in.
        PlateGlow {
            x: -glowRadius
            y: -glowRadius
            width: parent.width + 2 * glowRadius
            height: parent.height + 2 * glowRadius
            color: AppTheme.withOpacity(root.color, 0.38)
            cornerRadius: 24
            glowRadius: 12
            glowColor: AppTheme.withOpacity(root.color, 0.7)
            opacity: root.pressAmount
            // Painted on the first press, not at start.
            visible: opacity > 0
        }

        Rectangle {
            anchors.fill: parent
            radius: 24
            color: AppTheme.withOpacity(root.color, 0.08 + 0.30 * root.pressAmount)
        }

        GradientRing {
            anchors.fill: parent
            // Sampled texel for pixel while the button rests unscaled.
            smooth: root.pressAmount !== 0
            cornerRadius: 24
            borderWidth: 1.5
            startColor: AppTheme.withOpacity(root.color, 0.65)
            endColor: AppTheme.withOpacity(AppTheme.neonBlue, 0.45)
        }

        Text {
            id: caption
            objectName: "caption"
            anchors.centerIn: parent
            text: root.label
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.fontBody
            font.bold: true
            font.letterSpacing: 1
            color: AppTheme.usableColor(root.isPressed ? AppTheme.white : root.color, root.isEnabled)
        }
    }

    PressHoldTracker {
        id: tracker
        objectName: root.objectName + "Touch"
        anchors.fill: parent
        cornerRadius: 24
        isEnabled: root.isEnabled
        // A screen reader says the button cannot be used now, and Tab passes it.
        enabled: root.isEnabled

        // Held from the keyboard as by a finger; the accessible press is a
        // short nudge of fixed length (PressHoldTracker), never a held relay.
        Accessible.role: Accessible.Button
        Accessible.name: root.spokenName
        Accessible.description: root.isEnabled
                                ? qsTr("Nyomva tartva működik: tartsd lenyomva a Szóközt vagy az Entert.")
                                : qsTr("Nem használható: nincs csatlakoztatott vezérlő.")
        Accessible.focusable: true
        Accessible.onPressAction: tracker.nudge()

        FocusRing {
            shown: tracker.activeFocus
            cornerRadius: 24
        }
    }
}

import QtQuick
import Qt5Compat.GraphicalEffects
import AirRide.Theme
import AirRide.Main

// A wide press-and-hold button with a text label; drives two relays at once.
Item {
    id: root

    property string label
    property color color: AppTheme.neonBlue
    property bool isEnabled: true

    signal press()
    signal release()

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

        Rectangle {
            id: shadowShape
            anchors.fill: parent
            radius: 24
            color: root.color
            visible: false
        }
        DropShadow {
            anchors.fill: parent
            source: shadowShape
            radius: 12
            samples: 25
            color: MainScreenRules.withOpacity(root.color, 0.7)
            opacity: root.pressAmount
        }

        Rectangle {
            anchors.fill: parent
            radius: 24
            color: MainScreenRules.withOpacity(root.color, 0.08 + 0.30 * root.pressAmount)
        }

        Rectangle {
            id: ring
            anchors.fill: parent
            radius: 24
            color: AppTheme.transparent
            border.width: 1.5
            border.color: AppTheme.white
            visible: false
        }
        Rectangle {
            anchors.fill: parent
            layer.enabled: true
            layer.effect: OpacityMask { maskSource: ring }
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: MainScreenRules.withOpacity(root.color, 0.65) }
                GradientStop { position: 1; color: MainScreenRules.withOpacity(AppTheme.neonBlue, 0.45) }
            }
        }

        Text {
            id: caption
            objectName: "caption"
            anchors.centerIn: parent
            text: root.label
            font.family: AppTheme.fontFamily
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 1
            color: MainScreenRules.comboLabelColor(root.color, root.isEnabled, root.isPressed)
        }
    }

    PressHoldTracker {
        id: tracker
        objectName: root.objectName + "Touch"
        anchors.fill: parent
        isEnabled: root.isEnabled
        onPress: root.press()
        onRelease: root.release()
    }
}

import QtQuick
import AirRide.Theme
import AirRide.Main

// The glowing floor line under the car.
Item {
    implicitHeight: 2

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: AppTheme.transparent }
            GradientStop { position: 0.25; color: MainScreenRules.withOpacity(AppTheme.neonBlue, 0.5) }
            GradientStop { position: 0.5; color: MainScreenRules.withOpacity(AppTheme.neonCyan, 0.85) }
            GradientStop { position: 0.75; color: MainScreenRules.withOpacity(AppTheme.neonBlue, 0.5) }
            GradientStop { position: 1; color: AppTheme.transparent }
        }
    }
}

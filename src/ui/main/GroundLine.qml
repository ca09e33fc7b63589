import QtQuick
import AirRide.Theme
import AirRide.Scene

// The glowing floor line under the car.
Item {
    implicitHeight: 2

    GradientFill {
        anchors.fill: parent
        smooth: false
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        horizontal: true
        positions: [0, 0.25, 0.5, 0.75, 1]
        colors: [
            AppTheme.transparent,
            AppTheme.withOpacity(AppTheme.neonBlue, 0.5),
            AppTheme.withOpacity(AppTheme.neonCyan, 0.85),
            AppTheme.withOpacity(AppTheme.neonBlue, 0.5),
            AppTheme.transparent
        ]
    }
}

import QtQuick
import QtQuick.Shapes
import AirRide.Theme
import AirRide.Main

// A filled circle with a soft edge, standing in for a blurred one. Its
// geometry is built once; callers animate only its opacity and scale.
Shape {
    id: root

    property color color: AppTheme.white
    property real diameter: 10
    // Width of the soft edge on each side of the circle's rim.
    property real blur: 4

    readonly property real outer: diameter / 2 + blur

    width: outer * 2
    height: outer * 2

    ShapePath {
        strokeWidth: 0
        strokeColor: AppTheme.transparent
        fillGradient: RadialGradient {
            centerX: root.outer
            centerY: root.outer
            centerRadius: root.outer
            focalX: root.outer
            focalY: root.outer
            GradientStop { position: 0; color: root.color }
            GradientStop {
                position: Math.max(0, (root.diameter / 2 - root.blur) / root.outer)
                color: root.color
            }
            GradientStop { position: 1; color: MainScreenRules.withOpacity(root.color, 0) }
        }
        PathAngleArc {
            centerX: root.outer
            centerY: root.outer
            radiusX: root.outer
            radiusY: root.outer
            startAngle: 0
            sweepAngle: 360
        }
    }
}

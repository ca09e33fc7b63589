import QtQuick
import QtQuick.Shapes
import AirRide.Main

// The drive arrow: filled with a vertical gradient and outlined.
Shape {
    id: root

    property bool up: true
    property color topColor
    property color bottomColor
    property color strokeColor
    property real strokeWidth: 1.6

    readonly property var outline: StageGeometry.arrowOutline(up, width, height)


    ShapePath {
        strokeColor: root.strokeColor
        strokeWidth: root.strokeWidth
        joinStyle: ShapePath.MiterJoin
        fillGradient: LinearGradient {
            x1: 0; y1: 0
            x2: 0; y2: root.height
            GradientStop { position: 0; color: root.topColor }
            GradientStop { position: 1; color: root.bottomColor }
        }
        startX: root.outline[0].x
        startY: root.outline[0].y
        PathPolyline { path: root.outline.concat([root.outline[0]]) }
    }
}

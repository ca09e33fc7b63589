import QtQuick
import QtQuick.Shapes
import AirRide.Theme
import AirRide.Main

// The car silhouette drawn when the app has no car artwork.
Shape {
    id: root

    readonly property var outline: StageGeometry.carOutline(width, height)

    // Smooth edges: drawn once into a multisampled layer.
    layer.enabled: true
    layer.samples: 4
    // It tilts: sample the drawn texture smoothly.
    layer.smooth: true
    antialiasing: true

    ShapePath {
        strokeColor: AppTheme.neonBlue
        strokeWidth: 1.5
        joinStyle: ShapePath.RoundJoin
        fillGradient: LinearGradient {
            x1: 0; y1: 0
            x2: 0; y2: root.height
            GradientStop { position: 0; color: AppTheme.carBodyTop }
            GradientStop { position: 1; color: AppTheme.carBodyBottom }
        }
        PathPolyline { path: root.outline.concat([root.outline[0]]) }
    }
}

import QtQuick
import AirRide.Theme
import AirRide.Main
import AirRide.Scene

// The car on its stage, lifted and tilted by the two axle heights, with a
// glow on the floor that follows the average lift.
Item {
    id: root

    property real frontHeight: 0.5
    property real rearHeight: 0.5

    readonly property url artwork: AppTheme.artwork("car_logo")
    readonly property bool hasArtwork: String(artwork) !== ""

    // The artwork follows the heights with a spring; the drawn car exactly.
    // On the pulses' steps, as the motion itself.
    readonly property real shownFront: frontSpring.value
    readonly property real shownRear: rearSpring.value
    SteppedSpring {
        id: frontSpring
        target: root.frontHeight
        enabled: root.hasArtwork
        spring: SpringParameters.carSpring
        damping: SpringParameters.carDamping
    }
    SteppedSpring {
        id: rearSpring
        target: root.rearHeight
        enabled: root.hasArtwork
        spring: SpringParameters.carSpring
        damping: SpringParameters.carDamping
    }

    readonly property real offsetY: StageGeometry.carOffsetY(shownFront, shownRear)
    readonly property real tilt: StageGeometry.carTilt(shownFront, shownRear)

    EllipseGlow {
        id: floorGlow
        objectName: "floorGlow"
        // Sampled texel for pixel while the stage is drawn at full size.
        smooth: root.scale !== 1
        width: root.width
        height: 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 52
        // Full strength in the picture; the lift only changes the opacity.
        opacity: StageGeometry.floorGlowOpacity(root.frontHeight, root.rearHeight)
        visible: opacity > 0
        color: AppTheme.neonBlue
        centerRadius: 140
        focalRadius: 5
    }

    Image {
        id: artworkImage
        objectName: "carArtwork"
        visible: root.hasArtwork
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        source: root.artwork
        fillMode: Image.PreserveAspectFit
        transform: [
            Rotation { origin.x: artworkImage.width / 2; origin.y: artworkImage.height / 2; angle: root.tilt },
            Translate { y: root.offsetY }
        ]
    }

    FallbackCarShape {
        objectName: "fallbackCar"
        visible: !root.hasArtwork
        width: root.width
        height: 95
        anchors.centerIn: parent
        transform: [
            Rotation { origin.x: root.width / 2; origin.y: 95 / 2; angle: root.tilt },
            Translate { y: root.offsetY }
        ]
    }
}

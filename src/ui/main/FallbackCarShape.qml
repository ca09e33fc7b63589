import QtQuick
import AirRide.Theme
import AirRide.Main

// The car silhouette drawn when the app has no car artwork.
CarSilhouette {
    topColor: AppTheme.carBodyTop
    bottomColor: AppTheme.carBodyBottom
    strokeColor: AppTheme.neonBlue
    strokeWidth: 1.5
}

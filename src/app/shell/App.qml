import QtQuick
import QtQuick.Controls
import AirRide.State
import AirRide.Theme
import AirRide.Main
import AirRide.Menu
import AirRide.App

// The app's one window: the main screen or the device menu, as the route says.
ApplicationWindow {
    id: window

    required property MainViewModel viewModel

    objectName: "appWindow"
    title: "Zarvek Air Ride"
    width: 430
    height: 900
    visible: true
    color: AppTheme.deepBlack

    AppRoute {
        id: route
        objectName: "appRoute"
    }

    // A route change builds the entered screen afresh and drops the one left,
    // with its local state; the view model stays as it is.
    Loader {
        id: screen
        objectName: "routeLoader"
        anchors.fill: parent
        sourceComponent: route.isMenu ? menuScreen : mainScreen
    }

    Component {
        id: mainScreen
        MainScreen {
            objectName: "mainScreen"
            viewModel: window.viewModel
            onNavigateToMenu: route.navigateToMenu()
            onNavigateToAuto: route.navigateToAuto()
        }
    }

    Component {
        id: menuScreen
        DeviceMenuPlaceholder {
            objectName: "deviceMenu"
            viewModel: window.viewModel
            section: route.section
            onNavigateBack: route.navigateBack()
        }
    }
}

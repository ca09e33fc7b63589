import QtQuick
import AirRide.State
import AirRide.Theme
import AirRide.Main
import AirRide.Menu
import AirRide.App

// The app's one window: the main screen or the device menu, as the route says.
// A plain Window: Qt Quick Controls load with the first sheet or the menu,
// not before the first frame.
Window {
    id: window

    required property MainViewModel viewModel
    required property QtObject photoPicker
    // The radio is the built-in simulated controllers (the shell knows).
    required property bool simulated
    // Where the log section saves its export; null: no export.
    property QtObject saveFileChooser: null

    objectName: "appWindow"
    title: "Zarvek Air Ride"
    // The shell places and shows the window (WindowPlacement): fitted to the
    // screen, or where the user left it.
    width: 430
    height: 900
    // The smallest phone-sized window the main screen is laid out for.
    minimumWidth: 360
    minimumHeight: 640
    color: AppTheme.deepBlack

    // Dark whatever the desktop uses: every control, sheet and dialog in the
    // window inherits this palette.
    palette.window: AppTheme.deepBlack
    palette.windowText: AppTheme.textPrimary
    palette.base: AppTheme.darkSurface
    palette.alternateBase: AppTheme.cardBackground
    palette.text: AppTheme.textPrimary
    palette.placeholderText: AppTheme.textSecondary
    palette.button: AppTheme.cardBackground
    palette.buttonText: AppTheme.textPrimary
    palette.brightText: AppTheme.neonRed
    palette.light: AppTheme.textDisabled
    palette.midlight: AppTheme.cardBorder
    palette.mid: AppTheme.cardBorder
    palette.dark: AppTheme.darkSurface
    palette.shadow: AppTheme.deepBlack
    palette.highlight: AppTheme.neonBlue
    palette.highlightedText: AppTheme.deepBlack
    palette.link: AppTheme.neonBlue
    palette.linkVisited: AppTheme.neonCyan
    palette.toolTipBase: AppTheme.cardBackground
    palette.toolTipText: AppTheme.textPrimary
    palette.disabled.windowText: AppTheme.textDisabled
    palette.disabled.text: AppTheme.textDisabled
    palette.disabled.buttonText: AppTheme.textDisabled
    palette.disabled.placeholderText: AppTheme.textDisabled
    palette.disabled.highlight: AppTheme.cardBorder

    AppRoute {
        id: route
        objectName: "appRoute"
    }

    // A route change builds the entered screen afresh and drops the one left,
    // with its local state; the view model stays as it is. The menu is loaded
    // by its address, so that it and the controls it uses load when entered.
    Loader {
        id: screen
        objectName: "routeLoader"
        anchors.fill: parent
        // The screen shown takes the keys (Escape leaves the menu).
        focus: true
        sourceComponent: mainScreen
    }
    // The menu's back button; the main screen has none.
    Connections {
        target: screen.item
        ignoreUnknownSignals: true
        function onNavigateBack() { route.navigateBack() }
    }

    Connections {
        target: route
        function onRouteChanged() {
            if (route.isMenu) {
                screen.setSource(route.menuAddress, {
                    objectName: "deviceMenu",
                    viewModel: window.viewModel,
                    photoPicker: window.photoPicker,
                    saveFileChooser: window.saveFileChooser,
                    currentSection: route.section
                })
            } else if (screen.sourceComponent !== mainScreen) {
                screen.sourceComponent = mainScreen
            }
        }
    }

    // The loader builds the main screen; it reaches the window through the
    // context it is declared in, which the linter cannot follow.
    // qmllint disable unqualified
    Component {
        id: mainScreen
        MainScreen {
            objectName: "mainScreen"
            viewModel: window.viewModel
            simulated: window.simulated
            onNavigateToMenu: route.navigateToMenu()
            onNavigateToAuto: route.navigateToAuto()
            onNavigateToLog: route.navigateToLog()
        }
    }
    // qmllint enable unqualified
}

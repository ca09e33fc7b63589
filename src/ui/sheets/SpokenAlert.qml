import QtQuick
import AirRide.State
import AirRide.Sheets

// Tells a screen reader what happened to the connection and the login
// (Announcer): an alert whose name is the news. Nothing is drawn.
Item {
    id: root

    property MainViewModel viewModel

    width: 1
    height: 1

    Announcer {
        id: announcer
        viewModel: root.viewModel
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: announcer.text
}

import QtQuick
import AirRide.State

// Placeholder until this section is built.
Item {
    required property MainViewModel viewModel
}

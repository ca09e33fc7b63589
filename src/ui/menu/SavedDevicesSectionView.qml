import QtQuick
import AirRide.State

// Placeholder until this section is built.
Item {
    required property MainViewModel viewModel

    // The user asked to delete, or to change the PIN of, the saved controller of this id.
    signal deleteRequested(string deviceId)
    signal changePinRequested(string deviceId)
}

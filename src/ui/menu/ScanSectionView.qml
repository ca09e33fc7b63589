import QtQuick
import AirRide.State

// Placeholder until this section is built.
Item {
    required property MainViewModel viewModel

    // The user chose the scanned controller of this id to pair.
    signal scannedSelected(string deviceId)
}

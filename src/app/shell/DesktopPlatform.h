#pragma once

#include "sim/SimulatorSettings.h"

#include "AppParts.h"

#include <memory>

class BleCentral;
class SimulatedControllerFleet;
class AppDataDocumentsDirectory;
class FileDialogPhotoPicker;
class FileDialogSaveFileChooser;
class QSettingsKeyValueStore;
class QtImageCodec;
class QtScheduler;
class SecretServiceCredentialStore;
class UnixSignalBridge;

/// The platform parts of the desktop app: Qt timers, the app's settings
/// file, the Secret Service, the app data folder, Qt's image codecs, a file
/// dialog for photos and a radio, either the system's Bluetooth adapter or
/// the built-in simulated controllers (their memory kept in the app data
/// folder). SIGTERM, SIGINT and SIGHUP ask the app to end.
class DesktopPlatform
{
public:
    enum class Radio { simulated, bluetooth };

    /// The simulated controllers when asked for or when the system has no
    /// Bluetooth adapter, else the adapter.
    static Radio chooseRadio(bool simulatorRequested, bool adapterPresent);

    /// \a simulator sets up the simulated controllers, when they are the radio.
    explicit DesktopPlatform(Radio radio, const SimulatorSettings &simulator = {});
    ~DesktopPlatform();

    DesktopPlatform(const DesktopPlatform &) = delete;
    DesktopPlatform &operator=(const DesktopPlatform &) = delete;

    Radio radio() const { return m_radio; }
    AppParts parts() const;
    /// The simulated controllers, null on the real radio.
    SimulatedControllerFleet *fleet() const { return m_fleet.get(); }

private:
    Radio m_radio;
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<QSettingsKeyValueStore> m_keyValues;
    std::unique_ptr<SecretServiceCredentialStore> m_credentials;
    std::unique_ptr<AppDataDocumentsDirectory> m_documents;
    std::unique_ptr<QtImageCodec> m_images;
    std::unique_ptr<FileDialogPhotoPicker> m_photoPicker;
    std::unique_ptr<FileDialogSaveFileChooser> m_saveFileChooser;
    std::unique_ptr<UnixSignalBridge> m_quitSignals;
    std::unique_ptr<BleCentral> m_central;
    // Destroyed before the central that hosts its peripherals.
    std::unique_ptr<SimulatedControllerFleet> m_fleet;
};

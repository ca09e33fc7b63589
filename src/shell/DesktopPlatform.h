#pragma once

#include "sim/SimulatorSettings.h"

#include "AppParts.h"

#include <memory>

class AppDataDocumentsDirectory;
class FileDialogPhotoPicker;
class FileDialogSaveFileChooser;
class KeyValueStore;
class QSettingsKeyValueStore;
class QtImageCodec;
class QtScheduler;
class Radio;
class SecretServiceCredentialStore;
class UnixSignalBridge;

/// The platform parts of the desktop app: Qt timers, the app's settings
/// file, the Secret Service, the app data folder, Qt's image codecs, a file
/// dialog for photos and a radio, either the system's Bluetooth adapter or
/// the built-in simulated controllers (their memory kept in the app data
/// folder), chosen by Radio::open. SIGTERM, SIGINT and SIGHUP ask the app to
/// end.
class DesktopPlatform
{
public:
    /// The settings file's key naming the only Bluetooth adapter to use ("hci1").
    static inline const QString kAdapterSettingKey = QStringLiteral("zarvek_airride_bluetooth_adapter");

    /// \a simulatorRequested: the simulated controllers even with an adapter;
    /// \a simulator sets them up, when they are the radio. \a adapterOption:
    /// the adapter named on the command line, if any.
    explicit DesktopPlatform(bool simulatorRequested, const SimulatorSettings &simulator = {},
                             const QString &adapterOption = {});

    /// The adapter to use only: the one named on the command line, else the
    /// one in \a settings under kAdapterSettingKey; empty: BlueZ's default. A
    /// stored text that names no adapter is ignored, with a warning.
    static QString adapterName(const QString &adapterOption, const KeyValueStore &settings);
    ~DesktopPlatform();

    DesktopPlatform(const DesktopPlatform &) = delete;
    DesktopPlatform &operator=(const DesktopPlatform &) = delete;

    const Radio &radio() const { return *m_radio; }
    AppParts parts() const;

private:
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<QSettingsKeyValueStore> m_keyValues;
    std::unique_ptr<SecretServiceCredentialStore> m_credentials;
    std::unique_ptr<AppDataDocumentsDirectory> m_documents;
    std::unique_ptr<QtImageCodec> m_images;
    std::unique_ptr<FileDialogPhotoPicker> m_photoPicker;
    std::unique_ptr<FileDialogSaveFileChooser> m_saveFileChooser;
    std::unique_ptr<UnixSignalBridge> m_quitSignals;
    std::unique_ptr<Radio> m_radio;
};

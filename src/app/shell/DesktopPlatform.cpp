/*
 * Creates and owns the platform services and hands them to the app. The radio is decided first, by
 * chooseRadio() or the caller; the constructor then builds the common services and one central to
 * match. Ownership stays here: parts() passes on what the unique pointers hold, so this object
 * must outlive its users.
 */
#include "DesktopPlatform.h"

#include "platform/AppDataDocumentsDirectory.h"
#include "platform/BlueZCentral.h"
#include "platform/FileDialogPhotoPicker.h"
#include "platform/FileDialogSaveFileChooser.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/QtScheduler.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/SimulatedCentral.h"
#include "platform/UnixSignalBridge.h"
#include "sim/SimulatedControllerFleet.h"

DesktopPlatform::Radio DesktopPlatform::chooseRadio(bool simulatorRequested, bool adapterPresent)
{
    // Bluetooth needs both answers right: no simulator requested and an adapter present.
    return simulatorRequested || !adapterPresent ? Radio::simulated : Radio::bluetooth;
}

DesktopPlatform::DesktopPlatform(Radio radio, const SimulatorSettings &simulator)
    : m_radio(radio),
      m_scheduler(std::make_unique<QtScheduler>()),
      m_keyValues(std::make_unique<QSettingsKeyValueStore>()),
      m_credentials(std::make_unique<SecretServiceCredentialStore>()),
      m_documents(std::make_unique<AppDataDocumentsDirectory>()),
      m_images(std::make_unique<QtImageCodec>()),
      m_photoPicker(std::make_unique<FileDialogPhotoPicker>()),
      m_saveFileChooser(std::make_unique<FileDialogSaveFileChooser>()),
      m_quitSignals(std::make_unique<UnixSignalBridge>())
{
    // On this path m_fleet stays null, which is how fleet() tells the real radio.
    if (radio == Radio::bluetooth) {
        m_central = std::make_unique<BlueZCentral>();
        return;
    }
    // The fleet is built while the pointer still has its concrete type. Moving the pointer
    // afterwards leaves the object where it is.
    auto central = std::make_unique<SimulatedCentral>(*m_scheduler);
    m_fleet = std::make_unique<SimulatedControllerFleet>(
        *central, *m_scheduler, SimulatedControllerFleet::fileStores(m_documents->path() + QStringLiteral("/simulator")),
        simulator);
    m_central = std::move(central);
}

// Defined here because the unique pointers can only delete complete types, and the header merely
// declares them.
DesktopPlatform::~DesktopPlatform() = default;

AppParts DesktopPlatform::parts() const
{
    return AppParts{*m_scheduler, *m_central, *m_keyValues, *m_credentials, *m_documents, *m_images, *m_photoPicker,
                    m_quitSignals.get(), m_radio == Radio::simulated, m_saveFileChooser.get()};
}

#pragma once

#include "model/Records.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/PreparedPhotoPicker.h"
#include "platform/QtImageCodec.h"
#include "platform/TemporaryDocumentsDirectory.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class ControllerSimulator;
class MainViewModel;
class SimulatedPeripheral;

/// The whole app state for tests: a virtual clock, a simulated central with
/// two simulated controllers ("Zarvek Air Ride 01" and "02") and a speaker,
/// memory stores, a temporary documents folder, the real image codec and
/// the view model built over them, and a photo picker that answers with a
/// prepared file.
///
/// Time moves only through advance(); between clock steps the Qt events the
/// view model posts (its bindings) are delivered, so the view model sees the
/// link one event-loop turn late, as in the app. The store's keyring calls
/// (on the memory store) are answered within the step that made them,
/// unless the memory store is stalled.
class AppRig
{
public:
    static constexpr int kControllerCount = SimulatedControllerFleet::kControllerCount;
    static constexpr qint64 kStartUnixSeconds = 1'700'000'000;
    static constexpr qint64 kScanTime = 200;
    /// Past the view model's start-up reconnection (MainViewModel::kStartupReconnectDelay).
    static constexpr qint64 kStartupTime = 600;
    /// Long enough for a login from connect() to its follow-up commands
    /// written, and for the view model to have seen it.
    static constexpr qint64 kLoginTime = 2000;
    /// A line the controller notifies reaches the app this much later.
    static constexpr qint64 kNotifyTime = SimulatedCentral::kRadioLatencies.notification.count();
    // Real time a memory store's answer may take on the keyring worker.
    static constexpr std::chrono::milliseconds kCredentialWait{5000};

    /// Builds everything; the view model is created unless \a startViewModel
    /// is false (seed the stores first, then call start()).
    explicit AppRig(bool startViewModel = true, const SimulatorSettings &controllers = {});
    ~AppRig();

    AppRig(const AppRig &) = delete;
    AppRig &operator=(const AppRig &) = delete;

    /// Creates the view model over the stores (none may exist yet).
    void start();
    /// Drops the view model, ends its connections as the system does when an
    /// app quits, and creates a second one over the same stores, as a new app
    /// launch would; the controllers keep running.
    void restart();
    /// The first half of restart(): the app is gone, the controllers run on.
    void stop();

    MainViewModel &viewModel() const { return *m_viewModel; }
    MainViewModel *viewModelPointer() const { return m_viewModel.get(); }

    VirtualClock &clock() { return m_clock; }
    SimulatedCentral &central() { return *m_central; }
    MemoryKeyValueStore &keyValues() { return m_keyValues; }
    MemoryCredentialStore &credentials() { return m_credentials; }
    TemporaryDocumentsDirectory &documents() { return m_documents; }
    QtImageCodec &images() { return m_images; }
    PreparedPhotoPicker &photoPicker() { return m_photoPicker; }
    /// The wall clock reads \a seconds now and moves on with the virtual clock.
    void setUnixSeconds(qint64 seconds)
    {
        m_unixSeconds = seconds;
        m_unixSetAtMs = m_clock.elapsedMs();
    }
    qint64 unixSeconds() const { return m_unixSeconds + (m_clock.elapsedMs() - m_unixSetAtMs) / 1000; }

    // The simulated controllers, 0 and 1.
    QString controllerId(int index) const;
    QString controllerName(int index) const;
    ControllerSimulator &controller(int index) const;
    SimulatedPeripheral &peripheral(int index) const;
    /// Every command the app wrote to the controller's RX, as text, in order,
    /// from the moment it left the app (the controller hears it a trip later).
    QStringList writtenCommands(int index) const;
    void clearWrittenCommands(int index);
    /// The controller's factory PIN.
    QString controllerPin(int index) const;
    /// The other peripheral in range, not a controller.
    SimulatedPeripheral &speaker() const { return m_fleet->speaker(); }
    SimulatedControllerFleet &fleet() const { return *m_fleet; }

    /// Stores a remembered controller as an earlier run of the app would have
    /// (before start(), or followed by restart()); the system then knows the
    /// controller's peripheral.
    SavedDevice seedSavedDevice(int index, const std::optional<QString> &pin);

    /// Moves time by \a ms in 1 ms steps, delivering posted Qt events after
    /// each step.
    void advance(qint64 ms);
    /// Runs what is due now and the posted events, until both are quiet.
    void settle();

    /// Runs the link's manual scan for a moment, so the controllers are listed
    /// and can be paired (connectToScanned).
    void scanForControllers();
    /// ScannedDevice of a controller as a scan lists it.
    ScannedDevice scanned(int index) const;
    /// Lets the start-up reconnection pass, so a test's own connection is not overtaken.
    void passStartup();
    /// Pairs controller \a index as a user does, after the start-up when it
    /// has not passed yet: a scan, its factory PIN (remembered when \a savePin),
    /// kLoginTime; true when the view model then shows the link logged in.
    bool logIn(int index = 0, bool savePin = true);

private:
    void deliverPostedEvents();

    VirtualClock m_clock;
    std::unique_ptr<SimulatedCentral> m_central;
    std::unique_ptr<SimulatedControllerFleet> m_fleet;
    MemoryKeyValueStore m_keyValues;
    MemoryCredentialStore m_credentials;
    TemporaryDocumentsDirectory m_documents;
    QtImageCodec m_images;
    PreparedPhotoPicker m_photoPicker;
    qint64 m_unixSeconds = kStartUnixSeconds;
    qint64 m_unixSetAtMs = 0;
    std::unique_ptr<MainViewModel> m_viewModel;
};

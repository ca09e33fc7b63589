#pragma once

#include "AppRig.h"

#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>

#include <memory>

class MainViewModel;
Q_MOC_INCLUDE("app/MainViewModel.h")

/// The shared AppRig as QML sees it (import AirRide.TestSupport; TestRig {}):
/// the view model over two simulated controllers on a virtual clock, with
/// helpers to move time, reach the controllers and press items like a user.
class TestRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MainViewModel *viewModel READ viewModel NOTIFY viewModelChanged)
    Q_PROPERTY(int controllerCount READ controllerCount CONSTANT)

public:
    explicit TestRig(QObject *parent = nullptr);
    ~TestRig() override;

    /// Registers TestRig as AirRide.TestSupport 1.0.
    static void registerQmlType();

    MainViewModel *viewModel() const { return m_rig->viewModelPointer(); }
    int controllerCount() const { return AppRig::kControllerCount; }
    AppRig &rig() { return *m_rig; }

    /// Moves virtual time on by \a ms, delivering the view model's bindings between steps.
    Q_INVOKABLE void advance(int ms);
    Q_INVOKABLE void settle();
    /// A new view model over the same stores (a new launch); viewModel changes.
    /// The old view model goes at once: destroy views bound to it first.
    Q_INVOKABLE void restart();
    /// The wall clock the next launch (restart()) reads: \a seconds after the rig's start.
    Q_INVOKABLE void setWallClockAhead(int seconds);

    Q_INVOKABLE QString controllerId(int index) const;
    Q_INVOKABLE QString controllerName(int index) const;
    /// The PIN the controller holds now.
    Q_INVOKABLE QString controllerPin(int index) const;
    Q_INVOKABLE bool isLoggedIn(int index) const;
    /// Relays R1..R4 as the controller energises them now.
    Q_INVOKABLE QVariantList controllerRelays(int index) const;
    /// Every command written to the controller since the last clear, in order.
    Q_INVOKABLE QStringList writtenCommands(int index) const;
    Q_INVOKABLE void clearWrittenCommands(int index);
    /// The controller sends \a line as if its firmware had (needs a session),
    /// and the time passes that it takes to reach the app.
    Q_INVOKABLE void notifyLine(int index, const QString &line);
    Q_INVOKABLE void setInRange(int index, bool inRange);
    /// Controller \a index switched off and forgotten by the system since a scan listed it.
    Q_INVOKABLE void setGone(int index, bool gone);
    /// How long the central searches for a gone controller before it fails.
    Q_INVOKABLE int findTimeout() const;
    /// Whether the system still knows controller \a index (retrievable without a scan).
    Q_INVOKABLE void setKnownToSystem(int index, bool known);
    Q_INVOKABLE void dropConnection(int index);
    /// Switches the Bluetooth adapter on or off.
    Q_INVOKABLE void setRadioPoweredOn(bool on);

    /// Remembers the controller as an earlier run would have; an empty \a pin
    /// remembers none. Call restart() for a view model that sees it.
    Q_INVOKABLE void seedSavedDevice(int index, const QString &pin);
    /// Stores \a bytes as the stored list, as a damaged or foreign file would
    /// hold it. Call restart() for a view model that loads it.
    Q_INVOKABLE void seedStoredList(const QString &bytes);
    /// Names preset \a slot of the active controller in the store itself, as
    /// an older version or another program may have stored it (the app cuts
    /// names typed into it).
    Q_INVOKABLE void storePresetName(int slot, const QString &name);
    /// While false, the keyring (the memory credential store) answers nothing,
    /// as where no Secret Service runs.
    Q_INVOKABLE void setKeyringAnswering(bool answering);
    /// Lets the start-up reconnection pass, so a test's own connection is not overtaken.
    Q_INVOKABLE void passStartup();
    /// Runs a manual scan for a moment so the controllers are listed.
    Q_INVOKABLE void scanForControllers();
    /// Pairs with the controller (its PIN remembered) and waits until logged
    /// in; false when the login did not happen.
    Q_INVOKABLE bool logIn(int index);
    /// Pairs with controller \a index as the scan section's sheet does (listed by a scan first).
    Q_INVOKABLE void connectToScanned(int index, const QString &pin, bool savePin);
    /// Deletes the remembered controller \a index as the menu's confirmation does.
    Q_INVOKABLE void deleteSavedDevice(int index);
    /// Stores preset \a slot of the active controller as its card's save does.
    Q_INVOKABLE void savePreset(int slot, const QString &name, float frontPsi, float rearPsi);

    // Press helpers: real mouse events at the item's centre, through its window.
    Q_INVOKABLE void press(QQuickItem *item);
    Q_INVOKABLE void release(QQuickItem *item);
    Q_INVOKABLE void tap(QQuickItem *item);
    /// The item named \a objectName below \a root (or root itself), or null.
    Q_INVOKABLE QQuickItem *findItem(QQuickItem *root, const QString &objectName) const;

signals:
    void viewModelChanged();

private:
    std::unique_ptr<AppRig> m_rig;
};

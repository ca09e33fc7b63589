#pragma once

#include "app/MainViewModel.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/SimulatedCentral.h"
#include "platform/TemporaryDocumentsDirectory.h"
#include "platform/VirtualClock.h"
#include "sim/ControllerSimulator.h"
#include "sim/MemoryControllerNvStore.h"

#include <QObject>
#include <QStringList>

#include <memory>

/// One simulated controller behind a simulated central, memory stores and a
/// view model over them, on a virtual clock. QML sees it as SheetRig.
class SheetRig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MainViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(QString controllerId READ controllerId CONSTANT)
    Q_PROPERTY(QString masterPassword READ masterPassword CONSTANT)

public:
    static inline const QString kControllerName = QStringLiteral("Zarvek Air Ride 01");
    static inline const QString kPin = QStringLiteral("4962");
    static inline const QString kMasterPassword = QStringLiteral("SHEET-MASTER-1");

    explicit SheetRig(QObject *parent = nullptr);
    ~SheetRig() override;

    MainViewModel *viewModel() const { return m_viewModel.get(); }
    QString controllerId() const;
    QString masterPassword() const { return kMasterPassword; }
    ControllerSimulator &controller() { return m_controller; }

    /// Moves virtual time on by \a ms, letting queued deliveries run between steps.
    Q_INVOKABLE void advance(int ms);
    /// Saves the controller without a PIN and connects it; returns once the
    /// link waits for a PIN (the view model then asks for the PIN sheet).
    Q_INVOKABLE void connectWithoutPin();
    /// Saves the controller with its PIN and connects it until logged in.
    Q_INVOKABLE void connectWithPin();
    /// Every line written to the controller since the last clearWrites(), in order.
    Q_INVOKABLE QStringList writtenLines() const;
    Q_INVOKABLE void clearWrites();
    /// The remembered PIN of the saved controller, empty when none.
    Q_INVOKABLE QString savedPin() const;
    /// The PIN the controller itself holds now.
    Q_INVOKABLE QString controllerPin() const { return m_controller.pin(); }
    /// Puts \a text on the system clipboard, for paste tests.
    Q_INVOKABLE void setClipboardText(const QString &text);
    /// Where a screenshot named \a fileName goes (the folder is created).
    Q_INVOKABLE QString screenshotPath(const QString &fileName) const;

private:
    void connectSaved(const std::optional<QString> &pin);

    VirtualClock m_clock;
    SimulatedCentral m_central{m_clock};
    SimulatedPeripheral *m_peripheral = nullptr;
    MemoryControllerNvStore m_nvStore;
    ControllerSimulator m_controller;
    MemoryKeyValueStore m_keyValues;
    MemoryCredentialStore m_credentials;
    TemporaryDocumentsDirectory m_documents;
    QtImageCodec m_images;
    std::unique_ptr<MainViewModel> m_viewModel;
};

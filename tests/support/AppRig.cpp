#include "AppRig.h"

#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <QCoreApplication>

AppRig::AppRig(bool startViewModel, const SimulatorSettings &controllers)
    : m_central(std::make_unique<SimulatedCentral>(m_clock))
    , m_fleet(std::make_unique<SimulatedControllerFleet>(*m_central, m_clock, SimulatedControllerFleet::memoryStores(),
                                                         controllers))
{
    if (startViewModel)
        start();
}

AppRig::~AppRig()
{
    m_viewModel.reset();
    deliverPostedEvents();
}

void AppRig::start()
{
    Q_ASSERT(!m_viewModel);
    m_viewModel = std::make_unique<MainViewModel>(m_central.operator*(), m_clock, m_keyValues, m_credentials,
                                                  m_documents, m_images, [this] { return unixSeconds(); });
    // As before the first frame, the memory store has answered the reads.
    if (!m_credentials.isStalled())
        m_viewModel->deviceStore()->finishCredentialWork(kCredentialWait);
}

void AppRig::restart()
{
    stop();
    start();
}

void AppRig::stop()
{
    m_viewModel.reset();
    // The old process is gone, and the system ends its connections with it.
    for (int i = 0; i < kControllerCount; ++i) {
        if (peripheral(i).isConnected())
            m_central->cancelPeripheralConnection(controllerId(i));
    }
    settle();
}

QString AppRig::controllerId(int index) const
{
    return m_fleet->controllerId(index);
}

QString AppRig::controllerName(int index) const
{
    return peripheral(index).name();
}

ControllerSimulator &AppRig::controller(int index) const
{
    return m_fleet->controller(index);
}

SimulatedPeripheral &AppRig::peripheral(int index) const
{
    return m_fleet->peripheral(index);
}

QStringList AppRig::writtenCommands(int index) const
{
    QStringList commands;
    for (const SimulatedPeripheral::Write &w : peripheral(index).sentWrites())
        commands.append(QString::fromUtf8(w.bytes));
    return commands;
}

void AppRig::clearWrittenCommands(int index)
{
    peripheral(index).clearWrites();
}

QString AppRig::controllerPin(int index) const
{
    return controller(index).pin();
}

SavedDevice AppRig::seedSavedDevice(int index, const std::optional<QString> &pin)
{
    DeviceStore store(m_keyValues, m_credentials, m_documents, m_images, [this] { return unixSeconds(); });
    const SavedDevice device = SavedDevice::newlyPaired(controllerId(index), controllerName(index), pin);
    store.upsert(device);
    // An earlier run connected to it, so the system knows it.
    peripheral(index).setKnownToSystem(true);
    return device;
}

void AppRig::scanForControllers()
{
    m_viewModel->bleManager()->startScan();
    advance(kScanTime);
}

static_assert(AppRig::kStartupTime > MainViewModel::kStartupReconnectDelay.count());

void AppRig::passStartup()
{
    advance(kStartupTime);
}

bool AppRig::logIn(int index, bool savePin)
{
    if (m_clock.elapsedMs() < kStartupTime)
        advance(kStartupTime - m_clock.elapsedMs());
    scanForControllers();
    m_viewModel->loginFlow()->connectToScanned(scanned(index), controllerPin(index), savePin);
    advance(kLoginTime);
    return m_viewModel->link().authenticated();
}

ScannedDevice AppRig::scanned(int index) const
{
    return ScannedDevice{controllerId(index), controllerName(index), peripheral(index).rssi()};
}

void AppRig::advance(qint64 ms)
{
    deliverPostedEvents();
    for (qint64 i = 0; i < ms; ++i) {
        m_clock.advance(1);
        deliverPostedEvents();
    }
}

void AppRig::settle()
{
    // A posted delivery can schedule zero-delay work and the other way round;
    // a handful of rounds covers every chain the app has.
    for (int round = 0; round < 8; ++round) {
        m_clock.runDue();
        deliverPostedEvents();
    }
}

void AppRig::deliverPostedEvents()
{
    // The keyring answers on its worker thread; a memory store answers at
    // once, so its results are taken in the same step, unless it is stalled.
    if (m_viewModel && !m_credentials.isStalled())
        m_viewModel->deviceStore()->finishCredentialWork(kCredentialWait);
    QCoreApplication::sendPostedEvents();
}

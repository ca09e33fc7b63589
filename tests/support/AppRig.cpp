#include "AppRig.h"

#include "model/DeviceStore.h"

#include <QCoreApplication>

namespace {
const QUuid kControllerIds[AppRig::kControllerCount] = {
    QUuid(QStringLiteral("{3F2A1C00-0001-4B7E-9A10-5A1D00000001}")),
    QUuid(QStringLiteral("{3F2A1C00-0002-4B7E-9A10-5A1D00000002}")),
};
const QUuid kSpeakerId(QStringLiteral("{0B5E0000-5EA4-4E00-8000-00000000000A}"));
} // namespace

AppRig::AppRig(bool startViewModel)
    : m_central(std::make_unique<SimulatedCentral>(m_clock))
{
    addController(kControllerIds[0], QStringLiteral("Zarvek Air Ride 01"), -52);
    addController(kControllerIds[1], QStringLiteral("Zarvek Air Ride 02"), -71);
    m_speaker = m_central->addPeripheral(kSpeakerId, QStringLiteral("Kitchen Speaker"), -60);
    if (startViewModel)
        start();
}

AppRig::~AppRig()
{
    m_viewModel.reset();
    deliverPostedEvents();
}

void AppRig::addController(const QUuid &id, const QString &name, int rssi)
{
    auto c = std::make_unique<Controller>();
    c->peripheral = m_central->addPeripheral(id, name, rssi);
    c->nvStore = std::make_unique<MemoryControllerNvStore>();
    c->simulator = std::make_unique<ControllerSimulator>(m_clock, *c->nvStore);
    Controller *raw = c.get();
    QObject::connect(raw->peripheral, &SimulatedPeripheral::written, raw->simulator.get(),
                     [raw](const QByteArray &bytes, BleWriteType) {
                         const QString text = QString::fromUtf8(bytes);
                         raw->written.append(text);
                         raw->simulator->receive(text);
                     });
    QObject::connect(raw->simulator.get(), &ControllerSimulator::lineOut, raw->peripheral,
                     [raw](const QString &line) { raw->peripheral->notify(line.toUtf8()); });
    QObject::connect(raw->peripheral, &SimulatedPeripheral::sessionChanged, raw->simulator.get(),
                     [raw](bool open) { raw->simulator->setSessionOpen(open); });
    m_controllers.push_back(std::move(c));
}

void AppRig::start()
{
    Q_ASSERT(!m_viewModel);
    m_viewModel = std::make_unique<MainViewModel>(m_central.operator*(), m_clock, m_keyValues, m_credentials,
                                                  m_documents, m_images, [this] { return m_unixSeconds; });
}

void AppRig::restart()
{
    m_viewModel.reset();
    // The old process is gone, and the system ends its connections with it.
    for (const auto &c : m_controllers) {
        if (c->peripheral->isConnected())
            m_central->cancelPeripheralConnection(c->peripheral->id());
    }
    settle();
    start();
}

QString AppRig::controllerId(int index) const
{
    return m_controllers.at(index)->peripheral->id();
}

QString AppRig::controllerName(int index) const
{
    return m_controllers.at(index)->peripheral->name();
}

ControllerSimulator &AppRig::controller(int index) const
{
    return *m_controllers.at(index)->simulator;
}

SimulatedPeripheral &AppRig::peripheral(int index) const
{
    return *m_controllers.at(index)->peripheral;
}

QStringList AppRig::writtenCommands(int index) const
{
    return m_controllers.at(index)->written;
}

void AppRig::clearWrittenCommands(int index)
{
    m_controllers.at(index)->written.clear();
}

QString AppRig::controllerPin(int index) const
{
    return m_controllers.at(index)->simulator->pin();
}

SavedDevice AppRig::seedSavedDevice(int index, const std::optional<QString> &pin)
{
    DeviceStore store(m_keyValues, m_credentials, m_documents, m_images, [this] { return m_unixSeconds; });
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
    QCoreApplication::sendPostedEvents();
}

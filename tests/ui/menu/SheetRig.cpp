/*
 * Joins a simulated controller to a simulated peripheral and runs a view model over them in
 * virtual time. Bytes written to the peripheral are split into lines for the controller, and the
 * lines it sends return as notifications. The constructor makes these connections before it
 * creates the view model, then moves past the start-up delay. The connect helpers work by calling
 * advance() repeatedly until the view model reaches the state they want.
 */
#include "SheetRig.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QUuid>

namespace {
const QUuid kControllerUuid{QStringLiteral("{5A7E0001-0000-4000-8000-00000000A001}")};
constexpr int kStepMs = 5;
// Rounds per time step, so that a chain of deliveries, each one queuing the next, can finish
// before time moves on.
constexpr int kDeliveryRounds = 8;

// The simulator gets the same PIN and master password that the rig offers to tests, so
// connectWithPin() logs in with a matching PIN.
SimulatorSettings rigSettings()
{
    SimulatorSettings settings;
    settings.factoryPin = SheetRig::kPin;
    settings.masterPassword = SheetRig::kMasterPassword;
    return settings;
}
} // namespace

SheetRig::SheetRig(QObject *parent)
    : QObject(parent)
    , m_controller(m_clock, m_nvStore, rigSettings())
{
    m_peripheral = m_central.addPeripheral(kControllerUuid, kControllerName, -50, {SimulatedCentral::kServiceUuid},
                                           /*knownToSystem=*/true);
    connect(m_peripheral, &SimulatedPeripheral::written, this, [this](const QByteArray &bytes, BleWriteType) {
        // One write may hold several commands: "A\r\nB\n" yields A, B and an empty tail, which is
        // dropped.
        for (const QByteArray &line : bytes.split('\n')) {
            const QString command = QString::fromUtf8(line).remove(QLatin1Char('\r'));
            if (!command.isEmpty())
                m_controller.receive(command);
        }
    });
    connect(&m_controller, &ControllerSimulator::lineOut, this,
            [this](const QString &line) { m_peripheral->notify(line.toUtf8() + '\n'); });
    connect(m_peripheral, &SimulatedPeripheral::sessionChanged, this,
            [this](bool open) { m_controller.setSessionOpen(open); });

    m_viewModel = std::make_unique<MainViewModel>(m_central, m_clock, m_keyValues, m_credentials, m_documents,
                                                  m_images, [] { return qint64(1'700'000'000); });
    // Past the start-up reconnection (nothing saved yet), so it cannot race the tests' own connection.
    advance(int(MainViewModel::kStartupReconnectDelay.count()) + 100);
}

SheetRig::~SheetRig()
{
    // The view model's link talks to the central: it goes first.
    m_viewModel.reset();
}

QString SheetRig::controllerId() const
{
    return m_peripheral->id();
}

void SheetRig::advance(int ms)
{
    int left = ms;
    // The body runs at least once, so advance(0) still delivers pending work. For 12 ms the steps
    // are 5, 5 and 2.
    do {
        const int step = qMin(left, kStepMs);
        m_clock.advance(step);
        left -= step;
        for (int i = 0; i < kDeliveryRounds; ++i) {
            // Events and due timers alternate because either can create work for the other.
            QGuiApplication::processEvents();
            m_clock.runDue();
        }
    } while (left > 0);
}

void SheetRig::connectSaved(const std::optional<QString> &pin)
{
    SavedDevice device = SavedDevice::newlyPaired(controllerId(), kControllerName, pin);
    m_viewModel->deviceStore()->upsert(device);
    // Lets anything queued by the save be delivered before the connection starts.
    advance(0);
    m_viewModel->connectToDevice(device);
}

void SheetRig::connectWithoutPin()
{
    connectSaved(std::nullopt);
    // Gives up after 5000 virtual ms without reporting it, so a test has to check the resulting
    // state itself.
    for (int waited = 0; waited < 5000 && !m_viewModel->showPinDialog(); waited += 50)
        advance(50);
}

void SheetRig::connectWithPin()
{
    connectSaved(kPin);
    for (int waited = 0; waited < 5000 && !m_viewModel->isAuthenticated(); waited += 50)
        advance(50);
}

QStringList SheetRig::writtenLines() const
{
    // Splits as the constructor's handler does, so the list matches the commands passed to the
    // controller.
    QStringList lines;
    for (const SimulatedPeripheral::Write &write : m_peripheral->writes()) {
        for (const QByteArray &line : write.bytes.split('\n')) {
            const QString command = QString::fromUtf8(line).remove(QLatin1Char('\r'));
            if (!command.isEmpty())
                lines.append(command);
        }
    }
    return lines;
}

void SheetRig::clearWrites()
{
    m_peripheral->clearWrites();
}

QString SheetRig::savedPin() const
{
    for (const SavedDevice &device : m_viewModel->deviceStore()->savedDevices()) {
        // An entry without a PIN gives the same empty string as a controller that is not saved.
        if (device.id == controllerId())
            return device.savedPin.value_or(QString());
    }
    return {};
}

void SheetRig::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString SheetRig::screenshotPath(const QString &fileName) const
{
    QDir dir(QStringLiteral(AIRRIDE_SCREENSHOT_DIR));
    // Creates the folder itself with any missing parents, and succeeds if it already exists.
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(fileName);
}

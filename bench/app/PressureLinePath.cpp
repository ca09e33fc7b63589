/*
 * Feeds pressure lines from a simulated central through the link and, if asked, the view model.
 * The constructor plays a whole login on a virtual clock, so turn() has only to send lines and
 * deliver events. m_odd remembers which of two fixed lines went last, and mirrorsLastLine()
 * compares what arrived with that line's values.
 */
#include "PressureLinePath.h"

#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/TemporaryDocumentsDirectory.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"

#include <QCoreApplication>

namespace {

// All three values differ between the two lines, and the lists below must follow any change to the
// text.
const std::optional<QByteArray> kEvenLine = QByteArrayLiteral("P:12.3,45.6,78.9\r\n");
const std::optional<QByteArray> kOddLine = QByteArrayLiteral("P:12.4,45.5,79.0\r\n");
const QList<float> kOddValues{12.4f, 45.5f, 79.0f};
const QList<float> kEvenValues{12.3f, 45.6f, 78.9f};

} // namespace

struct PressureLinePath::Parts
{
    VirtualClock clock;
    SimulatedCentral central{clock};
    MemoryKeyValueStore keyValues;
    MemoryCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    std::unique_ptr<BleManager> link;
    std::unique_ptr<MainViewModel> viewModel;
    SimulatedPeripheral *controller =
        central.addPeripheral(QUuid(QStringLiteral("{2F0C7B1E-55AA-4D0E-9C3B-00000000BE4C}")),
                              QStringLiteral("Zarvek Air Ride B"), -50, {SimulatedCentral::kServiceUuid}, true);
    QString id = controller->id();

    BleManager &activeLink() const { return viewModel ? *viewModel->bleManager() : *link; }
    // Delivered events may leave clock work that is due at once, hence the second runDue().
    void settle()
    {
        clock.runDue();
        QCoreApplication::sendPostedEvents();
        clock.runDue();
    }
};

PressureLinePath::PressureLinePath(bool withViewModel) : m_parts(std::make_unique<Parts>())
{
    Parts &p = *m_parts;
    if (withViewModel)
        p.viewModel = std::make_unique<MainViewModel>(p.central, p.clock, p.keyValues, p.credentials, p.documents,
                                                      p.images);
    else
        p.link = std::make_unique<BleManager>(p.central, p.clock);
    p.activeLink().connect(p.id, QStringLiteral("4962"));
    p.settle();
    p.clock.advance(BleManager::kLoginDelay.count());
    p.settle();
    p.controller->notify("AUTH_OK");
    p.settle();
}

// Defined here, where Parts is complete, as unique_ptr needs that to delete it.
PressureLinePath::~PressureLinePath() = default;

// m_odd flips before each line, so the first turn sends odd, even and so on; with 16 lines every
// turn ends on the even one.
void PressureLinePath::turn()
{
    const QString noError;
    for (int i = 0; i < kLinesPerTurn; ++i) {
        m_odd = !m_odd;
        emit m_parts->central.valueUpdated(m_parts->id, SimulatedCentral::kTxUuid, m_odd ? kOddLine : kEvenLine,
                                           noError);
    }
    QCoreApplication::sendPostedEvents();
}

// Needs a turn() first: before it no line has been sent, yet kEvenValues are expected.
bool PressureLinePath::mirrorsLastLine() const
{
    const QList<float> &last = m_odd ? kOddValues : kEvenValues;
    if (m_parts->activeLink().connectionState() != BleConnectionState::authenticated
        || m_parts->activeLink().pressures() != last)
        return false;
    return !m_parts->viewModel
           || (m_parts->viewModel->link().authenticated() && m_parts->viewModel->link().pressures == last);
}

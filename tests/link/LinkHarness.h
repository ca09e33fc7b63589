#pragma once

#include "link/BleManager.h"
#include "platform/VirtualClock.h"
#include "sim/SimulatedCentral.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// A link on a simulated central with one controller the system knows, and
// the steps tests take to bring it into a state.
struct LinkHarness
{
    static inline const QUuid kControllerId{QStringLiteral("{0B9E5C1A-7D3F-4E21-9A44-61C2D8F0AB01}")};
    static inline const QString kControllerIdText = QStringLiteral("0B9E5C1A-7D3F-4E21-9A44-61C2D8F0AB01");
    static inline const QString kControllerName = QStringLiteral("Zarvek Air Ride 7F2A");

    VirtualClock clock;
    SimulatedCentral central;
    BleManager link{central, clock};
    SimulatedPeripheral *controller = central.addPeripheral(kControllerId, kControllerName, -60,
                                                            {SimulatedCentral::kServiceUuid}, true);

    explicit LinkHarness(const SimulatedCentral::Latencies &latencies = SimulatedCentral::kRadioLatencies)
        : central(clock, latencies)
    {}

    // The radio's times: a connection with its discovery and subscription,
    // and a trip over the air each way.
    qint64 subscribeTime() const
    {
        const SimulatedCentral::Latencies &l = central.latencies();
        return (l.connect + l.serviceDiscovery + l.write + l.notification).count();
    }
    qint64 writeTime() const { return central.latencies().write.count(); }
    qint64 notifyTime() const { return central.latencies().notification.count(); }

    void settle() { clock.runDue(); }

    // Connected and subscribed, before the login delay has passed.
    void connectAndSubscribe(const std::optional<QString> &pin = std::nullopt)
    {
        link.connect(kControllerIdText, pin);
        clock.advance(subscribeTime());
    }

    // Subscribed and the login delay passed: "authenticating".
    void connectToLoginPrompt(const std::optional<QString> &pin = std::nullopt)
    {
        connectAndSubscribe(pin);
        clock.advance(BleManager::kLoginDelay.count());
    }

    // Logged in, with the three requests after the login written and forgotten.
    void login()
    {
        connectToLoginPrompt(QStringLiteral("4962"));
        clock.advance(writeTime());
        reply("AUTH_OK");
        clock.advance(3 * BleManager::kQueueInterval.count() + writeTime());
        controller->clearWrites();
    }

    // A line from the controller, as one notification.
    void reply(const QByteArray &bytes)
    {
        controller->notify(bytes);
        clock.advance(notifyTime());
    }

    // A value update straight from the central, whatever the peripheral's state.
    void inject(const std::optional<QByteArray> &value, const QString &error = {})
    {
        emit central.valueUpdated(kControllerIdText, SimulatedCentral::kTxUuid, value, error);
    }

    QList<QByteArray> writtenBytes() const
    {
        QList<QByteArray> bytes;
        for (const auto &w : controller->writes())
            bytes.append(w.bytes);
        return bytes;
    }
};

// Counts the NOTIFY signal of every published property of an object.
class NotifyRecorder
{
public:
    explicit NotifyRecorder(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal())
                continue;
            m_spies.emplace_back(property.name(), std::make_unique<QSignalSpy>(object, property.notifySignal()));
        }
    }

    int count(const char *property) const
    {
        for (const auto &[name, spy] : m_spies) {
            if (name == property)
                return int(spy->count());
        }
        qFatal("no property %s", property);
    }

    // Names of the properties that notified, sorted.
    QStringList notified() const
    {
        QStringList names;
        for (const auto &[name, spy] : m_spies) {
            if (spy->count() > 0)
                names.append(QString::fromLatin1(name));
        }
        names.sort();
        return names;
    }

    void clear()
    {
        for (auto &entry : m_spies)
            entry.second->clear();
    }

private:
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> m_spies;
};

// The link over a radio that answers on the next turn. The rule tests below
// still count their steps that way; they move to the radio's time one file
// at a time.
struct InstantLinkHarness : LinkHarness
{
    InstantLinkHarness() : LinkHarness(SimulatedCentral::kNoLatencies) {}
};

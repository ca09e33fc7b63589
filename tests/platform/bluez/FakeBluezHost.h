#pragma once

#include "FakeBluez.h"
#include "PrivateSystemBus.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTest>
#include <QThread>

#include <type_traits>

/// A private D-Bus daemon standing in for the system bus, with a FakeBluez
/// on its own thread. start() points DBUS_SYSTEM_BUS_ADDRESS at the daemon and
/// makes QtBluetooth use BlueZ's D-Bus GATT API; it must run before anything
/// in the process touches the system bus.
class FakeBluezHost
{
public:
    FakeBluezHost() = default;
    ~FakeBluezHost();
    FakeBluezHost(const FakeBluezHost &) = delete;
    FakeBluezHost &operator=(const FakeBluezHost &) = delete;

    bool start();

    /// Runs \a f with the fake on the fake's thread and returns its result.
    template<typename F>
    auto run(F f)
    {
        using R = std::invoke_result_t<F, FakeBluez &>;
        if constexpr (std::is_void_v<R>) {
            QMetaObject::invokeMethod(
                m_fake, [this, &f] { f(*m_fake); }, Qt::BlockingQueuedConnection);
        } else {
            R result{};
            QMetaObject::invokeMethod(
                m_fake, [this, &f, &result] { result = f(*m_fake); }, Qt::BlockingQueuedConnection);
            return result;
        }
    }

private:
    PrivateSystemBus m_bus;
    QThread m_thread;
    FakeBluez *m_fake = nullptr;
};

/// main() of a Qt Test class \a Test constructed with the host, run against the stand-in BlueZ.
template<typename Test>
int runAgainstFakeBluez(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Qt notes "Using BlueZ LE DBus API" as a warning for every connection it makes.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.bluetooth.warning=false"));
    FakeBluezHost host;
    if (!host.start()) {
        qCritical("Cannot start the private bus with the stand-in BlueZ");
        return 1;
    }
    Test test(host);
    return QTest::qExec(&test, argc, argv);
}

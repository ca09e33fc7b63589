#pragma once

#include "FakeBluez.h"
#include "PrivateSystemBus.h"
#include "RunOnThread.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTest>
#include <QThread>

#include <utility>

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
        return runOnThread(m_fake, std::move(f));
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

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// A private D-Bus daemon standing in for the system bus, on which any
/// connection may own any name. start() points DBUS_SYSTEM_BUS_ADDRESS at it;
/// it must run before anything in the process touches the system bus.
class PrivateSystemBus
{
public:
    PrivateSystemBus() = default;
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus &) = delete;
    PrivateSystemBus &operator=(const PrivateSystemBus &) = delete;

    bool start();
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

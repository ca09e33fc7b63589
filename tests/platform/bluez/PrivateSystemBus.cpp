/*
 * Writes a bus configuration into a temporary directory, runs dbus-daemon on it and publishes the
 * address the daemon prints.
 */
#include "PrivateSystemBus.h"

#include <QFile>

namespace {

// A session-type bus that lets a stand-in own org.bluez.
constexpr auto kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
constexpr int kDaemonWaitMs = 10000;

} // namespace

PrivateSystemBus::~PrivateSystemBus()
{
    // Waits for the daemon to exit before the members go, as its socket lives in the temporary
    // directory.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(kDaemonWaitMs);
    }
}

bool PrivateSystemBus::start()
{
    if (!m_dir.isValid())
        return false;
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QString::fromLatin1(kBusConfig).arg(m_dir.path()).toUtf8());
    // Closing flushes the file, so the daemon reads it whole.
    config.close();

    // Without forking the daemon stays the child process that the destructor can terminate.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath, QStringLiteral("--print-address"),
                    QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    if (!m_daemon.waitForStarted(kDaemonWaitMs))
        return false;
    QByteArray line;
    // The address may come in pieces, so this reads up to the newline. The timeout applies to each
    // wait; if nothing arrives, the address stays empty and start() fails.
    while (!line.contains('\n') && m_daemon.waitForReadyRead(kDaemonWaitMs))
        line += m_daemon.readAllStandardOutput();
    m_address = QString::fromUtf8(line).trimmed();
    if (m_address.isEmpty())
        return false;
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    return true;
}

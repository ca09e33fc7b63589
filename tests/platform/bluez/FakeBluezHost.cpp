/*
 * Brings up a private dbus-daemon from a config file in a temporary directory, points the process
 * at it through the environment, and starts the fake on a second thread. Each step of start()
 * needs the one before it, so the first failure returns false. Teardown goes the other way: fake,
 * thread, daemon.
 */
#include "FakeBluezHost.h"

#include <QFile>

namespace {

// A session-type bus that lets the fake own org.bluez.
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

FakeBluezHost::~FakeBluezHost()
{
    // Null when start() failed before creating the fake; the thread was not started then either.
    if (m_fake) {
        // The fake is deleted on its own thread, and the call blocks, so this is done before
        // quit() ends the event loop that runs it.
        QMetaObject::invokeMethod(
            m_fake, [this] { delete m_fake; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(kDaemonWaitMs);
    }
}

bool FakeBluezHost::start()
{
    if (!m_dir.isValid())
        return false;
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QString::fromLatin1(kBusConfig).arg(m_dir.path()).toUtf8());
    config.close();

    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath, QStringLiteral("--print-address"),
                    QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    if (!m_daemon.waitForStarted(kDaemonWaitMs))
        return false;
    QByteArray line;
    // The address may arrive in pieces, so reading goes on until a newline, a timeout or the
    // daemon's exit.
    while (!line.contains('\n') && m_daemon.waitForReadyRead(kDaemonWaitMs))
        line += m_daemon.readAllStandardOutput();
    const QString address = QString::fromUtf8(line).trimmed();
    if (address.isEmpty())
        return false;

    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");

    m_fake = new FakeBluez;
    m_fake->moveToThread(&m_thread);
    m_thread.start();
    bool ok = false;
    QMetaObject::invokeMethod(
        m_fake, [this, &ok, address] { ok = m_fake->start(address); }, Qt::BlockingQueuedConnection);
    return ok;
}

/*
 * Starts the private bus and the fake on its own thread, and takes the fake down before that
 * thread.
 */
#include "FakeBluezHost.h"

FakeBluezHost::~FakeBluezHost()
{
    if (m_fake) {
        // Deleting blocks on the fake's event loop, so it has to come before quit().
        QMetaObject::invokeMethod(
            m_fake, [this] { delete m_fake; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
}

bool FakeBluezHost::start()
{
    if (!m_bus.start())
        return false;
    const QString address = m_bus.address();
    qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");

    m_fake = new FakeBluez;
    m_fake->moveToThread(&m_thread);
    m_thread.start();
    bool ok = false;
    QMetaObject::invokeMethod(
        m_fake, [this, &ok, address] { ok = m_fake->start(address); }, Qt::BlockingQueuedConnection);
    return ok;
}

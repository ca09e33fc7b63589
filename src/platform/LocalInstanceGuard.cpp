#include "LocalInstanceGuard.h"

#include "PlatformLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr char kReply[] = "ok\n";
// A token longer than this is not a launcher's; the owner drops the line.
constexpr qsizetype kMaxTokenBytes = 4096;
// The owner listens right after taking the lock; a launch that finds the lock
// in that instant tries again this often.
constexpr int kRetryMs = 50;

QString baseName(const QString &storePath)
{
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(storePath).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("zarvek-airride-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

LocalInstanceGuard::LocalInstanceGuard(const QString &folder, const QString &storePath, QObject *parent)
    : InstanceGuard(parent)
    , m_lockPath(folder + u'/' + baseName(storePath) + QStringLiteral(".lock"))
    , m_socketPath(folder + u'/' + baseName(storePath) + QStringLiteral(".socket"))
    , m_lock(m_lockPath)
{
    // Only a lock whose process is gone is stale, however old it is.
    m_lock.setStaleLockTime(0);
}

LocalInstanceGuard::~LocalInstanceGuard()
{
    if (m_server) {
        m_server->close();
        QLocalServer::removeServer(m_socketPath);
    }
}

QString LocalInstanceGuard::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

LocalInstanceGuard::Claim LocalInstanceGuard::claim(const QByteArray &activationToken)
{
    if (m_server)
        return Claim::owner;
    QDir().mkpath(QFileInfo(m_lockPath).absolutePath());
    if (m_lock.tryLock(0))
        return becomeOwner();
    if (m_lock.error() != QLockFile::LockFailedError) {
        // No lock can be made here (a read-only or missing runtime folder):
        // the app runs unguarded rather than not at all.
        qCWarning(lcPlatform) << "cannot create the instance lock" << m_lockPath << "- running without it";
        return Claim::owner;
    }
    QString host, app;
    m_lock.getLockInfo(&m_ownerPid, &host, &app);
    const Claim claim = handOver(activationToken);
    if (claim != Claim::unreachable)
        return claim;
    // An owner that is closing answers no more but holds the lock until its
    // teardown is over.
    if (m_lock.tryLock(kClosingOwnerWaitMs)) {
        qCInfo(lcPlatform, "the app that ran before has closed; this one starts");
        return becomeOwner();
    }
    qCWarning(lcPlatform) << "the running app (pid" << m_ownerPid << ") does not answer on" << m_socketPath;
    return Claim::unreachable;
}

LocalInstanceGuard::Claim LocalInstanceGuard::becomeOwner()
{
    if (!listen())
        qCWarning(lcPlatform) << "cannot listen for later launches on" << m_socketPath;
    return Claim::owner;
}

void LocalInstanceGuard::stopServing()
{
    if (!m_server || !m_server->isListening())
        return;
    m_server->close();
    QLocalServer::removeServer(m_socketPath);
}

bool LocalInstanceGuard::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Left behind by an owner that crashed; the lock says no one listens now.
    QLocalServer::removeServer(m_socketPath);
    connect(m_server.get(), &QLocalServer::newConnection, this, &LocalInstanceGuard::serve);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &LocalInstanceGuard::stopServing);
    return m_server->listen(m_socketPath);
}

void LocalInstanceGuard::serve()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxTokenBytes)
                    socket->abort();
                return;
            }
            const QByteArray token = socket->readLine(kMaxTokenBytes + 1).trimmed();
            socket->write(kReply);
            socket->flush();
            socket->disconnectFromServer();
            qCInfo(lcPlatform, "a later launch asks for the window");
            emit activationRequested(token);
        });
    }
}

LocalInstanceGuard::Claim LocalInstanceGuard::handOver(const QByteArray &activationToken)
{
    const QDeadlineTimer deadline(kAnswerWaitMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        // Gone meanwhile (a closing owner stops listening first).
        if (m_lock.tryLock(0))
            return becomeOwner();
        if (deadline.hasExpired())
            return Claim::unreachable;
        QThread::msleep(kRetryMs);
    }
    QByteArray line = activationToken.left(kMaxTokenBytes);
    line.replace('\n', QByteArray());
    socket.write(line + '\n');
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) {}
    while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {}
    if (socket.readLine().trimmed() != QByteArray(kReply).trimmed()) {
        qCInfo(lcPlatform) << "the running app (pid" << m_ownerPid << ") did not confirm the request";
        return Claim::unreachable;
    }
    return Claim::handedOver;
}

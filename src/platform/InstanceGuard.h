#pragma once

#include <QByteArray>
#include <QObject>

/// The seam through which a second launch of the app reaches the one that
/// runs: activationRequested() asks the running app to bring its window to
/// the front, with the launcher's activation token (empty when it gave none).
/// Delivered on the object's thread from its event loop, once per launch.
class InstanceGuard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void activationRequested(const QByteArray &activationToken);
};

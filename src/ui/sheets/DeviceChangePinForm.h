#pragma once

#include "app/LoginFlow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The editing state and actions of the change-PIN sheet of a saved
/// controller. The PIN change goes to the connected controller and the
/// active saved device; the device only names the sheet.
class DeviceChangePinForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(LoginFlow *loginFlow READ loginFlow WRITE setLoginFlow NOTIFY loginFlowChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(QString title READ title NOTIFY deviceNameChanged)
    /// Always digit-filtered.
    Q_PROPERTY(QString newPin READ newPin WRITE setNewPin NOTIFY newPinChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY newPinChanged)
    Q_PROPERTY(bool useMaster READ useMaster WRITE setUseMaster NOTIFY useMasterChanged)
    /// Kept while useMaster is off, for when it is turned on again.
    Q_PROPERTY(QString masterPw READ masterPw WRITE setMasterPw NOTIFY masterPwChanged)

public:
    using QObject::QObject;

    LoginFlow *loginFlow() const { return m_loginFlow; }
    void setLoginFlow(LoginFlow *loginFlow);
    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &name);
    QString title() const { return tr("PIN MÓDOSÍTÁS – %1").arg(m_deviceName); }

    QString newPin() const { return m_newPin; }
    void setNewPin(const QString &text);
    bool canSave() const;
    bool useMaster() const { return m_useMaster; }
    void setUseMaster(bool use);
    QString masterPw() const { return m_masterPw; }
    void setMasterPw(const QString &text);

    /// "MENTÉS": with a complete PIN, the master login first when switched
    /// on, then the PIN change, then dismissRequested(); no reply of the
    /// controller is awaited, but a PIN being remembered is: the sheet is
    /// dismissed once the keyring has it, and stays while it refuses it.
    Q_INVOKABLE void save();

signals:
    void loginFlowChanged();
    void deviceNameChanged();
    void newPinChanged();
    void useMasterChanged();
    void masterPwChanged();
    /// The presenter closes the sheet.
    void dismissRequested();

private:
    QPointer<LoginFlow> m_loginFlow;
    QString m_deviceName;
    QString m_newPin;
    bool m_useMaster = false;
    QString m_masterPw;
    // Set while a saved PIN waits for the keyring.
    QMetaObject::Connection m_waitForKeyring;
};

#pragma once

#include "app/LoginFlow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The editing state and action of the new-PIN sheet shown after a master login.
class ChangePinAfterMasterForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(LoginFlow *loginFlow READ loginFlow WRITE setLoginFlow NOTIFY loginFlowChanged)
    /// Always digit-filtered.
    Q_PROPERTY(QString newPin READ newPin WRITE setNewPin NOTIFY newPinChanged)
    /// Whether "MENTÉS" acts (and draws in its accent colour).
    Q_PROPERTY(bool canSave READ canSave NOTIFY newPinChanged)

public:
    using QObject::QObject;

    LoginFlow *loginFlow() const { return m_loginFlow; }
    void setLoginFlow(LoginFlow *loginFlow);

    QString newPin() const { return m_newPin; }
    void setNewPin(const QString &text);
    bool canSave() const;

    /// "MENTÉS": sends the new PIN when it is complete; the view model then
    /// closes the sheet. Otherwise nothing.
    Q_INVOKABLE void save();

signals:
    void loginFlowChanged();
    void newPinChanged();

private:
    QPointer<LoginFlow> m_loginFlow;
    QString m_newPin;
};

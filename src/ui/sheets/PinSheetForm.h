#pragma once

#include "app/LoginFlow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The editing state and actions of the login sheet for one presentation:
/// the PIN or, in master mode, the master password.
class PinSheetForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(LoginFlow *loginFlow READ loginFlow WRITE setLoginFlow NOTIFY loginFlowChanged)
    /// Always digit-filtered.
    Q_PROPERTY(QString pinInput READ pinInput WRITE setPinInput NOTIFY pinInputChanged)
    Q_PROPERTY(QString masterInput READ masterInput WRITE setMasterInput NOTIFY masterInputChanged)
    Q_PROPERTY(bool showMaster READ showMaster WRITE setShowMaster NOTIFY showMasterChanged)
    Q_PROPERTY(bool savePin READ savePin WRITE setSavePin NOTIFY savePinChanged)
    Q_PROPERTY(QString title READ title NOTIFY showMasterChanged)
    /// Why the controller turned the last attempt of this mode down; empty
    /// when it did not.
    Q_PROPERTY(QString refusalText READ refusalText NOTIFY refusalTextChanged)

public:
    // Hungarian, the source language; shown through tr().
    static constexpr const char *kPinTitle = QT_TR_NOOP("PIN KÓD");
    static constexpr const char *kMasterTitle = QT_TR_NOOP("MESTERJELSZÓ");
    static constexpr const char *kPinRefusedText = QT_TR_NOOP("Hibás PIN, próbáld újra.");
    static constexpr const char *kMasterRefusedText = QT_TR_NOOP("Hibás mesterjelszó, próbáld újra.");

    using QObject::QObject;

    LoginFlow *loginFlow() const { return m_loginFlow; }
    void setLoginFlow(LoginFlow *loginFlow);

    QString pinInput() const { return m_pinInput; }
    void setPinInput(const QString &text);
    QString masterInput() const { return m_masterInput; }
    void setMasterInput(const QString &text);
    bool showMaster() const { return m_showMaster; }
    void setShowMaster(bool show);
    bool savePin() const { return m_savePin; }
    void setSavePin(bool save);

    QString title() const { return tr(m_showMaster ? kMasterTitle : kPinTitle); }
    QString refusalText() const;

    /// "BELÉPÉS": the master password as typed in master mode; in PIN mode
    /// a login with the PIN, only when it is complete. The sheet stays open.
    Q_INVOKABLE void submit();
    /// "MÉGSE": closes the sheet through the view model's flag.
    Q_INVOKABLE void cancel();

signals:
    void loginFlowChanged();
    void pinInputChanged();
    void masterInputChanged();
    void showMasterChanged();
    void savePinChanged();
    void refusalTextChanged();

private:
    void clearRefusal();

    QPointer<LoginFlow> m_loginFlow;
    QString m_pinInput;
    QString m_masterInput;
    bool m_showMaster = false;
    bool m_savePin = true;
};

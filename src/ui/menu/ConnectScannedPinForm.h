#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The rules of the pairing sheet. The PIN and the save choice belong to the
/// menu that presents the sheet; the form only judges the PIN it is lent.
class ConnectScannedPinForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    /// The PIN as the presenter holds it.
    Q_PROPERTY(QString pinInput READ pinInput WRITE setPinInput NOTIFY pinInputChanged)
    /// "CSATLAKOZÁS" acts (and looks enabled) only with a whole PIN.
    Q_PROPERTY(bool canConnect READ canConnect NOTIFY pinInputChanged)

public:
    using QObject::QObject;

    QString pinInput() const { return m_pinInput; }
    void setPinInput(const QString &pin);
    bool canConnect() const;

    /// "CSATLAKOZÁS": connectRequested() with a whole PIN, otherwise nothing.
    Q_INVOKABLE void submit();

signals:
    void pinInputChanged();
    void connectRequested();

private:
    QString m_pinInput;
};

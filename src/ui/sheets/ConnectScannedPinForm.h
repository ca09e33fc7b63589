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
    /// The factory PIN the field hints at (the app's setting); empty for none.
    Q_PROPERTY(QString factoryPinHint READ factoryPinHint WRITE setFactoryPinHint NOTIFY factoryPinHintChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY factoryPinHintChanged)

public:
    using QObject::QObject;

    QString pinInput() const { return m_pinInput; }
    void setPinInput(const QString &pin);
    bool canConnect() const;
    QString factoryPinHint() const { return m_factoryPinHint; }
    void setFactoryPinHint(const QString &hint);
    QString placeholder() const { return placeholderFor(m_factoryPinHint); }

    /// The PIN field's placeholder with the factory PIN \a hint, if any.
    static QString placeholderFor(const QString &hint);

    /// "CSATLAKOZÁS": connectRequested() with a whole PIN, otherwise nothing.
    Q_INVOKABLE void submit();

signals:
    void pinInputChanged();
    void factoryPinHintChanged();
    void connectRequested();

private:
    QString m_pinInput;
    QString m_factoryPinHint;
};

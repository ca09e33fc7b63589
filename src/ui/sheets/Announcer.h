#pragma once

#include "link/BleConnectionState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MainViewModel;
Q_MOC_INCLUDE("app/MainViewModel.h")

/// What a screen reader must say without the user looking for it: the
/// connection that was lost, the login that succeeded and the PIN or
/// master password the controller refused. The screens show text as the
/// accessible name of an alert; a new text changes that name, which the
/// accessibility bus reports as an event. The same words twice are told
/// twice: the name is cleared before it is set again.
class Announcer : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    static constexpr const char *kLostText = QT_TR_NOOP("A kapcsolat megszakadt.");
    static constexpr const char *kLoggedInText = QT_TR_NOOP("Csatlakozva: %1");
    static constexpr const char *kPinRefusedText = QT_TR_NOOP("A vezérlő elutasította a PIN-t.");
    static constexpr const char *kMasterRefusedText = QT_TR_NOOP("A vezérlő elutasította a mesterjelszót.");

    explicit Announcer(QObject *parent = nullptr);

    MainViewModel *viewModel() const;
    void setViewModel(MainViewModel *viewModel);
    QString text() const { return m_text; }

signals:
    void viewModelChanged();
    void textChanged();

private:
    void stateChanged();
    void refusalChanged();
    void announce(const QString &text);

    QPointer<MainViewModel> m_viewModel;
    QString m_text;
    BleConnectionState m_lastState = BleConnectionState::disconnected;
    bool m_pinRefused = false;
    bool m_masterRefused = false;
};

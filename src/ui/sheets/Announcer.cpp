/*
 * Turns changes of the connection state and of login refusals into short texts for a screen
 * reader. Each handler compares the view model's present values with those remembered from the
 * last change, so only a transition is announced.
 */
#include "Announcer.h"

#include "app/LoginFlow.h"
#include "app/MainViewModel.h"

Announcer::Announcer(QObject *parent) : QObject(parent) {}

MainViewModel *Announcer::viewModel() const
{
    return m_viewModel;
}

// Null is accepted and just detaches. Old connections are dropped first, so setting the same model
// again does not double the announcements.
void Announcer::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel) {
        disconnect(m_viewModel, nullptr, this, nullptr);
        disconnect(m_viewModel->loginFlow(), nullptr, this, nullptr);
    }
    m_viewModel = viewModel;
    if (viewModel) {
        // What stands when the screen opens is on the screen; only changes are told.
        m_lastState = viewModel->link().connectionState;
        m_pinRefused = viewModel->loginFlow()->pinRefused();
        m_masterRefused = viewModel->loginFlow()->masterPasswordRefused();
        connect(viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
            if (parts & LinkState::Part::connectionState)
                stateChanged();
        });
        connect(viewModel->loginFlow(), &LoginFlow::loginRefusalChanged, this, &Announcer::refusalChanged);
    }
    emit viewModelChanged();
}

void Announcer::stateChanged()
{
    const BleConnectionState state = m_viewModel->link().connectionState;
    const BleConnectionState last = m_lastState;
    // Remembered before any return, so the next change is compared with this state.
    m_lastState = state;
    if (state == last)
        return;
    if (state == BleConnectionState::authenticated)
        announce(tr(kLoggedInText).arg(m_viewModel->activeDeviceName()));
    else if (last == BleConnectionState::authenticated)
        announce(tr(kLostText));
}

// Only a refusal that turns from false to true is told. If both do so at once the master
// password's wins, and the PIN's is not told later.
void Announcer::refusalChanged()
{
    const bool pin = m_viewModel->loginFlow()->pinRefused();
    const bool master = m_viewModel->loginFlow()->masterPasswordRefused();
    const bool newPin = pin && !m_pinRefused;
    const bool newMaster = master && !m_masterRefused;
    m_pinRefused = pin;
    m_masterRefused = master;
    if (newMaster)
        announce(tr(kMasterRefusedText));
    else if (newPin)
        announce(tr(kPinRefusedText));
}

void Announcer::announce(const QString &text)
{
    if (m_text == text) {
        m_text.clear();
        emit textChanged();
    }
    m_text = text;
    emit textChanged();
}

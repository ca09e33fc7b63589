#include "AutoHoldSection.h"

#include "AutoHoldText.h"
#include "link/BleManager.h"

AutoHoldSection::AutoHoldSection(QObject *parent) : QObject(parent), m_presetModel(new PresetListModel(this))
{
    // Fills the per-column lists and the preset rows, so QML finds three columns even before a
    // view model is set.
    refresh();
}

void AutoHoldSection::setViewModel(MainViewModel *viewModel)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_viewModel = viewModel;
    if (viewModel) {
        for (auto signal : {&MainViewModel::activeDeviceChanged, &MainViewModel::presetsChanged,
                            &MainViewModel::activePresetIndexChanged}) {
            m_connections.append(connect(viewModel, signal, this, &AutoHoldSection::refresh));
        }
        m_connections.append(connect(viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
            if (parts & (LinkState::Part::connectionState | LinkState::Part::holdState | LinkState::Part::pressures))
                refresh();
        }));
    }
    emit viewModelChanged();
    refresh();
}

void AutoHoldSection::refresh()
{
    const MainViewModel *vm = m_viewModel;
    const bool authenticated = vm && vm->link().authenticated();
    const HoldState hold = vm ? vm->link().holdState : HoldState{};
    const QList<PressurePreset> presets = vm ? vm->presets() : PressurePreset::shown(PressurePreset::defaults());
    const int activeIndex = vm ? vm->activePresetIndex() : MainViewModel::kNoPreset;
    const std::optional<int> active = activeIndex >= 0 ? std::optional<int>(activeIndex) : std::nullopt;
    const QList<float> pressures = vm ? vm->link().pressures : QList<float>();

    m_presetModel->setPresets(presets);
    m_presetModel->setActiveIndex(activeIndex);

    m_canUse = authenticated && vm->hasActiveDevice();
    m_holdActive = hold.active;
    m_statusText = AutoHoldText::statusText(hold, active, presets);
    m_statusTone = AutoHoldText::statusTone(hold);
    m_holdTone = AutoHoldText::holdTone(hold.active);

    // Targets under the axle columns only, and only while the hold runs.
    const std::optional<float> targets[kLiveColumns] = {
        hold.active ? std::optional<float>(hold.frontPsi) : std::nullopt,
        std::nullopt,
        hold.active ? std::optional<float>(hold.rearPsi) : std::nullopt,
    };
    m_liveValueTexts.clear();
    m_unitTexts.clear();
    m_unitTones.clear();
    for (int column = 0; column < kLiveColumns; ++column) {
        m_liveValueTexts.append(AutoHoldText::liveValueText(pressures.value(column, 0.0f), authenticated));
        m_unitTexts.append(AutoHoldText::unitText(targets[column]));
        m_unitTones.append(int(AutoHoldText::unitTone(targets[column])));
    }
    m_liveValueTone = AutoHoldText::liveValueTone(authenticated);
    emit stateChanged();
}

void AutoHoldSection::savePreset(int index, const PressurePreset &preset)
{
    if (m_viewModel)
        m_viewModel->savePreset(index, preset);
}

void AutoHoldSection::setPresetHold(int index, bool on)
{
    if (m_viewModel)
        m_viewModel->setPresetHold(index, on);
}

void AutoHoldSection::turnHoldOff()
{
    if (m_viewModel)
        m_viewModel->bleManager()->holdOff();
}

/*
 * Holds what is typed on one preset card apart from the stored preset, and works out from the two
 * whether the card can be saved or switched. setPreset() fills the typed fields, the setters
 * change them, and the derived values are computed afresh on reading, with stateChanged as their
 * shared signal to read again. Saving and switching only emit requests; the stored preset and the
 * active flag change when they are set from outside.
 */
#include "PresetEditor.h"

#include "PresetPsiText.h"

namespace {
constexpr qreal kActiveFrameBorderWidth = 1.5;
constexpr qreal kFrameBorderWidth = 1;
} // namespace

void PresetEditor::setIndex(int index)
{
    m_index = index;
    emit indexChanged();
    emit stateChanged();
}

void PresetEditor::setPreset(const PressurePreset &preset)
{
    // Compared before m_preset is overwritten; setting an equal preset again leaves half-typed
    // text alone.
    const bool refill = !m_preset || !(*m_preset == preset);
    m_preset = preset;
    emit presetChanged();
    if (refill) {
        m_name = preset.name;
        m_frontText = PresetPsiText::format(preset.frontPsi);
        m_rearText = PresetPsiText::format(preset.rearPsi);
        emit nameChanged();
        emit frontTextChanged();
        emit rearTextChanged();
    }
    // Comes after all three fields are filled, so its listeners do not judge a mix of old and new
    // text.
    emit stateChanged();
}

void PresetEditor::setIsActive(bool active)
{
    m_isActive = active;
    emit isActiveChanged();
    emit stateChanged();
}

void PresetEditor::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit enabledChanged();
    emit stateChanged();
}

void PresetEditor::setName(const QString &name)
{
    m_name = name;
    emit nameChanged();
    emit stateChanged();
}

void PresetEditor::setFrontText(const QString &text)
{
    m_frontText = text;
    emit frontTextChanged();
    emit stateChanged();
}

void PresetEditor::setRearText(const QString &text)
{
    m_rearText = text;
    emit rearTextChanged();
    emit stateChanged();
}

void PresetEditor::setEditingName(bool editing)
{
    m_editingName = editing;
    // No stateChanged here, as no derived value depends on this flag.
    emit editingNameChanged();
}

std::optional<float> PresetEditor::parsedFront() const
{
    return PresetPsiText::parse(m_frontText);
}

std::optional<float> PresetEditor::parsedRear() const
{
    return PresetPsiText::parse(m_rearText);
}

bool PresetEditor::isValid() const
{
    const std::optional<float> front = parsedFront();
    const std::optional<float> rear = parsedRear();
    return front && rear && PresetPsiText::inRange(*front) && PresetPsiText::inRange(*rear)
           && !m_name.trimmed().isEmpty();
}

bool PresetEditor::isDirty() const
{
    const PressurePreset stored = preset();
    const std::optional<float> front = parsedFront();
    const std::optional<float> rear = parsedRear();
    // Pressures are compared as numbers: with 65 stored, "65,0" is no change. Text that does not
    // parse counts as one.
    return m_name != stored.name || !front || *front != stored.frontPsi || !rear || *rear != stored.rearPsi;
}

QString PresetEditor::badgeText() const
{
    // The index counts from 0, the badge from 1: index 3 shows "#4".
    return u'#' + QString::number(m_index + 1);
}

QString PresetEditor::switchText() const
{
    if (isDirty())
        return tr(kSaveFirst);
    return tr(m_isActive ? kOnTapToTurnOff : kOffTapToTurnOn);
}

qreal PresetEditor::frameBorderWidth() const
{
    return m_isActive ? kActiveFrameBorderWidth : kFrameBorderWidth;
}

std::optional<PressurePreset> PresetEditor::editedPreset() const
{
    // Past this check both pressures parse, so they can be dereferenced below.
    if (!isValid())
        return std::nullopt;
    // The slot is the id, whatever id the stored preset carried.
    return PressurePreset{m_index, m_name.trimmed(), *parsedFront(), *parsedRear()};
}

void PresetEditor::requestSave()
{
    if (const std::optional<PressurePreset> edited = editedPreset())
        emit saveRequested(*edited);
}

void PresetEditor::requestToggle()
{
    if (switchEnabled())
        emit toggleRequested(!m_isActive);
}

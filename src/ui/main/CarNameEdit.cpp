/*
 * Keeps an editable text in step with the view model's active car name. Changes to the text go
 * through setInput(), which emits only on a real difference. startEdit() stores the text that
 * cancelEdit() restores, and save() hands the current text to the view model.
 */
#include "CarNameEdit.h"

#include "app/MainViewModel.h"
#include "model/Records.h"

CarNameEdit::CarNameEdit(QObject *parent) : QObject(parent), m_input(SavedDevice::kDefaultCarName) {}

MainViewModel *CarNameEdit::viewModel() const
{
    return m_viewModel;
}

void CarNameEdit::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Drops the old model's connections, or its device changes would still reach this object.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &MainViewModel::activeDeviceChanged, this, &CarNameEdit::onActiveDeviceChanged);
        setInput(m_viewModel->activeCarName());
    }
    emit viewModelChanged();
}

void CarNameEdit::setInput(const QString &input)
{
    if (m_input == input)
        return;
    m_input = input;
    emit inputChanged();
}

int CarNameEdit::maxLength()
{
    return SavedDevice::kMaxCarNameLength;
}

void CarNameEdit::startEdit()
{
    m_beforeEdit = m_input;
    setEditing(true);
}

void CarNameEdit::cancelEdit()
{
    setEditing(false);
    setInput(m_beforeEdit);
}

void CarNameEdit::save()
{
    setEditing(false);
    // With no view model the field still closes and the typed text stays shown.
    if (m_viewModel)
        m_viewModel->setCarName(m_input);
}

void CarNameEdit::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    emit editingChanged();
}

void CarNameEdit::onActiveDeviceChanged()
{
    // Another controller, or the record changed: its name, also mid-edit.
    if (!m_viewModel->hasActiveDevice())
        return;
    setInput(m_viewModel->activeCarName());
    // Moves the restore point too, so cancelEdit() brings back this name and not the one from
    // before the change.
    m_beforeEdit = m_input;
}

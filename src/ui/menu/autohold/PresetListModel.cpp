/*
 * Serves the preset cards as a flat, position-keyed list model. setPresets() compares old and new
 * lists row by row, and setActiveIndex() moves a marker kept apart from the presets; both report
 * the rows they touch through emitRowChanged(), and data() answers from the two fields.
 */
#include "PresetListModel.h"

int PresetListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_presets.size());
}

QVariant PresetListModel::data(const QModelIndex &index, int role) const
{
    // A nested, foreign or out-of-range index gets an invalid QVariant, so at() below is not
    // reached with a bad row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case PresetRole:
        return QVariant::fromValue(m_presets.at(index.row()));
    case IsActiveRole:
        return index.row() == m_activeIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> PresetListModel::roleNames() const
{
    return {{PresetRole, "preset"}, {IsActiveRole, "isActive"}};
}

void PresetListModel::setPresets(const QList<PressurePreset> &presets)
{
    // Going from 3 presets to 5 compares rows 0 to 2, then inserts rows 3 to 4.
    const int kept = int(std::min(m_presets.size(), presets.size()));
    for (int row = 0; row < kept; ++row) {
        if (m_presets.at(row) == presets.at(row))
            continue;
        m_presets[row] = presets.at(row);
        emitRowChanged(row, {PresetRole});
    }
    if (presets.size() > m_presets.size()) {
        beginInsertRows(QModelIndex(), int(m_presets.size()), int(presets.size()) - 1);
        m_presets.append(presets.sliced(m_presets.size()));
        endInsertRows();
        emit countChanged();
    } else if (presets.size() < m_presets.size()) {
        beginRemoveRows(QModelIndex(), int(presets.size()), int(m_presets.size()) - 1);
        m_presets.resize(presets.size());
        endRemoveRows();
        emit countChanged();
    }
}

void PresetListModel::setActiveIndex(int index)
{
    // Negative values collapse to -1, so going from one to another emits nothing.
    if (index < 0)
        index = -1;
    if (index == m_activeIndex)
        return;
    const int before = m_activeIndex;
    m_activeIndex = index;
    // An index past the end is stored but not signalled, as it has no row yet.
    if (before >= 0 && before < m_presets.size())
        emitRowChanged(before, {IsActiveRole});
    if (index >= 0 && index < m_presets.size())
        emitRowChanged(index, {IsActiveRole});
}

void PresetListModel::emitRowChanged(int row, const QList<int> &roles)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at, roles);
}

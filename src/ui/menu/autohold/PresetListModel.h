#pragma once

#include "model/Records.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

/// The preset cards' rows, identified by position: a new list changes only
/// the rows that differ, so the other cards keep their delegates and what is
/// being typed in them.
class PresetListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PresetListModel belongs to AutoHoldSection")

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        /// The stored PressurePreset of the row.
        PresetRole = Qt::UserRole + 1,
        /// The controller is holding this row's preset.
        IsActiveRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<PressurePreset> presets() const { return m_presets; }
    /// Replaces the list in place: changed rows, then rows added or removed at the end.
    void setPresets(const QList<PressurePreset> &presets);
    /// The active row, or a negative number for none.
    int activeIndex() const { return m_activeIndex; }
    void setActiveIndex(int index);

signals:
    void countChanged();

private:
    void emitRowChanged(int row, const QList<int> &roles);

    QList<PressurePreset> m_presets;
    int m_activeIndex = -1;
};

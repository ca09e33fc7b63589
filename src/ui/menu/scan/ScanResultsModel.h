#pragma once

#include "model/Records.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

/// The controllers a scan found, in the link's order, as rows QML repeats.
/// A new list is merged by id: a row that stays keeps its delegate and only
/// reports the roles that changed, so a card does not flicker as the signal
/// strength moves.
class ScanResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScanResultsModel belongs to ScanSection")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        NameRole,
        RssiRole,
        SignalTextRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    /// "Jelerősség: -67 dBm": the whole number with its sign, never localised.
    static QString signalText(int rssi);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_devices.size()); }
    QList<ScannedDevice> devices() const { return m_devices; }
    /// Makes the rows equal to \a devices: rows are moved, updated, inserted
    /// and removed by id, never reset.
    void setDevices(const QList<ScannedDevice> &devices);

signals:
    void countChanged();

private:
    qsizetype indexOf(const QString &id, qsizetype from) const;

    QList<ScannedDevice> m_devices;
};

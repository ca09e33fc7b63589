/*
 * Presents scanned devices as list rows for QML and brings them in line with each new scan list.
 * setDevices() matches rows by id through indexOf() and inserts, moves or updates them one at a
 * time, so views keep the rows that stay. The signal text is derived from the stored rssi in
 * data().
 */
#include "ScanResultsModel.h"

#include "platform/BleCentral.h"

QString ScanResultsModel::signalText(int rssi)
{
    if (!BleRssi::isKnown(rssi))
        return tr("Jelerősség: ismeretlen");
    return tr("Jelerősség: %1 dBm").arg(rssi);
}

int ScanResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_devices.size());
}

QVariant ScanResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= m_devices.size())
        return {};
    const ScannedDevice &device = m_devices.at(index.row());
    switch (role) {
    case DeviceIdRole:
        return device.id;
    case Qt::DisplayRole:
    case NameRole:
        return device.name;
    case RssiRole:
        return device.rssi;
    case SignalTextRole:
        return signalText(device.rssi);
    default:
        return {};
    }
}

QHash<int, QByteArray> ScanResultsModel::roleNames() const
{
    return {
        {DeviceIdRole, "deviceId"},
        {NameRole, "name"},
        {RssiRole, "rssi"},
        {SignalTextRole, "signalText"},
    };
}

qsizetype ScanResultsModel::indexOf(const QString &id, qsizetype from) const
{
    for (qsizetype i = from; i < m_devices.size(); ++i) {
        if (m_devices.at(i).id == id)
            return i;
    }
    return -1;
}

void ScanResultsModel::setDevices(const QList<ScannedDevice> &devices)
{
    const int countBefore = count();
    // Rows before `row` already match the new list; each step fixes one more.
    for (qsizetype row = 0; row < devices.size(); ++row) {
        const ScannedDevice &wanted = devices.at(row);
        // Searching from row leaves the rows already matched alone, so a found index is never
        // above its target and moves only go upwards.
        const qsizetype found = indexOf(wanted.id, row);
        if (found < 0) {
            beginInsertRows({}, int(row), int(row));
            m_devices.insert(row, wanted);
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, int(found), int(found), {}, int(row));
            m_devices.move(found, row);
            endMoveRows();
        }
        ScannedDevice &current = m_devices[row];
        QList<int> changed;
        if (current.name != wanted.name)
            changed << NameRole << Qt::DisplayRole;
        // The signal text is built from the rssi, so both roles change together.
        if (current.rssi != wanted.rssi)
            changed << RssiRole << SignalTextRole;
        if (!changed.isEmpty()) {
            current = wanted;
            const QModelIndex at = index(int(row));
            emit dataChanged(at, at, changed);
        }
    }
    // Devices no longer listed have been pushed to the end by the steps above. Rows A, B, C with a
    // new list C, D become C, A, B, then C, D, A, B; rows 2 and 3 are removed here.
    if (m_devices.size() > devices.size()) {
        beginRemoveRows({}, int(devices.size()), int(m_devices.size() - 1));
        m_devices.remove(devices.size(), m_devices.size() - devices.size());
        endRemoveRows();
    }
    if (count() != countBefore)
        emit countChanged();
}

/*
 * Mirrors the device store's saved controllers into list rows for QML and builds the notice lines
 * above them. Signals of the view model, its store and its login flow lead either to sync(), which
 * edits the rows in place, or to a notice signal that makes QML read the text again. Row texts and
 * tones are not stored: data() derives them from the row through SavedDevicesText, so updateRow()
 * has to announce each role that depends on a changed field. A missing view model is a normal
 * state and gives an empty list.
 */
#include "SavedDevicesModel.h"

#include "SavedDevicesText.h"
#include "app/LoginFlow.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <algorithm>

void SavedDevicesModel::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel != viewModel) {
        if (m_viewModel) {
            // Three objects are connected below, so all three are released here; otherwise the
            // former view model would go on triggering sync() and the notice signals.
            m_viewModel->disconnect(this);
            m_viewModel->deviceStore()->disconnect(this);
            m_viewModel->loginFlow()->disconnect(this);
        }
        m_viewModel = viewModel;
        if (m_viewModel) {
            connect(m_viewModel->deviceStore(), &DeviceStore::savedDevicesChanged, this, &SavedDevicesModel::sync);
            connect(m_viewModel, &MainViewModel::activeDeviceChanged, this, &SavedDevicesModel::sync);
            // One signal covers several parts of the link state. Only the connection state affects
            // the rows, and only the sought id affects the search line, so changes to other parts
            // cost nothing here.
            connect(m_viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
                if (parts & LinkState::Part::connectionState)
                    sync();
                if (parts & LinkState::Part::soughtDeviceId)
                    emit searchNoticeChanged();
            });
            connect(m_viewModel->deviceStore(), &DeviceStore::unreadableListKeptAsideChanged, this,
                    &SavedDevicesModel::noticeChanged);
            connect(m_viewModel->loginFlow(), &LoginFlow::notFoundDeviceIdChanged, this,
                    &SavedDevicesModel::searchNoticeChanged);
            connect(m_viewModel->loginFlow(), &LoginFlow::pinChangeNoticeChanged, this,
                    &SavedDevicesModel::noticeChanged);
            connect(m_viewModel->deviceStore(), &DeviceStore::listStoredChanged, this,
                    &SavedDevicesModel::noticeChanged);
            // A view model that goes first leaves an empty list, not dangling rows.
            connect(m_viewModel, &QObject::destroyed, this, [this] {
                // Cleared before sync(), which then takes an empty target list instead of asking
                // the view model for its store.
                m_viewModel = nullptr;
                sync();
                emit noticeChanged();
                emit searchNoticeChanged();
            });
        }
    }
    sync();
    emit viewModelChanged();
    emit noticeChanged();
    emit searchNoticeChanged();
}

QString SavedDevicesModel::notice() const
{
    QStringList lines;
    if (m_viewModel) {
        lines << SavedDevicesText::storeNotice(m_viewModel->deviceStore()->listStored());
        lines << m_viewModel->loginFlow()->pinChangeNotice();
    }
    lines << SavedDevicesText::notice(m_viewModel && m_viewModel->deviceStore()->unreadableListKeptAside());
    // Texts that do not apply arrive as empty strings; left in, they would show up as blank lines
    // after the join.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

QString SavedDevicesModel::searchNotice() const
{
    if (!m_viewModel)
        return QString();
    return SavedDevicesText::searchNotice(deviceName(m_viewModel->link().soughtDeviceId),
                                          deviceName(m_viewModel->loginFlow()->notFoundDeviceId()));
}

int SavedDevicesModel::searchNoticeTone() const
{
    return int(SavedDevicesText::searchNoticeTone(m_viewModel && !m_viewModel->link().soughtDeviceId.isEmpty()));
}

// Needs a view model when the id is not empty; searchNotice() checks for one before calling. An id
// the view model has no stored device for gives an empty name, which
// SavedDevicesText::searchNotice() treats as nothing to tell.
QString SavedDevicesModel::deviceName(const QString &deviceId) const
{
    if (deviceId.isEmpty())
        return QString();
    const std::optional<SavedDevice> device = m_viewModel->storedDevice(deviceId);
    return device ? device->name : QString();
}

int SavedDevicesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SavedDevicesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case DeviceIdRole:
        return row.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case CarLineRole:
        return SavedDevicesText::carLine(row.carName);
    case ActiveRole:
        return row.active;
    case ConnectLabelRole:
        return SavedDevicesText::connectLabel(row.active);
    case ConnectToneRole:
        return int(SavedDevicesText::connectTone(row.active));
    case CardToneRole:
        return int(SavedDevicesText::cardTone(row.active));
    }
    return {};
}

QHash<int, QByteArray> SavedDevicesModel::roleNames() const
{
    return {
        {DeviceIdRole, "deviceId"},         {NameRole, "name"},
        {CarLineRole, "carLine"},           {ActiveRole, "active"},
        {ConnectLabelRole, "connectLabel"}, {ConnectToneRole, "connectTone"},
        {CardToneRole, "cardTone"},
    };
}

void SavedDevicesModel::toggleConnection(const QString &deviceId)
{
    if (!m_viewModel)
        return;
    // Uses the same test as the row's active flag, so the action matches the button's label. While
    // the link is still connecting the test is false, and a press goes to the login flow.
    if (SavedDevicesText::isActive(deviceId, activeDeviceId(), m_viewModel->link().connectionState))
        m_viewModel->bleManager()->disconnect();
    else
        m_viewModel->loginFlow()->connectToDeviceId(deviceId);
}

std::optional<QString> SavedDevicesModel::activeDeviceId() const
{
    // No active controller is told apart from any id, even an empty one, so isActive() cannot
    // match by accident.
    if (!m_viewModel || !m_viewModel->hasActiveDevice())
        return std::nullopt;
    return m_viewModel->activeDeviceId();
}

SavedDevicesModel::Row SavedDevicesModel::rowFor(const SavedDevice &device) const
{
    const BleConnectionState state = m_viewModel ? m_viewModel->link().connectionState
                                                 : BleConnectionState::disconnected;
    return Row{device.id, device.name, device.carName, SavedDevicesText::isActive(device.id, activeDeviceId(), state)};
}

// Expects row to carry the id already at this index, as the id is neither compared nor announced.
// The active flag feeds four roles, so a change of it names all four; without that, a card could
// keep its old label or colour. An unchanged row emits nothing.
void SavedDevicesModel::updateRow(int index, const Row &row)
{
    Row &current = m_rows[index];
    QList<int> roles;
    if (current.name != row.name)
        roles << NameRole << Qt::DisplayRole;
    if (current.carName != row.carName)
        roles << CarLineRole;
    if (current.active != row.active)
        roles << ActiveRole << ConnectLabelRole << ConnectToneRole << CardToneRole;
    if (roles.isEmpty())
        return;
    current = row;
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, roles);
}

// Works in three passes: drop rows whose id is gone, put the rest in stored order, cut the
// surplus. For example, rows A, B, C with target C, A first lose B; then C moves from 1 to 0, and
// A is already in place at 1.
void SavedDevicesModel::sync()
{
    const QList<SavedDevice> target = m_viewModel ? m_viewModel->deviceStore()->savedDevices() : QList<SavedDevice>();
    const int countBefore = count();

    // Rows whose controller is gone.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        const QString &id = m_rows.at(i).id;
        const bool kept = std::any_of(target.begin(), target.end(), [&](const SavedDevice &d) { return d.id == id; });
        if (!kept) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }

    // Then row by row in stored order: the row of that id moves up or is new.
    for (int i = 0; i < target.size(); ++i) {
        const Row row = rowFor(target.at(i));
        int found = -1;
        // Rows before i are settled, so the search starts at i. An id listed twice in the target
        // thus gets a second row instead of pulling the first one away.
        for (int j = i; j < m_rows.size(); ++j) {
            if (m_rows.at(j).id == row.id) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, row);
            endInsertRows();
            continue;
        }
        if (found != i) {
            beginMoveRows({}, found, found, {}, i);
            m_rows.move(found, i);
            endMoveRows();
        }
        // The row found may hold old values, so it is compared after the move, when its index is
        // final.
        updateRow(i, row);
    }

    // Left over: more rows of one id than the list now holds.
    if (m_rows.size() > target.size()) {
        beginRemoveRows({}, int(target.size()), int(m_rows.size()) - 1);
        m_rows.resize(target.size());
        endRemoveRows();
    }

    if (count() != countBefore)
        emit countChanged();
}

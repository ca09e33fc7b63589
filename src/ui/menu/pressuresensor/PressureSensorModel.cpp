/*
 * Mirrors the link's pressures, voltages and calibration lines into a fixed array that QML reads
 * through roles. Each part of the link has its own update method, and they meet in assign(), which
 * compares old and new values and signals the rows that differ. Setting a view model fills the
 * array at once; after that linkChanged keeps it current.
 */
#include "PressureSensorModel.h"

#include "app/MainViewModel.h"

#include <cmath>

namespace {

// Gives assign() exactly one value per row, whatever the length of the live list. With three rows,
// {2.5, 1.5} and a missing of 0 become {2.5, 1.5, 0}; a fourth value would be dropped.
template<typename Value>
std::array<Value, PressureSensorModel::kSensorCount> padded(const QList<Value> &list, const Value &missing)
{
    std::array<Value, PressureSensorModel::kSensorCount> values;
    for (int i = 0; i < PressureSensorModel::kSensorCount; ++i)
        values[i] = i < list.size() ? list[i] : missing;
    return values;
}

// A NaN reading that stays NaN is not a change.
bool same(float a, float b)
{
    // NaN is unequal even to itself, so a == b alone would report a change on each update of a
    // sensor without a valid reading.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool same(const SensorCal &a, const SensorCal &b)
{
    // Compared by field, so a NaN in either one follows the float rule above.
    return same(a.zeroV, b.zeroV) && same(a.psiPerV, b.psiPerV);
}

} // namespace

PressureSensorModel::PressureSensorModel(QObject *parent) : QAbstractListModel(parent) {}

QStringList PressureSensorModel::titles()
{
    // The order has to match the sensor index, because data() picks the title by row.
    return {tr("ELSŐ TENGELY (A0)"), tr("KÖZÖS (A1)"), tr("HÁTSÓ TENGELY (A2)")};
}

void PressureSensorModel::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel != viewModel) {
        // Without this, a replaced view model that lives on would still write its readings into
        // the rows.
        if (m_viewModel)
            disconnect(m_viewModel, nullptr, this, nullptr);
        m_viewModel = viewModel;
        if (viewModel) {
            connect(viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
                if (parts & LinkState::Part::pressures)
                    updatePressures();
                if (parts & LinkState::Part::voltages)
                    updateVoltages();
                if (parts & LinkState::Part::calibrations)
                    updateCalibrations();
            });
        }
    }
    // A null view model gives empty lists here, which padding turns into default values, so no
    // readings of the former one stay on screen.
    updatePressures();
    updateVoltages();
    updateCalibrations();
    emit viewModelChanged();
}

int PressureSensorModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has rows, and a row asked for children answers 0.
    return parent.isValid() ? 0 : kSensorCount;
}

QVariant PressureSensorModel::data(const QModelIndex &index, int role) const
{
    // Guards the array access below, since only a top-level index of this model with a row in
    // range gets through.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Sensor &sensor = m_sensors[size_t(index.row())];
    switch (role) {
    case SensorRole:
        return index.row();
    case TitleRole:
        return titles().at(index.row());
    case PsiRole:
        return sensor.psi;
    case VoltageRole:
        return sensor.voltage;
    case CalRole:
        return QVariant::fromValue(sensor.cal);
    default:
        return {};
    }
}

QHash<int, QByteArray> PressureSensorModel::roleNames() const
{
    // QML finds the roles by these names, so a rename here has to be made in the delegates too.
    return {{SensorRole, "sensor"}, {TitleRole, "title"}, {PsiRole, "psi"}, {VoltageRole, "voltage"}, {CalRole, "cal"}};
}

void PressureSensorModel::updatePressures()
{
    assign(&Sensor::psi, PsiRole, padded(m_viewModel ? m_viewModel->link().pressures : QList<float>(), 0.0f));
}

void PressureSensorModel::updateVoltages()
{
    assign(&Sensor::voltage, VoltageRole, padded(m_viewModel ? m_viewModel->link().voltages : QList<float>(), 0.0f));
}

void PressureSensorModel::updateCalibrations()
{
    assign(&Sensor::cal, CalRole,
           padded(m_viewModel ? m_viewModel->link().calibrations : QList<SensorCal>(), SensorCal{}));
}

// One body serves the three fields: the member pointer picks the field to compare and store, and
// role tells views which value to read again.
template<typename Value>
void PressureSensorModel::assign(Value Sensor::*member, int role, const std::array<Value, kSensorCount> &values)
{
    for (int row = 0; row < kSensorCount; ++row) {
        Value &current = m_sensors[size_t(row)].*member;
        if (same(current, values[size_t(row)]))
            continue;
        // The new value must be in place before dataChanged, as a view can read it back during the
        // signal.
        current = values[size_t(row)];
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {role});
    }
}

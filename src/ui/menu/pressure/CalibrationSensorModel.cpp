/*
 * Presents the live sensor readings as a list with a fixed number of rows. linkChanged names the
 * parts that moved; the matching update method pads its list to the row count and hands it to
 * assign(), which stores what differs and emits dataChanged for that one role. Rows are not
 * inserted or removed, so a view can keep its delegates when the readings or the view model go
 * away.
 */
#include "CalibrationSensorModel.h"

#include "app/MainViewModel.h"

#include <cstring>

namespace {

// Fits a list to the row count: a short one is filled up with missing, a long one is cut. With
// three rows, {30.5} becomes {30.5, 0, 0} when missing is 0.
template<typename Value>
std::array<Value, CalibrationSensorModel::kSensorCount> padded(const QList<Value> &list, const Value &missing)
{
    std::array<Value, CalibrationSensorModel::kSensorCount> values;
    for (int i = 0; i < CalibrationSensorModel::kSensorCount; ++i)
        values[i] = i < list.size() ? list[i] : missing;
    return values;
}

// Bitwise, so a NaN reading that stays NaN is not a change.
bool same(float a, float b)
{
    // By this rule 0.0 and -0.0 differ, which costs no more than an extra dataChanged.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const SensorCal &a, const SensorCal &b)
{
    return same(a.zeroV, b.zeroV) && same(a.psiPerV, b.psiPerV);
}

} // namespace

CalibrationSensorModel::CalibrationSensorModel(QObject *parent) : QAbstractListModel(parent) {}

QStringList CalibrationSensorModel::titles()
{
    // data() indexes this list by row, so it needs an entry for each row, in sensor order.
    return {tr("ELSŐ TENGELY (A0)"), tr("KÖZÖS (A1)"), tr("HÁTSÓ TENGELY (A2)")};
}

void CalibrationSensorModel::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel != viewModel) {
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
    // Also runs for a null view model, where the rows fall back to their defaults. The rows are
    // current before viewModelChanged goes out.
    updatePressures();
    updateVoltages();
    updateCalibrations();
    emit viewModelChanged();
}

int CalibrationSensorModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kSensorCount;
}

QVariant CalibrationSensorModel::data(const QModelIndex &index, int role) const
{
    // Turns away an index that is invalid, comes from another model or has a parent, so the row is
    // in range for m_sensors below.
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

QHash<int, QByteArray> CalibrationSensorModel::roleNames() const
{
    return {{SensorRole, "sensor"}, {TitleRole, "title"}, {PsiRole, "psi"}, {VoltageRole, "voltage"}, {CalRole, "cal"}};
}

void CalibrationSensorModel::updatePressures()
{
    assign(&Sensor::psi, PsiRole, padded(m_viewModel ? m_viewModel->link().pressures : QList<float>(), 0.0f));
}

void CalibrationSensorModel::updateVoltages()
{
    assign(&Sensor::voltage, VoltageRole, padded(m_viewModel ? m_viewModel->link().voltages : QList<float>(), 0.0f));
}

void CalibrationSensorModel::updateCalibrations()
{
    assign(&Sensor::cal, CalRole,
           padded(m_viewModel ? m_viewModel->link().calibrations : QList<SensorCal>(), SensorCal{}));
}

template<typename Value>
void CalibrationSensorModel::assign(Value Sensor::*member, int role, const std::array<Value, kSensorCount> &values)
{
    for (int row = 0; row < kSensorCount; ++row) {
        Value &current = m_sensors[size_t(row)].*member;
        // Keeps bindings quiet when a whole list arrives with one new reading: {30, 0, 31}
        // followed by {30, 0, 32} signals row 2 only.
        if (same(current, values[size_t(row)]))
            continue;
        // Stored before the signal, because a view may call data() from within it.
        current = values[size_t(row)];
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {role});
    }
}

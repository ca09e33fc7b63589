#pragma once

#include "model/PressureSample.h"
#include "model/Records.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>

class MainViewModel;

/// The three sensors of the calibration section, one row each in sensor
/// order (front axle, common line, rear axle). Rows are fixed and updated in
/// place from the view model, so the cards keep the reference typed in them.
///
/// Roles: sensor (index), title, psi, voltage (0 when the live lists are
/// short) and cal (the controller's line, the default one when the list is short).
class PressureSensorModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)

public:
    static constexpr int kSensorCount = PressureSample::kSensorCount;

    enum Role {
        SensorRole = Qt::UserRole + 1,
        TitleRole,
        PsiRole,
        VoltageRole,
        CalRole,
    };
    Q_ENUM(Role)

    explicit PressureSensorModel(QObject *parent = nullptr);

    static QStringList titles();

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void viewModelChanged();

private:
    struct Sensor
    {
        float psi = 0;
        float voltage = 0;
        SensorCal cal;
    };

    void updatePressures();
    void updateVoltages();
    void updateCalibrations();
    /// Emits dataChanged for \a role on the rows whose value differs.
    template<typename Value>
    void assign(Value Sensor::*member, int role, const std::array<Value, kSensorCount> &values);

    QPointer<MainViewModel> m_viewModel;
    std::array<Sensor, kSensorCount> m_sensors{};
};

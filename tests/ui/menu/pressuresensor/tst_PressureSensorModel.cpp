/*
 * Checks that the model's three sensor rows mirror the view model's link state and signal only
 * what really changed. Each test gets a new rig, model and model tester from init(); the tester
 * watches the model throughout and reports any breach of the item model rules as a test failure.
 * Data reaches the model the way it does in use: a controller line arrives in simulated time, the
 * view model takes it in and announces the changed part, and the model updates the row concerned.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "ui/menu/pressuresensor/PressureSensorModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The three sensor rows of the calibration section, kept in place as the
// controller's lines arrive.
class TestPressureSensorModel : public QObject
{
    Q_OBJECT

    QVariant value(int row, PressureSensorModel::Role role) const { return m_model->index(row).data(role); }
    SensorCal cal(int row) const { return value(row, PressureSensorModel::CalRole).value<SensorCal>(); }

    bool logIn() { return m_rig->logIn(); }

private slots:
    void init()
    {
        failOnAnyWarning();
        m_rig = std::make_unique<AppRig>();
        m_model = std::make_unique<PressureSensorModel>();
        // Attached before the view model is set, so the tester also watches the model take in its
        // first values.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_model->setViewModel(m_rig->viewModelPointer());
    }

    void cleanup()
    {
        // Taken down in the reverse order of creation, because the tester refers to the model and
        // the model to the rig's view model.
        m_tester.reset();
        m_model.reset();
        m_rig.reset();
    }

    void rowsBeforeAnyReading_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");

        QTest::newRow("front axle") << 0 << "ELSŐ TENGELY (A0)";
        QTest::newRow("common line") << 1 << "KÖZÖS (A1)";
        QTest::newRow("rear axle") << 2 << "HÁTSÓ TENGELY (A2)";
    }

    void rowsBeforeAnyReading()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QCOMPARE(m_model->rowCount(), 3);
        QCOMPARE(value(row, PressureSensorModel::SensorRole).toInt(), row);
        QCOMPARE(value(row, PressureSensorModel::TitleRole).toString(), title);
        // Before a login the rows already exist and read as zero, with a default calibration, so a
        // view needs no special case for missing data.
        QCOMPARE(value(row, PressureSensorModel::PsiRole).toFloat(), 0.0f);
        QCOMPARE(value(row, PressureSensorModel::VoltageRole).toFloat(), 0.0f);
        QCOMPARE(cal(row), SensorCal{});
    }

    void followsTheController()
    {
        QVERIFY(logIn());
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(value(row, PressureSensorModel::PsiRole).toFloat(), m_rig->viewModel().link().pressures.at(row));
            QCOMPARE(value(row, PressureSensorModel::VoltageRole).toFloat(),
                     m_rig->viewModel().link().voltages.at(row));
            QCOMPARE(cal(row), m_rig->viewModel().link().calibrations.at(row));
        }
        // The comparisons above would also hold if both sides were still zero; this shows that
        // real readings have arrived.
        QVERIFY(value(0, PressureSensorModel::VoltageRole).toFloat() > 0);
    }

    // One sensor's new line touches only its row, and rows never come and go.
    void updatesInPlace()
    {
        QVERIFY(logIn());
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);

        // A raw controller line: after the tag come the sensor index, 1 for the common line, and
        // the two numbers of its calibration.
        m_rig->peripheral(0).notify(QByteArrayLiteral("CAL:1:0.48,36.9"));
        // Delivery takes kNotifyTime of simulated time, and the few milliseconds on top make sure
        // the line has been handled.
        m_rig->advance(AppRig::kNotifyTime + 5);

        QCOMPARE(cal(1), (SensorCal{0.48f, 36.9f}));
        QCOMPARE(cal(0), SensorCal{});
        QList<int> calRows;
        for (const QList<QVariant> &args : changed) {
            const QList<int> roles = args.at(2).value<QList<int>>();
            // The first and last index of each signal must be the same, so that no update spans
            // several rows.
            QCOMPARE(args.at(0).toModelIndex(), args.at(1).toModelIndex());
            // Pressure or voltage updates can fall into the same stretch of time, so only signals
            // that name the calibration role are collected.
            if (roles.contains(PressureSensorModel::CalRole))
                calRows.append(args.at(0).toModelIndex().row());
        }
        // The list must hold row 1 exactly once: a repeated signal for it fails here just as one
        // for another row does.
        QCOMPARE(calRows, QList<int>{1});
        QCOMPARE(reset.count(), 0);
        QCOMPARE(removed.count(), 0);
    }

    void unchangedValuesAreNoChange()
    {
        QVERIFY(logIn());
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        // The view model notifies on every assignment, also with the same values.
        emit m_rig->viewModel().linkChanged(LinkState::Part::calibrations | LinkState::Part::pressures);
        // The login has already brought the rows up to date, so the model has to compare the
        // values and stay silent when they are announced again.
        QCOMPARE(changed.count(), 0);
    }

private:
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<PressureSensorModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// The model is examined without any window, so a QCoreApplication is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestPressureSensorModel)
#include "tst_PressureSensorModel.moc"

#pragma once

#include <QObject>
#include <QString>

class TestRig;

/// What the pressure section's Qt Quick tests need beside TestRig (QML: PressureTestTools).
class PressureTestTools : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static void registerQmlType();

    /// The controller's converter fault switch: it streams "P:ERR" while failed.
    Q_INVOKABLE void setConverterFailed(TestRig *rig, int index, bool failed);
    /// Where a screenshot named \a fileName goes (the folder is created).
    Q_INVOKABLE QString screenshotPath(const QString &fileName) const;
};

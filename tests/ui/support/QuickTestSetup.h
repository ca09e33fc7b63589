#pragma once

#include "TestRig.h"

#include <QObject>
#include <QQmlEngine>

/// Setup for QUICK_TEST_MAIN_WITH_SETUP: registers TestRig and lets the
/// engine find the static QML modules under qrc:/. Each tst_*.qml calls
/// failOnWarning(/.*/) in its init(), so any QML warning fails the test.
class QuickTestSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { TestRig::registerQmlType(); }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
};

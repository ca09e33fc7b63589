#pragma once

#include <QObject>

/// The seam through which the outside asks the app to end (on Unix: a
/// termination, interrupt or hang-up signal). quitRequested() is delivered
/// on the thread the object lives in, from its event loop, never from
/// inside a signal handler; once per request.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void quitRequested();
};

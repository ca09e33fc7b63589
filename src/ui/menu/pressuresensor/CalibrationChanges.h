#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class MainViewModel;

/// Which controllers hold calibration changes that no "CAL_SAVED" has
/// confirmed yet. It lives as long as the view model, not the section, so
/// an unsaved change stays flagged after the driver leaves the section and
/// comes back: the controller still loses it when it powers off.
class CalibrationChanges : public QObject
{
    Q_OBJECT

public:
    /// The one tracker of \a viewModel, made on first use and owned by it.
    static CalibrationChanges *of(MainViewModel *viewModel);

    /// The connected controller holds changes not yet confirmed saved.
    bool isUnsaved() const;
    /// A zero, span or reset was sent to the connected controller.
    void markUnsaved();

signals:
    /// isUnsaved() may have changed (a change, a save, another controller).
    void unsavedChanged();
    /// calSavedCounter moved to a value not seen before: a save was confirmed.
    void saveConfirmed(int counter);

private:
    explicit CalibrationChanges(MainViewModel *viewModel);

    QString connectedDeviceId() const;
    void onSavedCounterChanged();

    QPointer<MainViewModel> m_viewModel;
    QSet<QString> m_unsaved;
    int m_seenCounter = 0;
};

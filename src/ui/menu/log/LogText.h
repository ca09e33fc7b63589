#pragma once

#include "app/LeakDownTest.h"
#include "model/LeakEstimator.h"
#include "ui/theme/AppTheme.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

/// The words and tones of the log section.
class LogText
{
    Q_DECLARE_TR_FUNCTIONS(LogText)

public:
    static QStringList periodTitles();
    static QStringList testLengthTitles();
    static QString emptyChart(bool connected);
    static QString loadingChart();
    /// Under a chart that has little data for its period: \a loggedSeconds of it were logged.
    static QString sparseChart(qint64 loggedSeconds);
    static QString confirm(int minutes);
    /// The line under the test's title for its phase.
    static QString testStatus(LeakDownTest::Phase phase, LeakDownTest::AbortReason reason, int minutes,
                              int secondsLeft);
    static AppTheme::Tone testTone(LeakDownTest::Phase phase);
    static QString abortReason(LeakDownTest::AbortReason reason);
    static AppTheme::Tone verdictTone(LeakVerdict verdict);
    static QString csvNameFilter();
    static QString exported(const QString &path);
    static QString exportFailed();
    static QString exportButton(bool exporting);
    static QString exporting();
    static QString exportCancelled();
    static QString exportUnavailable();
    /// While the log cannot be written; empty when it can.
    static QString writeNotice(bool writeFailing);
};

#pragma once

#include "app/MainViewModel.h"
#include "model/PressureChartReader.h"
#include "model/PressureChartSeries.h"
#include "model/PressureCsvWriter.h"
#include "model/PressureDecimator.h"
#include "model/PressureSample.h"
#include "platform/SaveFileChooser.h"
#include "ui/theme/AppTheme.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class LeakDownTest;

class PressureHistory;

/// The log section's view of the view model: the chart of the active
/// controller's pressures over the chosen period (kept live while samples
/// come) and the leak-down test's words.
class LogSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(MainViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    /// Index into periodTitles: 10 minutes, an hour, a day, a week.
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY chartChanged)
    Q_PROPERTY(QStringList periodTitles READ periodTitles CONSTANT)
    Q_PROPERTY(QStringList testLengthTitles READ testLengthTitles CONSTANT)

    // The chart; all notify through chartChanged.
    /// The time axis, milliseconds since 1970 (a Date for the axis).
    Q_PROPERTY(double fromMs READ fromMs NOTIFY chartChanged)
    Q_PROPERTY(double toMs READ toMs NOTIFY chartChanged)
    Q_PROPERTY(double minPsi READ minPsi NOTIFY chartChanged)
    Q_PROPERTY(double maxPsi READ maxPsi NOTIFY chartChanged)
    Q_PROPERTY(QString timeFormat READ timeFormat NOTIFY chartChanged)
    Q_PROPERTY(bool hasSamples READ hasSamples NOTIFY chartChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY chartChanged)
    /// Said under a day's or a week's chart that holds little data; empty otherwise.
    Q_PROPERTY(QString sparseText READ sparseText NOTIFY chartChanged)
    /// The time axis at round times: the period widened to whole tick
    /// steps, and its ticks (one at each end).
    Q_PROPERTY(double axisFromMs READ axisFromMs NOTIFY chartChanged)
    Q_PROPERTY(double axisToMs READ axisToMs NOTIFY chartChanged)
    Q_PROPERTY(int timeTickCount READ timeTickCount NOTIFY chartChanged)
    /// The pressure ticks' step, psi; ticks lie on its multiples.
    Q_PROPERTY(double psiTickInterval READ psiTickInterval NOTIFY chartChanged)
    /// Logged in: the chart follows the controller.
    Q_PROPERTY(bool live READ live NOTIFY chartChanged)
    /// The period's log is being read (on a worker thread); the chart is empty meanwhile.
    Q_PROPERTY(bool loading READ loading NOTIFY chartChanged)

    // The leak-down test; notify through testChanged.
    Q_PROPERTY(QString testStatusText READ testStatusText NOTIFY testChanged)
    Q_PROPERTY(AppTheme::Tone testTone READ testTone NOTIFY testChanged)
    /// The length buttons and the start work.
    Q_PROPERTY(bool canStartTest READ canStartTest NOTIFY testChanged)
    Q_PROPERTY(bool confirming READ confirming NOTIFY testChanged)
    Q_PROPERTY(bool testUnderWay READ testUnderWay NOTIFY testChanged)
    Q_PROPERTY(bool testOver READ testOver NOTIFY testChanged)
    /// The export goes through it; none: no export.
    Q_PROPERTY(SaveFileChooser *saveFileChooser READ saveFileChooser WRITE setSaveFileChooser NOTIFY exportChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY exportChanged)
    /// A CSV file is being written (on a worker thread); cancelExport() stops it.
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportChanged)
    /// The export button's word: export, or cancel while exporting.
    Q_PROPERTY(QString exportButtonText READ exportButtonText NOTIFY exportChanged)
    /// What became of the last export; empty before one.
    Q_PROPERTY(QString exportStatus READ exportStatus NOTIFY exportChanged)
    /// Says that the log cannot be written now; empty while it can.
    Q_PROPERTY(QString writeNotice READ writeNotice NOTIFY writeNoticeChanged)
    Q_PROPERTY(AppTheme::Tone writeNoticeTone READ writeNoticeTone CONSTANT)
    /// A finished test's rows: label, rate, verdict and tone.
    Q_PROPERTY(QVariantList testRows READ testRows NOTIFY testChanged)

public:
    /// Points drawn across the chart; about its width on a large window.
    static constexpr int kChartBuckets = 600;
    static constexpr std::array<qint64, 4> kPeriodSeconds{600, 3600, 86400, 7 * 86400};
    /// The time axis's tick step per period, seconds (local round times).
    static constexpr std::array<qint64, 4> kTimeTickSeconds{120, 900, 4 * 3600, 2 * 86400};
    /// Neighbouring points further apart than this (and than two points'
    /// width) have nothing logged between them: the lines break there.
    static constexpr qint64 kMinGapSeconds = 10;
    /// A day or a week with less than this share logged says so.
    static constexpr double kSparseShare = 0.25;

    explicit LogSection(QObject *parent = nullptr);

    MainViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(MainViewModel *viewModel);
    int period() const { return m_period; }
    void setPeriod(int period);
    QStringList periodTitles() const;
    QStringList testLengthTitles() const;

    double fromMs() const { return double(m_from) * 1000; }
    double toMs() const { return double(m_to) * 1000; }
    double minPsi() const { return m_minPsi; }
    double maxPsi() const { return m_maxPsi; }
    QString timeFormat() const;
    bool hasSamples() const { return !m_buckets.empty(); }
    QString emptyText() const;
    QString sparseText() const;
    double axisFromMs() const { return double(m_axisFrom) * 1000; }
    double axisToMs() const { return double(m_axisTo) * 1000; }
    int timeTickCount() const;
    double psiTickInterval() const { return m_psiStep; }
    bool live() const;
    bool loading() const { return m_loading; }
    const std::vector<PressureDecimator::Bucket> &buckets() const { return m_buckets; }

    SaveFileChooser *saveFileChooser() const { return m_saveFileChooser; }
    void setSaveFileChooser(SaveFileChooser *chooser);
    bool canExport() const { return m_saveFileChooser && hasSamples() && !m_exporting; }
    bool exporting() const { return m_exporting; }
    QString exportButtonText() const;
    QString exportStatus() const { return m_exportStatus; }
    QString writeNotice() const;
    AppTheme::Tone writeNoticeTone() const { return AppTheme::Tone::Error; }
    /// The CSV file's name offered for the period shown.
    QString exportFileName() const;
    /// Asks where to save the period shown as CSV, then writes it there.
    Q_INVOKABLE void exportCsv();
    /// Starts writing the period shown as CSV to \a fileUrl (a local file);
    /// exportStatus says how it went.
    void writeCsv(const QUrl &fileUrl);
    /// Stops the write under way; the file is left as it was.
    Q_INVOKABLE void cancelExport();

    QString testStatusText() const;
    AppTheme::Tone testTone() const;
    bool canStartTest() const;
    bool confirming() const;
    bool testUnderWay() const;
    bool testOver() const;
    QVariantList testRows() const;

    /// Puts the chart's points into the series: the three pressures' first
    /// stretch (see fillLines()), and square waves at the top of the chart
    /// while a relay or the hold was on (the upper lines of the shading
    /// areas), at the bottom where nothing was logged. Any may be null.
    Q_INVOKABLE void fill(QObject *front, QObject *tank, QObject *rear, QObject *relayShade, QObject *holdShade) const;
    /// The pressures are drawn in stretches, broken where nothing was logged.
    Q_INVOKABLE int lineSegmentCount() const { return int(m_segmentStarts.size()); }
    /// Puts stretch \a segment of the three pressures into the series; any may be null.
    Q_INVOKABLE void fillLines(int segment, QObject *front, QObject *tank, QObject *rear) const;
    /// A length button: asks to confirm a test of that length.
    Q_INVOKABLE void requestTest(int lengthIndex);
    Q_INVOKABLE void confirmTest();
    Q_INVOKABLE void cancelTest();
    Q_INVOKABLE void dismissTest();

signals:
    void viewModelChanged();
    void chartChanged();
    void testChanged();
    void exportChanged();
    void writeNoticeChanged();

private:
    PressureHistory *history() const;
    LeakDownTest *test() const;
    void reload();
    void delivered(const PressureChartSeries &series);
    void onSample(const PressureSample &sample);
    void rebuild();
    bool isGap(size_t bucket) const;

    QPointer<MainViewModel> m_viewModel;
    int m_period = 0;
    qint64 m_from = 0;
    qint64 m_to = 0;
    PressureChartSeries m_series;
    // The read under way, and the samples that came meanwhile.
    PressureChartReader m_reader;
    bool m_loading = false;
    std::vector<PressureSample> m_arrived;
    std::vector<PressureDecimator::Bucket> m_buckets;
    double m_minPsi = 0;
    double m_maxPsi = 150;
    double m_psiStep = 50;
    qint64 m_axisFrom = 0;
    qint64 m_axisTo = 0;
    // Index of the first bucket of each stretch of the lines.
    std::vector<size_t> m_segmentStarts;
    // The newest second the chart was built with.
    qint64 m_builtAt = 0;
    QList<QMetaObject::Connection> m_connections;
    QPointer<SaveFileChooser> m_saveFileChooser;
    QString m_exportStatus;
    bool m_exportAsked = false;
    PressureCsvWriter m_csvWriter;
    bool m_exporting = false;
    QString m_exportPath;
};

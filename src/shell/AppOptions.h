#pragma once

#include "sim/SimulatorSettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

/// The app's command line. Read once the application object exists, which
/// has taken Qt's own options (-platform, -style, --qwindowgeometry, ...) out
/// of the arguments; the texts are in the language installed by then.
class AppOptions
{
public:
    enum class Outcome {
        run,     ///< start the app with the options read
        printed, ///< the help or the version was asked for: printed to \a out, end with 0
        failed,  ///< a wrong option: the message in \a out, end with 1
    };

    AppOptions();

    /// Whether \a arguments (the whole command line, Qt's options still in
    /// it) ask for the help or the version only, which need no window system.
    static bool asksForTextOnly(const QStringList &arguments);

    /// Reads \a arguments (the program name first).
    Outcome parse(const QStringList &arguments, QString &out);
    /// The help or the version, for a command line asksForTextOnly() accepts.
    QString textOnly(const QStringList &arguments);

    bool simulator() const { return m_parser.isSet(m_simulator); }
    const SimulatorSettings &simulatorSettings() const { return m_simulatorSettings; }
    /// The Bluetooth adapter named with --adapter ("hci1"); empty when none is.
    QString adapter() const { return m_parser.value(m_adapter); }

private:
    QString helpText() const;

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_simulator;
    QCommandLineOption m_simulatorLeak;
    QCommandLineOption m_adapter;
    SimulatorSettings m_simulatorSettings;
};

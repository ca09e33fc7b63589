/*
 * Turns the command line into settings, a text to print or an error message. asksForTextOnly()
 * scans the raw words without a parser, so it can run early; parse() lets Qt's parser read them,
 * then checks the values in a fixed order and stops at the first problem. The accessors for the
 * simulator and the adapter read the parser's state, so they have meaning only after parse().
 */
#include "AppOptions.h"

#include "AirRideVersion.h"
#include "platform/BlueZCentral.h"

#include <QCoreApplication>

namespace {

constexpr char kProgram[] = "zarvek-airride";

// QT_TRANSLATE_NOOP only marks a text for extraction; the lookup happens here, and its "Shell"
// context must match the marked one. The constructor stores the results, so a translator installed
// later does not change the option descriptions.
QString shellText(const char *source)
{
    return QCoreApplication::translate("Shell", source);
}

} // namespace

AppOptions::AppOptions()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, shellText(QT_TRANSLATE_NOOP("Shell", "Ez a súgó.")))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
                shellText(QT_TRANSLATE_NOOP("Shell", "Kiírja a program verzióját.")))
    , m_simulator(QStringLiteral("simulator"),
                  shellText(QT_TRANSLATE_NOOP("Shell", "A beépített szimulált vezérlőkkel indul.")))
    , m_simulatorLeak(QStringLiteral("simulator-leak"),
                      shellText(QT_TRANSLATE_NOOP("Shell", "A szimulált vezérlők lassú szivárgása psi/órában: első "
                                                           "tengely, tartály, hátsó tengely.")),
                      shellText(QT_TRANSLATE_NOOP("Shell", "ELSŐ,TARTÁLY,HÁTSÓ")))
    , m_adapter(QStringLiteral("adapter"),
                shellText(QT_TRANSLATE_NOOP("Shell", "Csak ezt a Bluetooth-adaptert használja, és megvárja, amíg "
                                                     "bekapcsolják (alapból az első bekapcsoltat).")),
                QStringLiteral("hciN"))
{
    m_parser.setApplicationDescription(shellText(QT_TRANSLATE_NOOP("Shell", "Zarvek Air Ride légrugó-vezérlő")));
    m_parser.addOptions({m_help, m_version, m_simulator, m_simulatorLeak, m_adapter});
}

// Starts at index 1 to skip the program name. Words it does not know are passed over: "-platform
// offscreen --help" gives true, while "-- --help" gives false.
bool AppOptions::asksForTextOnly(const QStringList &arguments)
{
    static const QStringList kTextOnly{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-v"),
                                       QStringLiteral("--version")};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // After "--" every word is an argument, not an option.
        if (arguments.at(i) == QLatin1String("--"))
            return false;
        if (kTextOnly.contains(arguments.at(i)))
            return true;
    }
    return false;
}

QString AppOptions::helpText() const
{
    // The usage line names the program as it is installed, not by the path it
    // was started from (the man page is made from this text).
    QString text = m_parser.helpText();
    const qsizetype lineEnd = text.indexOf(u'\n');
    // Qt builds the usage line from this same first argument, so it is the string to look for:
    // "Usage: ./airride [options]" becomes "Usage: zarvek-airride [options]".
    const QString started = QCoreApplication::arguments().value(0);
    if (!started.isEmpty() && lineEnd > 0)
        text.replace(text.indexOf(started), lineEnd >= text.indexOf(started) ? started.size() : 0,
                     QLatin1String(kProgram));
    return text;
}

// With "--version --help" the version wins, being first. Returns an empty string when no word
// matches.
QString AppOptions::textOnly(const QStringList &arguments)
{
    // Qt's own options may stand beside: only the first word that asks counts.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return helpText();
        if (argument == QLatin1String("-v") || argument == QLatin1String("--version"))
            return QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), QLatin1String(kAirRideVersion));
    }
    return {};
}

// On Outcome::run \a out is left as it was; the caller should read it only for the other outcomes.
AppOptions::Outcome AppOptions::parse(const QStringList &arguments, QString &out)
{
    if (!m_parser.parse(arguments)) {
        out = m_parser.errorText() + u'\n';
        return Outcome::failed;
    }
    // Comes before the value checks, so a help request is answered even beside a malformed
    // --adapter or --simulator-leak.
    if (m_parser.isSet(m_help) || m_parser.isSet(m_version)) {
        out = textOnly(arguments);
        return Outcome::printed;
    }
    if (m_parser.isSet(m_simulatorLeak)) {
        const std::optional<std::array<float, 3>> rates = SimulatorSettings::parseLeakPsiPerHour(
            m_parser.value(m_simulatorLeak));
        // No value means the text was not accepted. The settings are written only after this
        // check, so a rejected text leaves the default rates in place.
        if (!rates) {
            out = shellText(QT_TRANSLATE_NOOP("Shell", "--simulator-leak: három nemnegatív szám kell, például 6,0,0"))
                  + u'\n';
            return Outcome::failed;
        }
        m_simulatorSettings.leakPsiPerHour = *rates;
    }
    // The name is checked before the conflict with --simulator, so a malformed name is what gets
    // reported when both apply.
    if (m_parser.isSet(m_adapter) && !BlueZCentral::isAdapterName(m_parser.value(m_adapter))) {
        out = shellText(QT_TRANSLATE_NOOP("Shell", "--adapter: adapternév kell, ahogy a BlueZ adja, például hci1"))
              + u'\n';
        return Outcome::failed;
    }
    if (m_parser.isSet(m_adapter) && m_parser.isSet(m_simulator)) {
        out = shellText(QT_TRANSLATE_NOOP("Shell", "Az --adapter és a --simulator kizárja egymást.")) + u'\n';
        return Outcome::failed;
    }
    return Outcome::run;
}

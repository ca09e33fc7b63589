/*
 * Formats calibration readings, judges typed reference pressures and picks the texts and tones for
 * module and save status. A typed reference goes through readReference() and then
 * isReferenceUsable(), the same test the section applies before sending a span, so the button and
 * the command follow one rule.
 */
#include "CalibrationText.h"

#include "TypedPressure.h"

#include "app/theme/AppTheme.h"
#include "link/CommandFormat.h"
#include "link/LineParser.h"

#include <charconv>
#include <limits>

namespace {

// to_chars is printf in the C locale, whose numbers read as en_US ones.
QString fixed(float value, int decimals)
{
    // Room for the largest float: 39 digits before the point, a sign, the point and the three
    // decimals used at most here.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, decimals);
    // to_chars writes no terminator, so the length has to come from the end pointer.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QString CalibrationText::pressureText(float psi, bool enabled)
{
    if (!enabled)
        return kNoPressure;
    // Also catches NaN and -0.0, which would print as "-0.0".
    return CommandFormat::psi(psi > 0 ? psi : 0.0f);
}

QString CalibrationText::voltageText(float volts, bool enabled)
{
    return enabled ? fixed(volts, 3) + QStringLiteral(" V") : kNoVoltage;
}

QString CalibrationText::zeroPointText(float zeroV)
{
    return fixed(zeroV, 3) + QStringLiteral(" V");
}

QString CalibrationText::slopeText(float psiPerV)
{
    return fixed(psiPerV, 2) + QStringLiteral(" psi/V");
}

std::optional<float> CalibrationText::readReference(const QString &text)
{
    return TypedPressure::parse(text);
}

bool CalibrationText::isReferenceUsable(float psi)
{
    // Judged as the controller receives it, with one decimal: 0.04 would
    // arrive as 0.0, a span the controller cannot take.
    const std::optional<float> sent = LineParser::parseFloat(CommandFormat::psi(psi));
    // The lower bound looks at the rounded value, the upper one at the value as given: 0.06 is
    // sent as 0.1 and passes. NaN fails the last comparison, whatever text it became.
    return sent && *sent > 0 && psi <= kMaxReferencePsi;
}

bool CalibrationText::isSpanAllowed(bool enabled, const QString &text)
{
    if (!enabled)
        return false;
    const std::optional<float> psi = readReference(text);
    return psi && isReferenceUsable(*psi);
}

double CalibrationText::referencePsi(const QString &text)
{
    // Unreadable text becomes NaN, which isReferenceUsable() refuses.
    return readReference(text).value_or(std::numeric_limits<float>::quiet_NaN());
}

AppTheme::Tone CalibrationText::moduleTone(bool authenticated, bool adsOk)
{
    if (!authenticated)
        return AppTheme::Tone::Idle;
    return adsOk ? AppTheme::Tone::Good : AppTheme::Tone::Error;
}

QString CalibrationText::statusIcon(bool authenticated, bool adsOk)
{
    // Without authentication the module's state is not judged, so the fault icon stays away.
    return authenticated && !adsOk ? kFaultIcon : kOkIcon;
}

QString CalibrationText::statusText(bool authenticated, bool adsOk)
{
    if (!authenticated)
        return kModuleOffline;
    return adsOk ? kModuleOk : kModuleMissing;
}

QString CalibrationText::saveStatusText(bool savedMsg, bool dirty)
{
    // The confirmation comes first, even if something has become dirty since.
    if (savedMsg)
        return kSaved;
    return dirty ? kUnsaved : kInSync;
}

AppTheme::Tone CalibrationText::saveTone(bool savedMsg, bool dirty)
{
    if (savedMsg)
        return AppTheme::Tone::Good;
    return dirty ? AppTheme::Tone::Pending : AppTheme::Tone::Idle;
}

AppTheme::Tone CalibrationText::unsavedTone(bool dirty)
{
    return dirty ? AppTheme::Tone::Pending : AppTheme::Tone::Idle;
}

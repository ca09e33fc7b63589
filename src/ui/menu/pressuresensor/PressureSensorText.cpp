#include "PressureSensorText.h"

#include "ui/menu/TypedPressure.h"

#include "link/CommandFormat.h"
#include "link/LineParser.h"
#include "model/DisplayNumber.h"
#include "ui/theme/AppTheme.h"

#include <limits>

QString CalibrationText::pressureText(float psi, bool enabled)
{
    return DisplayNumber::reading(psi, enabled);
}

QString CalibrationText::zeroQuestion(float psi)
{
    return tr(kZeroQuestion).arg(DisplayNumber::reading(psi));
}

QString CalibrationText::voltageText(float volts, bool enabled)
{
    return DisplayNumber::volts(volts, enabled);
}

QString CalibrationText::zeroPointText(float zeroV)
{
    return DisplayNumber::volts(zeroV);
}

QString CalibrationText::slopeText(float psiPerV)
{
    return DisplayNumber::psiPerVolt(psiPerV);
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
    return authenticated && !adsOk ? kFaultIcon : kOkIcon;
}

QString CalibrationText::statusText(bool authenticated, bool adsOk)
{
    if (!authenticated)
        return tr(kModuleOffline);
    return tr(adsOk ? kModuleOk : kModuleMissing);
}

QString CalibrationText::saveStatusText(bool savedMsg, bool dirty)
{
    if (savedMsg)
        return tr(kSaved);
    return tr(dirty ? kUnsaved : kInSync);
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

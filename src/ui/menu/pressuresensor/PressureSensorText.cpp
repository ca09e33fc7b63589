/*
 * Turns readings, typed input and state flags into the texts, icons and tones of the calibration
 * section. The methods here are static and keep no state of their own. Numbers are formatted by
 * DisplayNumber, while typed text runs through readReference() into isReferenceUsable(), and
 * isSpanAllowed() joins both into one answer.
 */
#include "PressureSensorText.h"

#include "ui/menu/TypedPressure.h"

#include "link/CommandFormat.h"
#include "link/LineParser.h"
#include "model/DisplayNumber.h"
#include "ui/theme/AppTheme.h"

#include <limits>

QString PressureSensorText::pressureText(float psi, bool enabled)
{
    return DisplayNumber::reading(psi, enabled);
}

QString PressureSensorText::zeroQuestion(float psi)
{
    return tr(kZeroQuestion).arg(DisplayNumber::reading(psi));
}

QString PressureSensorText::voltageText(float volts, bool enabled)
{
    return DisplayNumber::volts(volts, enabled);
}

QString PressureSensorText::zeroPointText(float zeroV)
{
    return DisplayNumber::volts(zeroV);
}

QString PressureSensorText::slopeText(float psiPerV)
{
    return DisplayNumber::psiPerVolt(psiPerV);
}

std::optional<float> PressureSensorText::readReference(const QString &text)
{
    return TypedPressure::parse(text);
}

bool PressureSensorText::isReferenceUsable(float psi)
{
    // Judged as the controller receives it, with one decimal: 0.04 would
    // arrive as 0.0, a span the controller cannot take.
    const std::optional<float> sent = LineParser::parseFloat(CommandFormat::psi(psi));
    // The upper limit is checked on psi itself, so 200.04 is refused although one decimal would
    // make it 200.0. NaN is refused too, since its comparison with the limit is false.
    return sent && *sent > 0 && psi <= kMaxReferencePsi;
}

bool PressureSensorText::isSpanAllowed(bool enabled, const QString &text)
{
    if (!enabled)
        return false;
    const std::optional<float> psi = readReference(text);
    return psi && isReferenceUsable(*psi);
}

double PressureSensorText::referencePsi(const QString &text)
{
    // A plain double cannot be empty, so NaN marks text without a number.
    return readReference(text).value_or(std::numeric_limits<float>::quiet_NaN());
}

AppTheme::Tone PressureSensorText::moduleTone(bool authenticated, bool adsOk)
{
    if (!authenticated)
        return AppTheme::Tone::Idle;
    return adsOk ? AppTheme::Tone::Good : AppTheme::Tone::Error;
}

QString PressureSensorText::statusIcon(bool authenticated, bool adsOk)
{
    // The fault icon needs a login: while logged out adsOk is not consulted and the normal icon
    // stays.
    return authenticated && !adsOk ? kFaultIcon : kOkIcon;
}

QString PressureSensorText::statusText(bool authenticated, bool adsOk)
{
    if (!authenticated)
        return tr(kModuleOffline);
    return tr(adsOk ? kModuleOk : kModuleMissing);
}

QString PressureSensorText::saveStatusText(bool savedMsg, bool dirty)
{
    // The confirmation wins over dirty for as long as it is shown; saveTone() tests in the same
    // order, so text and colour agree.
    if (savedMsg)
        return tr(kSaved);
    return tr(dirty ? kUnsaved : kInSync);
}

AppTheme::Tone PressureSensorText::saveTone(bool savedMsg, bool dirty)
{
    if (savedMsg)
        return AppTheme::Tone::Good;
    return dirty ? AppTheme::Tone::Pending : AppTheme::Tone::Idle;
}

AppTheme::Tone PressureSensorText::unsavedTone(bool dirty)
{
    return dirty ? AppTheme::Tone::Pending : AppTheme::Tone::Idle;
}

#include "CalibrationText.h"

#include "TypedPressure.h"

#include "app/theme/AppTheme.h"
#include "link/CommandFormat.h"
#include "link/LineParser.h"
#include "model/DisplayNumber.h"

#include <limits>

namespace {

constexpr float kBorderOpacity = 0.6f;
constexpr float kFillOpacity = 0.2f;
constexpr float kDirtyBorderOpacity = 0.6f;
constexpr float kStatusBorderOpacity = 0.5f;

} // namespace

QString CalibrationText::pressureText(float psi, bool enabled)
{
    return DisplayNumber::reading(psi, enabled);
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

QColor CalibrationText::pressureColor(bool enabled)
{
    return QColor(enabled ? AppTheme::kNeonBlue : AppTheme::kTextDisabled);
}

QColor CalibrationText::actionColor(const QColor &color, bool enabled)
{
    return enabled ? color : QColor(AppTheme::kTextDisabled);
}

QColor CalibrationText::actionBorderColor(const QColor &color, bool enabled)
{
    return enabled ? faded(color, kBorderOpacity) : QColor(AppTheme::kCardBorder);
}

QColor CalibrationText::spanFillColor(bool allowed)
{
    return allowed ? faded(QColor(AppTheme::kNeonGreen), kFillOpacity) : QColor(AppTheme::kDarkSurface);
}

QColor CalibrationText::statusColor(bool authenticated, bool adsOk)
{
    if (!authenticated)
        return QColor(AppTheme::kTextSecondary);
    return QColor(adsOk ? AppTheme::kNeonGreen : AppTheme::kNeonRed);
}

QColor CalibrationText::statusBorderColor(bool authenticated, bool adsOk)
{
    return faded(statusColor(authenticated, adsOk), kStatusBorderOpacity);
}

QString CalibrationText::statusIcon(bool authenticated, bool adsOk)
{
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
    if (savedMsg)
        return kSaved;
    return dirty ? kUnsaved : kInSync;
}

QColor CalibrationText::saveStatusColor(bool savedMsg, bool dirty)
{
    if (savedMsg)
        return QColor(AppTheme::kNeonGreen);
    return QColor(dirty ? AppTheme::kAuthOrange : AppTheme::kTextSecondary);
}

QColor CalibrationText::saveBoxBorderColor(bool dirty)
{
    return dirty ? faded(QColor(AppTheme::kAuthOrange), kDirtyBorderOpacity) : QColor(AppTheme::kCardBorder);
}

QColor CalibrationText::saveButtonColor(bool authenticated)
{
    return QColor(authenticated ? AppTheme::kNeonBlue : AppTheme::kTextDisabled);
}

QColor CalibrationText::saveButtonFillColor(bool authenticated)
{
    return authenticated ? faded(QColor(AppTheme::kNeonBlue), kFillOpacity) : QColor(AppTheme::kDarkSurface);
}

QColor CalibrationText::saveButtonBorderColor()
{
    return faded(QColor(AppTheme::kNeonBlue), kBorderOpacity);
}

QColor CalibrationText::faded(const QColor &color, float opacity)
{
    return AppTheme::withOpacity(color, opacity);
}

#include "MainScreenRules.h"

#include <algorithm>

#include "app/theme/AppTheme.h"

float MainScreenRules::pressureAt(const QList<float> &values, int index)
{
    return index >= 0 && index < values.size() ? values.at(index) : 0.0f;
}

bool MainScreenRules::relayAt(const QVariant &relays, int index)
{
    const QVariantList list = relays.toList();
    return index >= 0 && index < list.size() && list.at(index).toBool();
}

QString MainScreenRules::holdLine(const QString &presetName)
{
    return kHoldLinePrefix + presetName;
}

QString MainScreenRules::displayCarName(const QString &carName)
{
    return carName.toUpper();
}

qreal MainScreenRules::fitScale(qreal naturalWidth, qreal availableWidth, qreal pixelSize)
{
    if (naturalWidth <= availableWidth || naturalWidth <= 0 || pixelSize <= kSmallestPixelSize)
        return 1;
    const qreal smallest = kSmallestPixelSize / pixelSize;
    return std::max(smallest, std::max<qreal>(availableWidth, 0) / naturalWidth);
}

QColor MainScreenRules::relayColor(bool active, bool enabled)
{
    if (!enabled)
        return QColor(AppTheme::kTextDisabled);
    return QColor(active ? AppTheme::kNeonGreen : AppTheme::kTextSecondary);
}

QColor MainScreenRules::withOpacity(const QColor &color, qreal opacity)
{
    return AppTheme::withOpacity(color, opacity);
}

QColor MainScreenRules::arrowColor(const QColor &color, qreal opacity, bool enabled)
{
    return enabled ? withOpacity(color, opacity) : QColor(AppTheme::kTextDisabled);
}

QColor MainScreenRules::comboLabelColor(const QColor &color, bool enabled, bool pressed)
{
    if (!enabled)
        return QColor(AppTheme::kTextDisabled);
    return pressed ? QColor(Qt::white) : color;
}

qreal MainScreenRules::panelOpacity(bool authenticated)
{
    return authenticated ? 1.0 : kDimmedPanelOpacity;
}

QUrl MainScreenRules::photoUrl(const QString &absolutePath)
{
    return absolutePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(absolutePath);
}

QList<qreal> MainScreenRules::darkening(bool photoShown)
{
    if (photoShown)
        return {0.55, 0.3, 0.65};
    return {0.9, 0.7, 0.95};
}

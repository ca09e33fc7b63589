/*
 * Stateless helpers for list lookups with a fallback, display texts and text scaling.
 */
#include "MainScreenRules.h"

#include <algorithm>


float MainScreenRules::pressureAt(const QList<float> &values, int index)
{
    return index >= 0 && index < values.size() ? values.at(index) : 0.0f;
}

bool MainScreenRules::relayAt(const QVariant &relays, int index)
{
    // A value that cannot become a list gives an empty one, so every index then reads false.
    const QVariantList list = relays.toList();
    return index >= 0 && index < list.size() && list.at(index).toBool();
}

QString MainScreenRules::holdLine(const QString &presetName)
{
    return tr("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  %1").arg(presetName);
}

QString MainScreenRules::displayCarName(const QString &carName)
{
    return carName.toUpper();
}

qreal MainScreenRules::fitScale(qreal naturalWidth, qreal availableWidth, qreal pixelSize)
{
    if (naturalWidth <= availableWidth || naturalWidth <= 0 || pixelSize <= kSmallestPixelSize)
        return 1;
    // The check above leaves pixelSize over 8, so this ratio stays below 1.
    const qreal smallest = kSmallestPixelSize / pixelSize;
    // A text 200 wide at size 16 with 80 available would need 0.4, but the floor is 8 / 16 = 0.5.
    return std::max(smallest, std::max<qreal>(availableWidth, 0) / naturalWidth);
}

/*
 * Builds translated sentences for a screen reader from the values the main screen shows. Number
 * and name formatting is left to PressureCardText and StatusBadgeText, so speech follows the same
 * rules as the display, and captions are flattened by oneLine() first.
 */
#include "SpokenText.h"

#include "PressureCardText.h"
#include "StatusBadgeText.h"

#include <cmath>

QString SpokenText::pressure(const QString &caption, float psi, bool enabled, bool adsOk, bool hasTarget, float target)
{
    QString value;
    if (!enabled)
        value = tr("nincs adat");
    else if (!adsOk)
        value = tr("nyomásmérő hiba");
    else
        value = tr("%1 psi").arg(PressureCardText::valueText(psi, enabled, adsOk));
    // The two-argument arg() fills both places in one pass, so a "%2" inside a caption is not
    // replaced.
    QString text = tr("%1: %2").arg(oneLine(caption), value);
    // The card's target line, as drawn: whole psi, none where there is no whole number.
    const QString targetLine = PressureCardText::targetText(hasTarget, target).trimmed();
    // Truncated, not rounded: 65.7 is spoken as 65. The empty-line check comes first, so a target
    // without a whole number is not read out.
    if (enabled && !targetLine.isEmpty())
        text += tr(", cél: %1 psi").arg(std::trunc(target), 0, 'f', 0);
    return text;
}

QString SpokenText::relay(const QString &caption, bool active, bool enabled)
{
    const QString state = !enabled ? tr("nincs adat") : active ? tr("bekapcsolva") : tr("kikapcsolva");
    return tr("%1: %2").arg(oneLine(caption), state);
}

QString SpokenText::link(BleConnectionState state, const QString &deviceName)
{
    QString word;
    switch (state) {
    case BleConnectionState::disconnected:
        word = tr("nincs kapcsolat");
        break;
    case BleConnectionState::scanning:
        word = tr("keresés");
        break;
    // Connected is still announced as connecting, because readings count only after
    // authentication.
    case BleConnectionState::connecting:
    case BleConnectionState::connected:
        word = tr("csatlakozás");
        break;
    case BleConnectionState::authenticating:
        word = tr("PIN ellenőrzése");
        break;
    case BleConnectionState::authenticated:
        word = tr("aktív, %1").arg(StatusBadgeText::text(state, deviceName));
        break;
    case BleConnectionState::error:
        word = tr("hiba");
        break;
    }
    return tr("Kapcsolat: %1").arg(word);
}

QString SpokenText::carNameButton(const QString &carName)
{
    return tr("Autónév: %1, szerkesztés").arg(carName.toUpper());
}

QString SpokenText::oneLine(const QString &caption)
{
    return caption.simplified();
}

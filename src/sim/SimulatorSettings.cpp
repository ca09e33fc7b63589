/*
 * Reads the leak option's three rates all or nothing: one bad field rejects the whole text.
 */
#include "SimulatorSettings.h"

#include <cmath>

std::optional<std::array<float, 3>> SimulatorSettings::parseLeakPsiPerHour(QStringView text)
{
    const QList<QStringView> fields = text.split(u',');
    if (fields.size() != 3)
        return std::nullopt;
    std::array<float, 3> rates{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const float rate = fields.at(i).trimmed().toFloat(&ok);
        // toFloat() also accepts "nan", which passes rate < 0, so isfinite() has to reject it.
        if (!ok || rate < 0 || !std::isfinite(rate))
            return std::nullopt;
        rates[size_t(i)] = rate;
    }
    return rates;
}

#include "PresetPsi.h"

#include "link/CommandFormat.h"
#include "link/LineParser.h"

#include <cmath>

std::optional<float> PresetPsi::parse(QStringView text)
{
    QString number = LineParser::trimSpaces(text).toString();
    number.replace(u',', u'.');
    // The float reader would also take hexadecimal, "inf" and "nan", which
    // nobody types as a pressure.
    for (QChar c : std::as_const(number)) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'+' || c == u'-' || c == u'e'
                             || c == u'E';
        if (!allowed)
            return std::nullopt;
    }
    return LineParser::parseFloat(number);
}

QString PresetPsi::format(float psi)
{
    if (std::isfinite(psi) && std::trunc(psi) == psi) {
        // + 0.0 turns -0 into 0, which would otherwise print its sign.
        return QString::number(double(psi) + 0.0, 'f', 0);
    }
    return CommandFormat::psi(psi);
}

bool PresetPsi::inRange(float psi)
{
    return psi >= 0.0f && psi <= kMaxPsi;
}

/*
 * Turns pressure samples into CSV text. format() starts with header() and adds one line() per
 * sample, so header and rows must keep the same column order.
 */
#include "PressureCsv.h"

#include "DisplayNumber.h"

#include <QDateTime>

namespace PressureCsv {

QByteArray header()
{
    return QByteArrayLiteral("time,front_psi,tank_psi,rear_psi,relays,hold\n");
}

QByteArray line(const PressureSample &sample)
{
    QByteArray out = QDateTime::fromSecsSinceEpoch(sample.unixSeconds, Qt::UTC).toString(Qt::ISODate).toLatin1();
    for (float psi : sample.mean)
        out += ',' + DisplayNumber::fixed(psi, 2).toLatin1();
    out += ',';
    // The lowest bit is written first: a mask of 5 (relays 0 and 2) becomes "1010".
    for (int relay = 0; relay < PressureSample::kRelayCount; ++relay)
        out += (sample.relayMask & (1 << relay)) ? '1' : '0';
    out += sample.holdActive ? ",1\n" : ",0\n";
    return out;
}

QByteArray format(const std::vector<PressureSample> &samples)
{
    QByteArray out = header();
    out.reserve(out.size() + qsizetype(samples.size()) * 56);
    for (const PressureSample &s : samples)
        out += line(s);
    return out;
}

} // namespace PressureCsv

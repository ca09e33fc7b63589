#pragma once

#include "PressureSample.h"

#include <QByteArray>

#include <vector>

/// The pressure log as CSV for a spreadsheet: one line a second with the
/// time (UTC, ISO 8601), the three mean pressures, the relays on (R1..R4 as
/// "1010") and whether the hold was on.
namespace PressureCsv {

QByteArray header();
QByteArray line(const PressureSample &sample);
QByteArray format(const std::vector<PressureSample> &samples);

} // namespace PressureCsv

#include "SymbolIcons.h"

#include <array>

namespace {

struct Row
{
    const char *symbol;
    char16_t codepoint;
    SymbolIcons::Frame frame;
};

using F = SymbolIcons::Frame;

// Codepoints of the packaged font (version 1.6); names in comments.
constexpr std::array kRows{
    Row{"line.3.horizontal", 0xF35C, F::none},                      // menu
    Row{"pencil", 0xF3EB, F::none},                                 // pencil
    Row{"checkmark.circle.fill", 0xF5E0, F::none},                  // check-circle
    Row{"checkmark", 0xF12C, F::none},                              // check
    Row{"arrow.left", 0xF04D, F::none},                             // arrow-left
    Row{"magnifyingglass", 0xF349, F::none},                        // magnify
    Row{"antenna.radiowaves.left.and.right.slash", 0xF0B2, F::none}, // bluetooth-off
    Row{"dot.radiowaves.left.and.right", 0xF002, F::none},          // access-point
    Row{"key.fill", 0xF306, F::none},                               // key
    Row{"trash.fill", 0xF1C0, F::none},                             // delete
    Row{"trash", 0xF1C0, F::none},                                  // delete
    Row{"photo.on.rectangle.angled", 0xF2F9, F::none},              // image-multiple
    Row{"exclamationmark.triangle.fill", 0xF026, F::none},          // alert
    Row{"square.and.arrow.down.fill", 0xF193, F::none},             // content-save
    Row{"square.and.arrow.down", 0xF1DA, F::none},                  // download
    // The font has no circled power symbol: the plain one framed.
    Row{"power.circle.fill", 0xF425, F::disc},                      // power
    Row{"power.circle", 0xF425, F::ring},                           // power
};

} // namespace

std::optional<SymbolIcons::Entry> SymbolIcons::lookup(const QString &symbolName)
{
    for (const Row &row : kRows) {
        if (symbolName == QLatin1String(row.symbol))
            return Entry{QString(QChar(row.codepoint)), row.frame};
    }
    return std::nullopt;
}

#include "SymbolIcons.h"

#include <array>

namespace {

struct Row
{
    const char *symbol;
    char16_t codepoint;
    AppTheme::IconFrame frame;
};

using F = AppTheme::IconFrame;

// Codepoints of the packaged font (version 1.6); names in comments.
constexpr std::array kRows{
    Row{"line.3.horizontal", 0xF35C, F::Unframed},                       // menu
    Row{"pencil", 0xF3EB, F::Unframed},                                  // pencil
    Row{"checkmark.circle.fill", 0xF5E0, F::Unframed},                   // check-circle
    Row{"checkmark", 0xF12C, F::Unframed},                               // check
    Row{"arrow.left", 0xF04D, F::Unframed},                              // arrow-left
    Row{"magnifyingglass", 0xF349, F::Unframed},                         // magnify
    Row{"antenna.radiowaves.left.and.right.slash", 0xF0B2, F::Unframed}, // bluetooth-off
    Row{"dot.radiowaves.left.and.right", 0xF002, F::Unframed},           // access-point
    Row{"key.fill", 0xF306, F::Unframed},                                // key
    Row{"trash.fill", 0xF1C0, F::Unframed},                              // delete
    Row{"trash", 0xF1C0, F::Unframed},                                   // delete
    Row{"photo.on.rectangle.angled", 0xF2F9, F::Unframed},               // image-multiple
    Row{"exclamationmark.triangle.fill", 0xF026, F::Unframed},           // alert
    Row{"square.and.arrow.down.fill", 0xF193, F::Unframed},              // content-save
    Row{"square.and.arrow.down", 0xF1DA, F::Unframed},                   // download
    // The font has no circled power symbol: the plain one framed.
    Row{"power.circle.fill", 0xF425, F::Disc}, // power
    Row{"power.circle", 0xF425, F::Ring},      // power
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

/*
 * Lookups by name and by kind walk one constant table and stop at the first match, which is the
 * sole one because the build fails if two rows share a name or kind. Rows hold functions, so no
 * model exists until make_printer_model calls one.
 */
#include "devices/printer_models.h"

#include <iterator>
#include <stdexcept>

#include "devices/daisy_wheel.h"
#include "devices/graphics_printer.h"

namespace pc {

namespace {

template <class Model>
std::unique_ptr<PrinterModel> make() {
    return std::make_unique<Model>();
}

constexpr PrinterRow printers[] = {
    {"ibm", PrinterKind::ibm, make<GraphicsPrinter>},  // the IBM Graphics printer's codes
    {"daisy", PrinterKind::daisy, make<DaisyWheel>},   // a daisy wheel of the Diablo 630 kind
    {"none", PrinterKind::none, nullptr},
};

constexpr bool names_and_kinds_differ() {
    for (std::size_t i = 0; i < std::size(printers); ++i) {
        for (std::size_t j = i + 1; j < std::size(printers); ++j) {
            if (printers[i].kind == printers[j].kind) return false;
            // The string_view makes this compare characters; two bare const char pointers would
            // compare addresses.
            if (std::string_view(printers[i].name) == printers[j].name) return false;
        }
    }
    return true;
}
static_assert(names_and_kinds_differ(), "each printer is one row");

}  // namespace

std::span<const PrinterRow> printer_table() { return printers; }

// Matches exactly, case included; the row returned lives in the static table, so the caller never
// frees it.
const PrinterRow* find_printer(std::string_view name) {
    for (const PrinterRow& row : printers) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

std::string printer_names() {
    std::string names;
    for (std::size_t i = 0; i < std::size(printers); ++i) {
        // With three rows, i = 1 puts ", " and i = 2, the last, " or ".
        if (i > 0) names += i + 1 == std::size(printers) ? " or " : ", ";
        names += printers[i].name;
    }
    return names;
}

std::unique_ptr<PrinterModel> make_printer_model(PrinterKind kind) {
    for (const PrinterRow& row : printers) {
        // A null make is a valid choice and gives a null model; a kind with no row throws instead.
        if (row.kind == kind) return row.make ? row.make() : nullptr;
    }
    throw std::logic_error("a printer kind without its row in the printer table");
}

}  // namespace pc

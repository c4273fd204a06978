/*
 * Turns a printer kind into a newly built model that the caller owns.
 */
#include "devices/printer_models.h"

#include "devices/daisy_wheel.h"
#include "devices/graphics_printer.h"

namespace pc {

std::unique_ptr<PrinterModel> make_printer_model(PrinterKind kind) {
    switch (kind) {
        case PrinterKind::ibm: return std::make_unique<GraphicsPrinter>();
        case PrinterKind::daisy: return std::make_unique<DaisyWheel>();
        case PrinterKind::none: break;
    }
    // Outside the switch, so a kind without a case also gives null.
    return nullptr;
}

}  // namespace pc

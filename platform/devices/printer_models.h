// printer_models.h - the printers that can be attached to the parallel port.
#pragma once

#include <memory>

#include "devices/printer.h"
#include "pc/launch.h"  // PrinterKind

namespace pc {

// The model for `kind`; none attaches nothing (the port reports off line).
std::unique_ptr<PrinterModel> make_printer_model(PrinterKind kind);

}  // namespace pc

// printer_models.h - the printers that can be attached to the parallel port.
//
// One table, a row per printer: the name --printer takes, the kind a
// program's start file names, and how its model is made. The host options,
// their usage text and the machine's printer all read it, so a new printer is
// a row here and its model (and its name in PrinterKind).
//
//   machine.printer.attach(make_printer_model(PrinterKind::daisy));
//   if (const PrinterRow* row = find_printer("ibm")) ...
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "devices/printer.h"
#include "pc/launch.h"  // PrinterKind

namespace pc {

struct PrinterRow {
    const char* name;  // as --printer takes it
    PrinterKind kind;
    std::unique_ptr<PrinterModel> (*make)();  // null: nothing attached (the port reports off line)
};

// Every printer, in the order the usage text names them.
std::span<const PrinterRow> printer_table();

// The row named `name`; null when there is none.
const PrinterRow* find_printer(std::string_view name);

// The names for people: "ibm, daisy or none".
std::string printer_names();

// The model for `kind`; null for none.
std::unique_ptr<PrinterModel> make_printer_model(PrinterKind kind);

}  // namespace pc

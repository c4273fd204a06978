// The printer table read by the options and their usage text: every row is
// a name --printer takes and the model a run gets; what is no row is refused.
#include <gtest/gtest.h>

#include <string>

#include "devices/daisy_wheel.h"
#include "devices/graphics_printer.h"
#include "devices/printer_models.h"
#include "frontends/launch/options.h"

namespace {

const pc::ProgramInfo program{"program", "A program.", pc::VideoKind::cga, pc::PrinterKind::ibm};

// Runs the real option parser on a command line with just --printer and its value. The count of 3
// must match the array, and the parser's message for a refused name comes back through error.
std::optional<pc::HostOptions> parse(const char* printer, std::string& error) {
    const char* argv[] = {"program", "--printer", printer};
    return pc::parse_options(3, argv, program, error);
}

TEST(PrinterTable, EveryRowIsAnOptionAModelAndANameInTheUsage) {
    const std::string usage = pc::usage_text(program);
    // An empty table would let the loop below pass without checking a single row.
    ASSERT_FALSE(pc::printer_table().empty());
    for (const pc::PrinterRow& row : pc::printer_table()) {
        SCOPED_TRACE(row.name);
        std::string error;
        const std::optional<pc::HostOptions> options = parse(row.name, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->printer, row.kind);
        // Compares addresses: the lookup has to return the row inside the table itself, not an
        // equal copy of it.
        EXPECT_EQ(pc::find_printer(row.name), &row);
        EXPECT_NE(pc::printer_names().find(row.name), std::string::npos);
        // A row may have no make function, and then the factory must give null for its kind. A row
        // with one must give a model.
        EXPECT_EQ(pc::make_printer_model(row.kind) != nullptr, row.make != nullptr);
    }
    EXPECT_NE(usage.find("--printer KIND     printer on the first parallel port: " + pc::printer_names() + "\n"),
              std::string::npos);
    EXPECT_EQ(pc::printer_names(), "ibm, daisy or none");
}

TEST(PrinterTable, EachKindGetsItsOwnModel) {
    // The cast pointer is only compared with null inside this expression, so the temporary model
    // that owns the object lives long enough.
    EXPECT_NE(dynamic_cast<pc::GraphicsPrinter*>(pc::make_printer_model(pc::PrinterKind::ibm).get()), nullptr);
    EXPECT_NE(dynamic_cast<pc::DaisyWheel*>(pc::make_printer_model(pc::PrinterKind::daisy).get()), nullptr);
    EXPECT_EQ(pc::make_printer_model(pc::PrinterKind::none), nullptr);
}

// Names match exactly: "IBM" differs in case, "ibm " has a space at its end, and the empty string
// is not taken as a request for the default.
TEST(PrinterTable, NamesOutsideTheTableAreRefusedWithTheTablesNames) {
    for (const char* name : {"laser", "IBM", "", "ibm "}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(parse(name, error));
        EXPECT_NE(error.find("is not ibm, daisy or none"), std::string::npos) << error;
        EXPECT_EQ(pc::find_printer(name), nullptr);
    }
}

// talvane_add_program checks PRINTER against a list of its own.
TEST(PrinterTable, TheBuildAcceptsTheTablesPrinters) {
    // Joins the names with commas and no spaces, in table order. The comparison is of whole
    // strings, so the build's list must have the same names in the same order.
    std::string names;
    for (const pc::PrinterRow& row : pc::printer_table()) names += (names.empty() ? "" : ",") + std::string(row.name);
    EXPECT_EQ(names, TALVANE_CMAKE_PRINTERS);
}

TEST(PrinterTable, WithoutTheOptionTheProgramsOwnPrinter) {
    const char* argv[] = {"program"};
    std::string error;
    // With only the program's name in argv, the printer has to come from the ProgramInfo above,
    // whose last field is ibm.
    EXPECT_EQ(pc::parse_options(1, argv, program, error)->printer, pc::PrinterKind::ibm);
}

}  // namespace

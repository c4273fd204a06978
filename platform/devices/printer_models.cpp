#include "devices/printer_models.h"

namespace pc {

namespace {

// Until a page layout is attached, a printer takes every byte and prints no
// pages; the raw bytes still reach lpt1.prn through the port.
class BytesOnlyPrinter : public PrinterModel {
public:
    void receive(std::uint8_t) override {}
    std::vector<std::string> write_pages(const std::string&) override { return {}; }
};

}  // namespace

std::unique_ptr<PrinterModel> make_printer_model(PrinterKind kind) {
    if (kind == PrinterKind::none) return nullptr;
    return std::make_unique<BytesOnlyPrinter>();
}

}  // namespace pc

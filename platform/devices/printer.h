// printer.h - the device on the first parallel port.
//
// Every byte the BIOS prints is kept raw (lpt1.prn); a printer model, when one
// is attached, lays the bytes out as printed pages. The status byte returned
// is what the BIOS hands back to the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pc {

// A printer model: turns the byte stream into pages.
class PrinterModel {
public:
    virtual ~PrinterModel() = default;
    virtual void receive(std::uint8_t byte) = 0;
    // Writes the printed pages into `directory` (PNG per page, and any log);
    // returns the file names written, in page order. Throws on a write error.
    virtual std::vector<std::string> write_pages(const std::string& directory) = 0;
};

class ParallelPort {
public:
    // Printer status bits as the BIOS reports them.
    static constexpr std::uint8_t status_ready = 0x90;    // not busy, selected
    static constexpr std::uint8_t status_offline = 0x08;  // I/O error: nothing attached

    // Sends one byte; returns the status byte.
    std::uint8_t print(std::uint8_t byte) {
        bytes_.push_back(byte);
        if (!model_) return status_offline;
        model_->receive(byte);
        return status_ready;
    }

    std::uint8_t print_status() const { return model_ ? status_ready : status_offline; }

    void attach(std::unique_ptr<PrinterModel> model) { model_ = std::move(model); }
    PrinterModel* model() const { return model_.get(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<PrinterModel> model_;
};

}  // namespace pc

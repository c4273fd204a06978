// printer.h - the device on the first parallel port.
//
// Every byte the BIOS prints is kept raw; a printer model, when one is
// attached, lays the bytes out on paper. The status byte returned is what the
// BIOS hands back to the program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "devices/paper.h"

namespace pc {

// A printer model: turns the byte stream into printed paper.
class PrinterModel {
public:
    virtual ~PrinterModel() = default;
    virtual void receive(std::uint8_t byte) = 0;
    // Ends the job: what the model still holds (text not yet printed) is
    // settled on the paper or in its log, and every sheet is finished (to be
    // taken). Returns the paper, sheets and log.
    virtual const Paper& finish() = 0;
    // The next sheet that has left the printer, if one has (a capture writes
    // them one by one as the run goes, so that a long printout keeps only the
    // sheets at the printer).
    virtual std::optional<FinishedSheet> take_finished_sheet() = 0;
    // The paper as it stands.
    virtual const Paper& paper() const = 0;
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
    // The bytes sent since the last forget_bytes (a capture writes them out
    // as the run goes, so that a long run keeps only the latest).
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    void forget_bytes() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<PrinterModel> model_;
};

}  // namespace pc

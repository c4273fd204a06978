// Graphics-printer and daisy-wheel control: the exact bytes each operation sends.
#include <gtest/gtest.h>

#include <string>

#include "support/fresh_machine.h"
#include "utility/base_services.h"
#include "utility/daisy_wheel.h"
#include "utility/graphics_printer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class PrinterControl : public FreshMachine {
protected:
    // Everything the port has recorded since it was last replaced, not just the latest operation's
    // bytes.
    Bytes sent() const { return machine.printer.bytes(); }
};

TEST_F(PrinterControl, PrintStringAddsCarriageReturnBeforeEachLineFeedOnly) {
    struct Case {
        const char* text;
        Bytes bytes;
    };
    // A carriage return already in the text isn't taken into account: "a\r\nb" sends 0Dh twice
    // before 0Ah. The last row shows that escape codes and bytes above 7Fh go out unaltered, and
    // that a lone carriage return gains no line feed.
    const Case cases[] = {
        {"", {}},
        {"\n\n", {0x0D, 0x0A, 0x0D, 0x0A}},
        {"ab\n", {'a', 'b', 0x0D, 0x0A}},
        {"a\r\nb", {'a', 0x0D, 0x0D, 0x0A, 'b'}},
        {"\x1B\x80\xFF\r", {0x1B, 0x80, 0xFF, 0x0D}},
    };
    for (const Case& c : cases) {
        // A new port starts with an empty record. Without it, each case would be compared with its
        // own bytes plus those of the cases before it.
        machine.printer = pc::ParallelPort{};
        print_string(c.text);
        EXPECT_EQ(sent(), c.bytes) << '"' << c.text << '"';
    }
}

// A parameterless control routine with the full sequence it must send. The name serves only to
// identify the row when a comparison fails.
struct Operation {
    const char* name;
    void (*send)();
    Bytes bytes;
};

// In the order they lie in the library.
const Operation graphics_printer_operations[] = {
    {"wide_on", wide_on, {0x0E}},
    {"wide_off", wide_off, {0x14}},
    {"double_strike_on", double_strike_on, {0x1B, 0x47}},
    {"double_strike_off", double_strike_off, {0x1B, 0x48}},
    {"emphasized_on", emphasized_on, {0x1B, 0x45}},
    {"emphasized_off", emphasized_off, {0x1B, 0x46}},
    {"printer_bell", printer_bell, {0x07}},
    {"compressed_on", compressed_on, {0x0F}},
    {"compressed_off", compressed_off, {0x12}},
    {"form_feed", form_feed, {0x0C}},
    {"carriage_return", carriage_return, {0x0D}},
    {"line_feed", line_feed, {0x0A}},
    {"cancel_line", cancel_line, {0x18}},
    {"send_escape", send_escape, {0x1B}},
    {"backspace", backspace, {0x08}},
    {"horizontal_tab", horizontal_tab, {0x09}},
};

// Sequences aren't unique: daisy_clear_tab and daisy_clear_tab_stop both send 1Bh 38h, and
// daisy_underline_on sends what emphasized_on sends to the other printer. daisy_print_eight sends
// 38h with no escape before it, which is the plain character '8'.
const Operation daisy_operations[] = {
    {"daisy_reset", daisy_reset, {0x1B, 0x0D, 0x50}},
    {"daisy_underline_on", daisy_underline_on, {0x1B, 0x45}},
    {"daisy_underline_off", daisy_underline_off, {0x1B, 0x52}},
    {"daisy_bold_on", daisy_bold_on, {0x1B, 0x4F}},
    {"daisy_shadow_on", daisy_shadow_on, {0x1B, 0x57}},
    {"daisy_bold_shadow_off", daisy_bold_shadow_off, {0x1B, 0x26}},
    {"daisy_left_margin", daisy_left_margin, {0x1B, 0x39}},
    {"daisy_tab", daisy_tab, {0x09}},
    {"daisy_set_tab", daisy_set_tab, {0x1B, 0x31}},
    {"daisy_clear_tabs", daisy_clear_tabs, {0x1B, 0x32}},
    {"daisy_clear_tab", daisy_clear_tab, {0x1B, 0x38}},
    {"daisy_cr", daisy_cr, {0x0D}},
    {"daisy_print_eight", daisy_print_eight, {0x38}},
    {"daisy_reset_hmi", daisy_reset_hmi, {0x1B, 0x53}},
    {"daisy_clear_tab_stop", daisy_clear_tab_stop, {0x1B, 0x38}},
    {"daisy_lf", daisy_lf, {0x0A}},
    {"daisy_form_feed", daisy_form_feed, {0x0C}},
    {"daisy_reverse_lf", daisy_reverse_lf, {0x1B, 0x0A}},
    {"daisy_half_up", daisy_half_up, {0x1B, 0x44}},
    {"daisy_half_down", daisy_half_down, {0x1B, 0x55}},
    {"daisy_esc_em", daisy_esc_em, {0x1B, 0x19}},
    {"daisy_forward_print", daisy_forward_print, {0x1B, 0x35}},
    {"daisy_backward_print", daisy_backward_print, {0x1B, 0x36}},
    {"daisy_auto_backward_on", daisy_auto_backward_on, {0x1B, 0x2F}},
    {"daisy_auto_backward_off", daisy_auto_backward_off, {0x1B, 0x5C}},
};

TEST_F(PrinterControl, EachControlOperationSendsItsSequence) {
    // Compares the whole record with the row, so a missing byte and an extra one both fail. One
    // lambda serves both tables, which keeps the port reset the same for each.
    auto check = [&](const Operation& operation) {
        machine.printer = pc::ParallelPort{};
        operation.send();
        EXPECT_EQ(sent(), operation.bytes) << operation.name;
    };
    for (const Operation& operation : graphics_printer_operations) check(operation);
    for (const Operation& operation : daisy_operations) check(operation);
}

TEST_F(PrinterControl, ParameterOperationsSendTheLowByteLast) {
    struct Case {
        const char* name;
        // These routines take a 16-bit argument, so they can't share the parameterless Operation
        // table.
        void (*send)(std::int16_t);
        std::int16_t n;
        Bytes bytes;
    };
    // 12 and 10Ch must send the same 0Ch, as the high byte is dropped. A length of 0 must still
    // send its 00h, so the sequence can't be handled as a zero-terminated string. 66 goes out as
    // 42h, and -1 as FFh.
    const Case cases[] = {
        {"daisy_set_hmi", daisy_set_hmi, 12, {0x1B, 0x1F, 0x0C}},
        {"daisy_set_hmi", daisy_set_hmi, 0x10C, {0x1B, 0x1F, 0x0C}},
        {"daisy_page_length", daisy_page_length, 0, {0x1B, 0x0C, 0x00}},
        {"daisy_page_length", daisy_page_length, 66, {0x1B, 0x0C, 0x42}},
        {"daisy_set_vmi", daisy_set_vmi, -1, {0x1B, 0x1E, 0xFF}},
    };
    for (const Case& c : cases) {
        machine.printer = pc::ParallelPort{};
        c.send(c.n);
        // The argument is part of the message because the same routine appears in more than one
        // row.
        EXPECT_EQ(sent(), c.bytes) << c.name << " " << c.n;
    }
}

}  // namespace

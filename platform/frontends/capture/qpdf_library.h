// qpdf_library.h - qpdf's library, opened when a printout is made into a PDF.
//
// The programs are not linked with qpdf: a run that prints nothing never
// maps it. open_qpdf() loads it with dlopen and fills in a pointer for each
// function of its C interface that the PDF writer calls; the pointers carry
// the functions' own names inside namespace pc, so that the writer's calls,
// written as usual, go through them. A call to a function not listed here
// fails to link with "undefined reference": add it to the list.
//
//   start_opening_qpdf();      // as soon as a printout is likely
//   std::string why;
//   if (!open_qpdf(why)) ...   // "cannot load libqpdf.so.29: ..."
//
// The library and what it brings take milliseconds to map and relocate:
// started early, the loading runs on a thread of its own beside the run.
#pragma once

#include <qpdf/qpdf-c.h>

#include <string>

#define TALVANE_QPDF_FUNCTIONS(F)                                                                          \
    F(qpdf_init) F(qpdf_cleanup) F(qpdf_silence_errors) F(qpdf_set_suppress_warnings) F(qpdf_has_error)    \
    F(qpdf_get_error) F(qpdf_get_error_full_text) F(qpdf_empty_pdf) F(qpdf_get_trailer) F(qpdf_oh_parse)      \
    F(qpdf_oh_new_stream) F(qpdf_oh_get_dict) F(qpdf_oh_get_key) F(qpdf_oh_replace_key) F(qpdf_oh_replace_stream_data)        \
    F(qpdf_oh_new_name) F(qpdf_make_indirect_object) F(qpdf_add_page) F(qpdf_oh_release_all)              \
    F(qpdf_init_write_memory) F(qpdf_set_stream_data_mode) F(qpdf_set_compress_streams)                    \
    F(qpdf_set_decode_level) F(qpdf_set_deterministic_ID) F(qpdf_write) F(qpdf_get_buffer_length)          \
    F(qpdf_get_buffer)

namespace pc {

#define TALVANE_LOADED_FUNCTION(name) inline decltype(&::name) name = nullptr;
TALVANE_QPDF_FUNCTIONS(TALVANE_LOADED_FUNCTION)
#undef TALVANE_LOADED_FUNCTION

// Loads the library (the version the writer is built for) once for the
// process, or waits for the loading started; false with `why_not` set when
// it or a function is missing.
bool open_qpdf(std::string& why_not);

// Starts loading the library on a thread of its own (once; where no thread
// can be had, open_qpdf loads it when called).
void start_opening_qpdf();

// Whether the loading has ended, well or not: open_qpdf then answers at once.
bool qpdf_settled();

}  // namespace pc

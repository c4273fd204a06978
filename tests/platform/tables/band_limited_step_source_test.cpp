// The band-limited step's source is what make_step_table writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "tables/band_limited_step.h"

namespace {

namespace fs = std::filesystem;

// Checks the step table from two sides: the generator program must write the committed source byte
// for byte, and the rows compiled into the tests must have the shape of a step. The last test
// gives the generator bad arguments and checks its exit status and message.
TEST(BandLimitedStepSource, TheGeneratorReproducesTheCommittedFile) {
    // Appending to the path adds no separator, so the output is a file beside the scratch folder,
    // not one in it.
    const fs::path made = scratch_dir("step-table") += ".cpp";
    const ProgramResult result = run_program("make_step_table", "--out " + quoted(made));
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string committed = file_bytes(fs::path(TALVANE_SOURCE_DIR) / "platform/tables/band_limited_step.cpp");
    EXPECT_TRUE(file_bytes(made) == committed)
        << "platform/tables/band_limited_step.cpp differs from make_step_table's output; regenerate it with\n"
        << "  build/bin/make_step_table --out platform/tables/band_limited_step.cpp";
    fs::remove(made);
}

TEST(BandLimitedStepSource, EveryRowRisesFromNothingToTheWholeStep) {
    namespace step = pc::band_limited_step;
    // The end is included: there is one row more than there are phases, and the last check below
    // reads it.
    for (int phase = 0; phase <= step::phases; ++phase) {
        SCOPED_TRACE(phase);
        const float* row = step::row(phase);
        EXPECT_NEAR(row[0], 0.0f, 1e-4f);
        EXPECT_NEAR(row[step::taps - 1], 1.0f, 1e-4f);
    }
    // A change right on a sample point is half done there; the last row is the
    // first moved on by one sample.
    EXPECT_FLOAT_EQ(step::row(0)[step::half_width - 1], 0.5f);
    // Starts at 1 because tap k is compared with tap k - 1 of the first row.
    for (int k = 1; k < step::taps; ++k) EXPECT_FLOAT_EQ(step::row(step::phases)[k], step::row(0)[k - 1]) << k;
}

TEST(BandLimitedStepSource, TheGeneratorRefusesWhatItCannotUse) {
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    // Status 2 is for a command line that cannot be understood, 1 for a file that cannot be
    // written.
    const Case cases[] = {
        {"--colour", 2, "unknown option '--colour'"},
        {"--out", 2, "--out needs a file"},
        {"--out /nonexistent/dir/step.cpp", 1, "/nonexistent/dir/step.cpp: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramResult result = run_program("make_step_table", c.arguments, "/dev/null");
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
    }
}

}  // namespace

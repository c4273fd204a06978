// prntest.h - the IBM Graphics printer test page: every print mode in turn.
#pragma once

// The program's DOS entry point.
void prntest_main();

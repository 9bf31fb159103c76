// The constants below record "devaids_tweak_sample.cpp" and the lines counted
// from the #line directive; tweak_macro_test.cpp writes that file with the
// same layout and edits it.
#define SILVA_TWEAKABLE_CONSTANTS 1
#include "tests/app/devaids/TweakSample.h"

#include "app/devaids/TweakableConstants.h"

#line 1 "devaids_tweak_sample.cpp"
namespace Orvo::tweak_sample {
int Speed() { return M(12); }
double Scale() { return M(2.5); }
const char* Title() { return M("plain"); }
int Pair() { return M(1) * 10 + M2(2); }
int NeverRun() { return M(7); }
}  // namespace Orvo::tweak_sample

#pragma once

// Functions whose results are tweakable constants written in TweakSample.cpp,
// which the tests re-create on disk (as its #line directive names it) and
// edit.

namespace Orvo::tweak_sample {

// The path the sample's constants record (relative to the working folder).
inline constexpr const char* kSourcePath = "devaids_tweak_sample.cpp";

int Speed();
double Scale();
const char* Title();
int Pair();
int NeverRun();

}  // namespace Orvo::tweak_sample

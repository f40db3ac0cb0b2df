// The VU1 test corpus: hand-written and random terminating programs that are
// translated at build time and compared with the interpreter.
#pragma once
#include <string>
#include <vector>

#include "runtime/ee/types.h"

struct VuCorpusProg {
    std::string name;
    u32 at;       // first pair in micro memory
    u32 start;    // start pair
    std::vector<u64> pairs;
    bool diff;    // compared with the interpreter (false: ends only by the guard)
};

// The same list in the generator and in the tests.
const std::vector<VuCorpusProg>& vu_corpus();
// The 16 KB image of a program (pairs at `at`, zeros elsewhere).
std::vector<u64> vu_corpus_image(const VuCorpusProg& p);

// The seed the corpus keys are made with.
constexpr u64 VU_CORPUS_SEED = 0x5EED0C0DE5EED001ull;

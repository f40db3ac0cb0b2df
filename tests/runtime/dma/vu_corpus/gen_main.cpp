// Translates the VU1 test corpus into C++ sources at build time: 16 program
// files and the sorted table of keys and functions.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "corpus.h"
#include "runtime/dma/vu.h"

// Writes the corpus out as C++: it opens sixteen program files in the given folder, builds each
// program's image, reach map and key, and hands the translated text to vu_gen_write with that key.
// A program whose translation is empty is only counted. The keys gather in the generator state and
// are sorted into the table file once the last program is through.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vu_corpus_gen FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    VuGen g{};
    for (int k = 0; k < 16; k++) {
        char name[64];
        std::snprintf(name, sizeof name, "/vu_corpus_%02d.cpp", k);
        g.files[k] = std::fopen((dir + name).c_str(), "w");
        if (!g.files[k]) {
            std::fprintf(stderr, "vu_corpus_gen: cannot create %s%s\n", dir.c_str(), name);
            return 1;
        }
        std::fprintf(g.files[k], "// Translated VU1 test programs (generated).\n");
    }
    std::vector<u64> done;
    int skipped = 0;
    for (const VuCorpusProg& p : vu_corpus()) {
        std::vector<u64> img = vu_corpus_image(p);
        u8 reach[VU1_PAIRS];
        vu_reach(img.data(), p.start, reach);
        u64 key = vu_prog_key(img.data(), p.start, reach, VU_CORPUS_SEED);
        // Functions are named after their key, so a second program with the same key would define
        // the same function twice.
        if (std::find(done.begin(), done.end(), key) != done.end()) continue;
        done.push_back(key);
        std::string text = vu_program_c(img.data(), p.start, reach);
        if (text.empty()) {
            skipped++;
            continue;
        }
        vu_gen_write(&g, text.c_str(), key);
    }
    for (FILE* f : g.files) std::fclose(f);

    std::vector<u64> keys(g.keys, g.keys + g.nkeys);
    std::sort(keys.begin(), keys.end());
    FILE* t = std::fopen((dir + "/vu_corpus_table.cpp").c_str(), "w");
    if (!t) return 1;
    std::fprintf(t, "// Table of the translated VU1 test programs (generated).\n#include \"runtime/dma/vu.h\"\n\n");
    for (u64 k : keys) std::fprintf(t, "int vu_prog%016llx(Vu* v);\n", (unsigned long long)k);
    // A const object at namespace scope is local to its file in C++; the extern declaration before
    // it lets the tests link to the table.
    std::fprintf(t, "\nextern const VuBuiltin vu_corpus_builtin[];\nconst VuBuiltin vu_corpus_builtin[] = {\n");
    for (u64 k : keys) std::fprintf(t, "    {0x%016llxull, vu_prog%016llx},\n", (unsigned long long)k, (unsigned long long)k);
    // An array needs at least one row; the count of 0 written below leaves this null row out.
    if (keys.empty()) std::fprintf(t, "    {0, nullptr},\n");
    std::fprintf(t, "};\nextern const int vu_corpus_builtin_count;\nconst int vu_corpus_builtin_count = %zu;\n",
                 keys.size());
    std::fclose(t);
    std::printf("vu_corpus_gen: %d programs translated, %d left to the interpreter\n", g.nkeys, skipped);
    std::free(g.keys);
    return 0;
}

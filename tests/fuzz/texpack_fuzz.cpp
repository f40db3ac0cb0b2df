// libFuzzer target over what the texture packs read from players' files:
// replacement and hash-named file names, index.txt lines and whole index
// files, the PNG header check and PNG decoding.
//
// Input: byte 0 chooses the reader, the rest is its text or file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/ee/cpu.h"
#include "runtime/gs/texpack.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt_verbose = 0;
    folder = "/tmp/qorvel_texpack_fuzz_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    setenv("QORVEL_TEXTURES", folder.c_str(), 1);
    unsetenv("QORVEL_TEX_DUMP");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    u8 mode = data[0] % 5;
    std::string text((const char*)data + 1, size - 1);
    const char* s = text.c_str();  // stops at the first NUL, as names and lines do
    u64 a = 0, b = 0;
    u32 w = 0, h = 0;
    switch (mode) {
    case 0:
        if (texpack_parse_name(s, &a) && std::strlen(s) != 20) std::abort();
        break;
    case 1:
        if (texpack_parse_hashpack_name(s, &a, &b, &w) && (w & 0x4000)) std::abort();
        break;
    case 2:
        if (texpack_parse_index_line(s, &a, &w, &h, &b) && (w < 1 || w > 1024 || h < 1 || h > 1024))
            std::abort();
        break;
    case 3: {
        // A whole index file: read at the first picture question.
        std::string path = folder + "/index.txt";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        texpack_reset();
        u32 pw = 0, rows = 0;
        const u32 px[4] = {1, 2, 3, 4};
        texpack_known(a);
        texpack_identify(px, 2, 2, &pw, &rows);
        break;
    }
    default: {
        int hc = texpack_png_header((const u8*)text.data(), text.size(), &w, &h);
        if (hc == 0 && (w == 0 || h == 0 || w > 8192 || h > 8192)) std::abort();
        // Decoding within a bound that keeps the fuzzer's memory small.
        if (hc == 0 && (u64)w * h <= 1 << 20) {
            std::string path = folder + "/0000000000000001.png";
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(text.data(), 1, text.size(), f);
                std::fclose(f);
            }
            int pw = 0, ph = 0;
            texpack_reset();
            u32* px = texpack_find(1, &pw, &ph);
            if (px && ((u32)pw != w || (u32)ph != h)) std::abort();
            std::free(px);
        }
        break;
    }
    }
    return 0;
}

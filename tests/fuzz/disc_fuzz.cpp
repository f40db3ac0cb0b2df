// libFuzzer target over the two readers of our ADX layer: an AFS archive's
// table of contents and an ADX header with its blocks, on damaged and
// random input. Every entry kept usable lies inside the archive; decoding
// never reads past the data or writes past its output.
//
// Input: byte 0 chooses the reader (bit 0 clear: the table of contents,
// set: ADX). For the table, bytes 1-4 give the archive's size (little-
// endian) and the rest is the table; for ADX the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/main/lib/cri_adx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const u8* p = data + 1;
    size_t n = size - 1;
    if ((data[0] & 1) == 0) {
        if (n < 4) return 0;
        u64 archive = (u64)p[0] | (u64)p[1] << 8 | (u64)p[2] << 16 | (u64)p[3] << 24;
        // The table as its own heap copy: a read past it is caught.
        std::vector<u8> toc(p + 4, p + n);
        std::vector<AfsEntry> e;
        u32 dropped = 0;
        if (!afs_parse_toc(toc.data(), toc.size(), archive, ADXF_PTINFO_MAX_FILES, &e, &dropped)) return 0;
        u32 bad = 0;
        for (const AfsEntry& a : e) {
            if (!a.ok) {
                bad++;
                continue;
            }
            if ((u64)a.offset + a.size > archive || a.offset % 2048 != 0) abort();
        }
        if (bad != dropped || e.size() > ADXF_PTINFO_MAX_FILES) abort();
        return 0;
    }
    std::vector<u8> file(p, p + n);
    AdxHeader h;
    if (!adx_parse_header(file.data(), file.size(), &h)) return 0;
    if (h.data_offset > file.size() || h.channels < 1 || h.channels > 2) abort();
    AdxDecoder d;
    adx_decoder_init(&d, h);
    std::vector<s16> out(4096 * 2);
    u32 total = 0;
    for (int i = 0; i < 64; i++) {
        u32 got = adx_decode(&d, file.data(), file.size(), out.data(), 4096);
        if (got > 4096) abort();
        if (got == 0) break;
        total += got;
    }
    if (total > h.samples) abort();
    return 0;
}

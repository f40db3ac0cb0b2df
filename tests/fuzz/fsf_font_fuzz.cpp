// libFuzzer target over the font file: a font given from memory (header,
// page table, code and bearing tables) is set up into its header slot and
// selected, then glyphs are looked up for single-byte and Shift-JIS text,
// with full-width mode and both bearing kinds. Writes must stay in the
// header slots: the bytes around them are canaries.
//
// Input: the font file (at most 256 KiB).
#include "support/game/main/fsf/fsf_fixture.h"
#include "fuzz/chunk_fuzz.h"

namespace {

constexpr u32 BEFORE = FSF_HEADER_AREA - 64, AFTER = FSF_HEADER_AREA + 2 * FSF_HEADER_SLOT;

struct Fixture : chunk_fuzz::Host<FsfFixture> {
    void run(const uint8_t* data, size_t size) {
        chunk_fuzz::Arena::fill(BEFORE, 64, chunk_fuzz::CANARY);
        chunk_fuzz::Arena::fill(AFTER, 64, chunk_fuzz::CANARY);
        for (size_t i = 0; i < size; i++) wr8(c, FONT_AT + (u32)i, data[i]);
        if (call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 0u, 1u) != 0) return;
        const u8 text[] = {'A', 'z', 0xA5, 0x81, 0x40, 0x88, 0x9F, 0x82, 0x60, 0x9F, 0xFC, 0x81, 0};
        const u32 t = 0x00610000, g = 0x00610100;
        for (u32 i = 0; i < sizeof text; i++) wr8(c, t + i, text[i]);
        for (u16 flags : {(u16)0x0800, (u16)0x6800, (u16)0xE800}) {
            FSFCurrent::flags.set(c, FSF_CUR, flags);
            for (u32 p = t; ld<u8>(c, p) != 0;) {
                u32 next = call<u32>(c, 0, addr_of::FSF_GetGlyph, p, g);
                p = next > p ? next : p + 1;
            }
        }
        call(c, 0, addr_of::FSF_RemoveFont, 0u);
        chunk_fuzz::Arena::expect_canary(BEFORE, 64, "write before the header slots");
        chunk_fuzz::Arena::expect_canary(AFTER, 64, "write past the header slots");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    chunk_fuzz::with<Fixture>([&](Fixture& b) { b.run(data, size); });
    return 0;
}

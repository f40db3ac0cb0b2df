// libFuzzer target over the expanders of the three packed formats, one-shot
// and stepwise, on random and damaged packed data. The destination lies in
// the middle of a larger buffer whose margins are poisoned (and checked
// afterwards), so a write outside it or a copy from before its start is
// caught; and the stepwise expansion under random budgets must give exactly
// the one-shot output, whatever the data.
//
// Input: byte 0 picks the format (bits 0-1; 3 is sliding-window too) and
// seeds the budgets (bits 2-7); bytes 1-2 give the expanded size
// (little-endian); the rest is the body behind a made-up header.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/main/core/packed.h"

namespace {

constexpr size_t MARGIN = 4096;
constexpr u8 CANARY = 0xC3;

struct Dest {
    std::vector<u8> buf;
    u32 size;
    explicit Dest(u32 n) : buf(MARGIN + n + MARGIN, CANARY), size(n) {
        ASAN_POISON_MEMORY_REGION(buf.data(), MARGIN);
        ASAN_POISON_MEMORY_REGION(buf.data() + MARGIN + n, MARGIN);
    }
    ~Dest() { ASAN_UNPOISON_MEMORY_REGION(buf.data(), buf.size()); }
    u8* out() { return buf.data() + MARGIN; }
    void check_margins() {
        ASAN_UNPOISON_MEMORY_REGION(buf.data(), buf.size());
        for (size_t i = 0; i < MARGIN; i++)
            if (buf[i] != CANARY || buf[MARGIN + size + i] != CANARY) abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t len) {
    if (len < 3) return 0;
    u32 fmt = data[0] & 3;
    if (fmt == 3) fmt = PS_SLIDE;
    u32 size = (u32)data[1] | (u32)data[2] << 8;
    // The packed file as its own heap copy: a read past it is caught.
    std::vector<u8> file(PS_HDR_SIZE + len - 3);
    std::memcpy(file.data(), "FUZZ", 4);
    for (int i = 0; i < 4; i++) file[4 + i] = 0, file[8 + i] = (u8)(size >> (8 * i));
    std::memcpy(file.data() + PS_HDR_SIZE, data + 3, len - 3);

    Dest one(size);
    u32 r = fmt == PS_ZERO     ? ps_dec_zero(file.data(), file.size(), one.out(), size)
            : fmt == PS_RUNLEN ? ps_dec_runlen(file.data(), file.size(), one.out(), size)
                               : ps_dec_slide(file.data(), file.size(), one.out(), size);
    if (r > size && fmt != PS_SLIDE) abort();
    one.check_margins();

    Dest step(size);
    PsStepState s = ps_step_begin(fmt, file.data(), file.size());
    u32 seed = data[0] >> 2 | (u32)len << 6;
    auto budget = [&]() -> s32 {
        seed = seed * 1103515245u + 12345u;
        u32 k = (seed >> 16) % 8;
        return k == 0 ? 0 : k < 4 ? (s32)k : k < 7 ? (s32)(20 + (seed >> 8) % 12) : 5000;
    };
    s32 res = -1;
    // Every step with a budget reads a byte or ends the expansion.
    for (size_t calls = 0; res < 0 || (res == 0 && size > 0); calls++) {
        if (calls > 2 * file.size() + 64) {
            if (res < 0) abort();
            break;
        }
        s32 b = budget();
        if (b == 0) b = 1;
        res = fmt == PS_ZERO     ? ps_step_zero(&s, file.data(), file.size(), step.out(), size, b)
              : fmt == PS_RUNLEN ? ps_step_runlen(&s, file.data(), file.size(), step.out(), size, b)
                                 : ps_step_slide(&s, file.data(), file.size(), step.out(), size, b);
        if ((u32)(res < 0 ? -res : res) > size) abort();
    }
    step.check_margins();
    if (std::memcmp(one.out(), step.out(), size) != 0) abort();
    return 0;
}

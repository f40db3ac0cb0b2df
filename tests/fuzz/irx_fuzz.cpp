// libFuzzer target over the IOP module loader: the header and section
// checks, relocation, import binding and the start of a module, including
// the threads a module starts.
//
// Input: byte 0 chooses the form. Bit 0 set: the rest is a whole module
// image. Otherwise the rest is up to 16 patches of 5 bytes (16-bit offset,
// 8-bit mask index, 16-bit value) applied to a small valid module that
// relocates a HI16/LO16 pair, a jump and a word, imports three kernel
// functions and starts a thread that delays in a loop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/iop/iop.h"

namespace {

std::string base_module;

void put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) s[at + i] = (char)(v >> (8 * i));
}
uint32_t i_type(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF); }

std::string make_module() {
    // Text at 0: the start function, the thread, the import table.
    std::vector<uint32_t> text = {
        i_type(9, 29, 29, (uint32_t)-8),  // 0x00 addiu sp, sp, -8
        i_type(43, 29, 31, 0),            // 0x04 sw ra, 0(sp)
        i_type(15, 0, 4, 0),              // 0x08 lui a0, %hi(params)      HI16
        i_type(9, 4, 4, 0x100),           // 0x0C addiu a0, a0, %lo(params) LO16
        0x0C000000 | (0x70 >> 2),         // 0x10 jal CreateThread          26
        0,                                // 0x14
        4 << 21 | 2 << 16 | 0 << 11 | 37 | (0 << 21),  // 0x18 placeholder, fixed below
        0x0C000000 | (0x78 >> 2),         // 0x1C jal StartThread
        5 << 11 | 37,                     // 0x20 or a1, zero, zero
        i_type(35, 29, 31, 0),            // 0x24 lw ra, 0(sp)
        i_type(9, 29, 29, 8),             // 0x28 addiu sp, sp, 8
        31 << 21 | 8,                     // 0x2C jr ra
        i_type(9, 0, 2, 0),               // 0x30 addiu v0, zero, 0
        // The thread: DelayThread(1000) forever.
        i_type(9, 0, 4, 1000),            // 0x34 addiu a0, zero, 1000
        0x0C000000 | (0x80 >> 2),         // 0x38 jal DelayThread
        0,                                // 0x3C
        i_type(4, 0, 0, (uint32_t)-4),    // 0x40 b 0x34
        0,                                // 0x44
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // 0x48-0x6C padding to the table's stubs
    };
    text[6] = 2 << 21 | 4 << 11 | 37;  // or a0, v0, zero
    // The import table at 0x5C: header, name, then stubs at 0x70, 0x78, 0x80.
    text.resize(0x5C / 4);
    for (uint32_t w : {0x41E00000u, 0u, 0x101u}) text.push_back(w);
    text.push_back(0x61626874);  // "thba"
    text.push_back(0x00006573);  // "se"
    for (uint32_t n : {4u, 6u, 33u}) {
        text.push_back(0x03E00008);
        text.push_back(0x24000000 | n);
    }
    text.push_back(0);
    text.push_back(0);
    // Data at 0x100: the thread parameters (entry relocated as a word).
    std::vector<uint32_t> data = {0, 0, 0x34, 0x400, 10};
    std::vector<uint32_t> rel = {0x08, 5, 0x0C, 6, 0x10, 4, 0x1C, 4, 0x38, 4, 0x108, 2};
    std::string img(52, '\0');
    std::memcpy(&img[0], "\x7F" "ELF\x01\x01\x01", 7);
    img[16] = (char)0x80;
    img[17] = (char)0xFF;
    img[18] = 8;  // MIPS
    auto blob = [&](const std::vector<uint32_t>& words) {
        size_t at = img.size();
        img.resize(at + 4 * words.size());
        for (size_t i = 0; i < words.size(); i++) put32(img, at + 4 * i, words[i]);
        return (uint32_t)at;
    };
    uint32_t text_off = blob(text), data_off = blob(data), rel_off = blob(rel);
    uint32_t shoff = (uint32_t)img.size();
    struct Sh {
        uint32_t type, flags, addr, off, size;
    } shs[] = {{0, 0, 0, 0, 0},
               {1, 6, 0, text_off, (uint32_t)(4 * text.size())},
               {1, 3, 0x100, data_off, (uint32_t)(4 * data.size())},
               {8, 3, 0x120, 0, 0x40},
               {9, 0, 0, rel_off, (uint32_t)(4 * rel.size())}};
    for (const Sh& s : shs) {
        std::string h(40, '\0');
        put32(h, 4, s.type);
        put32(h, 8, s.flags);
        put32(h, 12, s.addr);
        put32(h, 16, s.off);
        put32(h, 20, s.size);
        img += h;
    }
    put32(img, 24, 0);      // entry
    put32(img, 32, shoff);  // section headers
    img[46] = 40;
    img[48] = (char)(sizeof shs / sizeof shs[0]);
    return img;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt_verbose = getenv("IRX_FUZZ_LOG") ? 2 : 0;
    iop_clock_manual = 1;
    iop_call_limit = 20000;  // random code cannot hold the IOP CPU forever
    base_module = make_module();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string image;
    if (data[0] & 1) {
        image.assign((const char*)data + 1, size - 1);
    } else {
        image = base_module;
        static const uint16_t masks[] = {0xFFFF, 0x00FF, 0xFF00, 0x0001, 0x8000, 0x001F, 0x03FF, 0xF000};
        for (size_t at = 1; at + 5 <= size && at < 1 + 16 * 5; at += 5) {
            size_t off = (size_t)(data[at] | data[at + 1] << 8) % image.size();
            uint16_t v = (uint16_t)((data[at + 3] | data[at + 4] << 8) & masks[data[at + 2] & 7]);
            image[off] = (char)(image[off] ^ (v & 0xFF));
            if (off + 1 < image.size()) image[off + 1] = (char)(image[off + 1] ^ (v >> 8));
        }
    }
    iop_lle_reset();
    iop_lle_place((const u8*)image.data(), (u32)image.size(), "fuzz.irx");
    // A few clock steps: timers, delays and the threads' next turns.
    for (int i = 0; i < 3; i++) {
        iop_clock_step();
        iop_lle_wait_idle(100);
    }
    return 0;
}

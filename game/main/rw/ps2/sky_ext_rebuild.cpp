// The raster extension of a blit source rebuilt for its new size and
// format: a single-level texture whose old upload packets are freed.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;

constexpr u32 CASE_WORDS = 69;

// The format cases. The executable's case table holds, by (format byte AND
// 0x6F) - 1, the address of the label inside the function whose case
// applies; each case ORs its PSM, palette and alpha bits into the TEX0
// words, and the last adds nothing. The labels' addresses are the
// executable's own: the binder below reads them from the table once the
// executable is loaded and binds each to its case's entry, so the rebuild
// knows a case by the entry the function table holds at the word it reads.
// A case's `index` is the word of the format it serves (code - 1), the
// word that names its label in the game's table.
template <int K>
void case_entry(EeCtx* c);
struct FormatCase {
    GuestFn entry;
    u32 index;
    u32 low, high;  // ORed into the TEX0 words
};
constexpr u32 NO_FORMAT = ~0u;  // the case of every other word
constexpr int CASES = 8, FORMAT_CASES = 7;
constexpr FormatCase CASE[CASES] = {
    {case_entry<0>, 0x00, 0xA00000, 0x2C},          // 1555: PSMCT16S, TCC 1, TFX 1
    {case_entry<1>, 0x20, 0x1300000, 0x2050002C},   // PAL8 | 1555: PSMT8, CPSM PSMCT16S, CLD 1, TCC 1, TFX 1
    {case_entry<2>, 0x24, 0x1300000, 0x2000002C},   // PAL8 | 8888: PSMT8, CPSM PSMCT32, CLD 1, TCC 1, TFX 1
    {case_entry<3>, 0x40, 0x1400000, 0x2050002C},   // PAL4 | 1555: PSMT4, CPSM PSMCT16S, CLD 1, TCC 1, TFX 1
    {case_entry<4>, 0x44, 0x1400000, 0x2000002C},   // PAL4 | 8888: PSMT4, CPSM PSMCT32, CLD 1, TCC 1, TFX 1
    {case_entry<5>, 0x05, 0x100000, 0},             // 888: PSMCT24
    {case_entry<6>, 0x04, 0, 0x2C},                 // 8888: PSMCT32, TCC 1, TFX 1
    {case_entry<7>, NO_FORMAT, 0, 0},               // nothing
};

// The name each case was last bound under, for its stop.
const char* case_name[CASES] = {};

// A case is entered only through the rebuild's dispatch on its table:
// reached from anywhere else it lacks the body's TEX0 words.
template <int K>
void case_entry(EeCtx* c) {
    if (case_name[K]) rt_fatal(c, "%s entered outside its case table", case_name[K]);
    rt_fatal(c, "_rwSkyRasterExtRebuild's format case %d entered outside its case table", K + 1);
}

// The case whose entry the function table holds at `to`, or null.
const FormatCase* case_at(u32 to) {
    const FuncTabEntry* e = rt_find(to);
    if (!e) return nullptr;
    for (const FormatCase& k : CASE)
        if (e->fn == k.entry) return &k;
    return nullptr;
}

// "_rwSkyRasterExtRebuild+0x1a0": a label's name, made once and kept for
// the whole run (the table in use points at it).
const char* label_name(u32 addr) {
    static std::set<std::string> names;
    char s[48];
    std::snprintf(s, sizeof s, "_rwSkyRasterExtRebuild+0x%x", addr - addr_of::_rwSkyRasterExtRebuild);
    return names.insert(s).first->c_str();
}

}  // namespace

GAME_FUNC(_rwSkyRasterExtRebuild, 0x1D3F30, SIZE_UNKNOWN) {
    enter(c, addr_of::_rwSkyRasterExtRebuild);
    u32 ras = arg(c, 0), ext = sky_raster_ext(c, ras);
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras), depth = R::depth.get(c, ras);
    u32 lw = (u32)(call<s32>(c, addr_of::_rwSkyRasterExtRebuild, _rwSkyFindMSB, (u32)(width - 1)) + 1) & 31;
    u32 lh = (u32)(call<s32>(c, addr_of::_rwSkyRasterExtRebuild, _rwSkyFindMSB, (u32)(height - 1)) + 1) & 31;
    u32 w = 1u << lw, h = 1u << lh;
    u32 bpp = ((u32)depth + 7) >> 3;
    u32 free_fn = rwFreeFn.get(c);
    for (u32 off = 56; off <= 84; off += 4) {
        if (u32 p = ld<u32>(c, ext + off)) {
            call(c, addr_of::_rwSkyRasterExtRebuild, free_fn, p);
            st<u32>(c, ext + off, 0);
        }
    }
    u32 tbw = w < 64 ? 1 : w / 64;
    u32 low = (lh & 3) << 30 | tbw << 14 | (lw & 0xF) << 26, high = (lh & 0xF) >> 2;
    RwSkyRasterExt::mipmapKL.set(c, ext, 0);
    u32 index = (u32)(R::cFormat.get(c, ras) & 0x6F) - 1;
    if (index < CASE_WORDS) {
        const u32 to = jump_word(c, skyExtRebuildCaseTable, index);
        const FormatCase* k = case_at(to);
        if (!k) {
            // Back to the entry, with the call's registers long gone: the
            // table is not the game's.
            if (to == addr_of::_rwSkyRasterExtRebuild)
                rt_fatal(c,
                         "_rwSkyRasterExtRebuild: case table word %u is %08X, its own entry, which is no format case",
                         index, to);
            return jump(c, to);
        }
        low |= k->low, high |= k->high;
    }
    RwSkyRasterExt::tex0Low.set(c, ext, low);
    RwSkyRasterExt::tex0High.set(c, ext, high);
    u32 uw = (u32)width, uh = (u32)height, pages;
    if (depth > 16) pages = ((uw + 63) / 64) * ((uh + 31) / 32);
    else if (depth == 16) pages = ((uw + 63) / 64) * ((uh + 63) / 64);
    else if (depth == 8) pages = ((uw + 127) / 128) * ((uh + 63) / 64);
    else pages = ((uw + 127) / 128) * ((uh + 127) / 128);
    bool palette = depth < 16;
    RwSkyRasterExt::texelBytes.set(c, ext, w * h * bpp);
    RwSkyRasterExt::paletteBytes.set(c, ext, palette ? 1 : 0);
    RwSkyRasterExt::gsWords.set(c, ext, pages * 2048 + (palette ? 4096 : 0));
    if (palette) RwSkyRasterExt::paletteOffset.set(c, ext, (pages * 2048 + 2048) >> 6);
    RwSkyRasterExt::miptbp1Low.set(c, ext, 0x4000);
    RwSkyRasterExt::miptbp2Low.set(c, ext, 0x4000);
    RwSkyRasterExt::miptbp1High.set(c, ext, 0x400004);
    RwSkyRasterExt::miptbp2High.set(c, ext, 0x400004);
    RwSkyRasterExt::tex1Low.set(c, ext, 0);
}

// The case table's labels bound to the cases' entries once the executable is
// loaded. The word of each format's own index names its case's label; every
// other word names one of those or one more label, the case that adds
// nothing. A label lies inside the function: a word-aligned address after
// its entry and below the table. An executable without the table (every
// word 0) binds nothing.
bool sky_rebuild_bind_cases(char* err, size_t n) {
    for (const char*& name : case_name) name = nullptr;
    u32 word[CASE_WORDS];
    u32 any = 0;
    for (u32 i = 0; i < CASE_WORDS; i++) any |= word[i] = rt_load_<u32>(rt_ptr(skyExtRebuildCaseTable + 4 * i));
    if (any == 0) return true;
    char why[160];
    auto refuse = [&](u32 i) {
        std::snprintf(err, n, "skyExtRebuildCaseTable word %u (format 0x%02X) is %08X, %s", i, i + 1, word[i], why);
        return false;
    };
    auto outside = [&](u32 i) {
        if (word[i] > addr_of::_rwSkyRasterExtRebuild && word[i] < skyExtRebuildCaseTable && (word[i] & 3) == 0)
            return false;
        std::snprintf(why, sizeof why, "no word-aligned address inside _rwSkyRasterExtRebuild (after %08X, below %08X)",
                      addr_of::_rwSkyRasterExtRebuild, skyExtRebuildCaseTable);
        return true;
    };
    u32 label[CASES] = {};
    for (int k = 0; k < FORMAT_CASES; k++) {
        const u32 i = CASE[k].index;
        if (outside(i)) return refuse(i);
        for (int j = 0; j < k; j++) {
            if (label[j] != word[i]) continue;
            std::snprintf(why, sizeof why, "as is word %u (format 0x%02X): two formats' cases share no label",
                          CASE[j].index, CASE[j].index + 1);
            return refuse(i);
        }
        label[k] = word[i];
    }
    u32 none_at = 0;  // the word that named the eighth label first
    for (u32 i = 0; i < CASE_WORDS; i++) {
        bool known = false;
        for (int k = 0; k < CASES; k++) known |= label[k] != 0 && word[i] == label[k];
        if (known) continue;
        if (outside(i)) return refuse(i);
        if (label[CASES - 1]) {
            std::snprintf(why, sizeof why, "a ninth label, beside the seven formats' and %08X of word %u",
                          label[CASES - 1], none_at);
            return refuse(i);
        }
        label[CASES - 1] = word[i];
        none_at = i;
    }
    for (int k = 0; k < CASES; k++) {
        if (!label[k]) continue;
        case_name[k] = label_name(label[k]);
        rt_functab_bind(label[k], CASE[k].entry, case_name[k]);
    }
    return true;
}
RT_LOAD_BINDER(sky_rebuild_bind_cases);

#include "support/game/title/title_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/common/choice_window/choice_window.h"
#include "game/common/info_window/info_ext.h"
#include "game/common/info_window/info_window.h"
#include "game/common/save/save_layout.h"
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_main.h"
#include "game/main/core/game_pad.h"
#include "game/title/title_layout.h"
#include "game/tmap/tmap.h"
#include "game/tmap/town/input_name_layout.h"
#include "support/game/tmap/town/input_name_data.h"
#include "support/game/common/save/save_image_data.h"
#include "support/game/common/save/save_row_sizes.h"

namespace title_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}

// Rows whose contents need more than the default stretch: the card
// check's listing table (16 entries of 64 bytes) and its 16-byte buffer,
// the information window's text buffer, and the save code's tables and
// records.
// (Functions, not objects: the numbering runs before the objects of
// default order are initialised.)
std::map<std::string, u32> row_sizes() {
    std::map<std::string, u32> m = {
        {"card check directory table", 16 * 64},
        {"card check directory buffer", 16},
        {"card check directory block", 16},
        // The information window's text: its two copies.
        {"INFOW_MsgBuff", 2 * infow::COPY_BYTES},
    };
    for (const SaveRowSize& s : SAVE_ROW_SIZES) m[s.name] = s.bytes;
    return m;
}

// The save code's place-name byte counts: their tables' stretches.
std::map<std::string, u32> row_counts() {
    return {
        {"SL_SlotPlaceNames1 bytes", 0x40},
        {"SL_SlotPlaceNames2 bytes", 0x40},
    };
}

using R = TitleDerivedValuesRows;

u32 data_end_ = 0;

u32 align16(u32 v) { return (v + 15) & ~15u; }

// The global a pair row names ("INPUTNAME_Columns lui in INPUTNAME_Task
// (...)"): the text before " lui" or " low half"; empty for any other row.
std::string pair_global(const std::string& name, bool& lui) {
    const size_t sp = name.find(' ');
    if (sp == std::string::npos) return {};
    for (const char* half : {" lui", " low half"}) {
        const size_t len = std::strlen(half);
        if (name.compare(sp, len, half) == 0 && (sp + len == name.size() || name[sp + len] == ' ')) {
            lui = half[1] == 'l' && half[2] == 'u';
            return name.substr(0, sp);
        }
    }
    return {};
}

[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr, "the title image's name keyboard: %s\n", why.c_str());
    std::abort();
}

// The name keyboard's data past the numbered rows, each global the code
// reaches through its relocated pairs in a stretch of its own, and its
// pairs' words naming it. A lui that several low halves share is linked
// once, each further low half alone; a low half that several luis share is
// paired with each further lui through a copy of itself in a spare word,
// which gives it the same value. A low half whose global has no lui of its own
// (the page-2 grid format under the page-1 format's lui) is placed in the
// 16-byte block of the global before it, so that the lui it is read with
// names it for any 16-byte aligned load base. The pad words are the main
// executable's; the task entry is the keyboard's task function; the state
// table's words are its labels, relocated.
void name_keyboard(module_image::ModuleImage& m, u32 from) {
    InputNameLayout& K = title_input_name;
    struct Halves {
        std::vector<u32> hi, lo;
    };
    std::map<std::string, Halves> halves;
    std::vector<std::string> order;
    size_t n = 0;
    const Off* rows = overlay_fixture::layout_rows(K, n);
    for (size_t i = 0; i < n; i++) {
        bool lui = false;
        const std::string g = pair_global(rows[i].name, lui);
        if (g.empty()) continue;
        if (!halves.count(g)) order.push_back(g);
        std::vector<u32>& v = lui ? halves[g].hi : halves[g].lo;
        if (std::find(v.begin(), v.end(), rows[i].off) == v.end()) v.push_back(rows[i].off);
    }
    u32 next = align16(from);
    auto claim = [&](const std::string& bytes, bool own_lui) {
        const u32 at = own_lui ? align16(next) : next;
        if (!own_lui && (at & ~15u) != ((at + (u32)bytes.size() - 1) & ~15u))
            refuse("a datum read with another global's lui leaves its 16-byte block");
        for (size_t k = 0; k < bytes.size(); k++) m.bytes.at(at + k) = bytes[k];
        next = at + (u32)bytes.size();
        return at;
    };
    std::map<std::string, u32> target;
    for (const input_name_data::Datum& d : input_name_data::data(K)) {
        bool lui = false;
        const std::string g = pair_global(d.row->name, lui);
        target[g] = claim(d.bytes, !halves[g].hi.empty());
    }
    const u32 table = claim(std::string(40, '\0'), true);
    const auto labels = input_name_data::state_labels(K);
    for (u32 s = 0; s < labels.size(); s++) m.pointer(table + 4 * s, labels[s]->off);
    target["INPUTNAME_StateTable"] = table;
    target["INPUTNAME_TaskEntry"] = K.INPUTNAME_Task.off;
    const std::map<std::string, u32> main_words = {{"PadTrigger", SYS_PadTrg.addr}, {"PadRepeat", SYS_PadRep.addr}};
    for (const std::string& g : order) {
        const Halves& h = halves[g];
        if (auto w = main_words.find(g); w != main_words.end()) {
            for (size_t k = 0; k < std::max(h.hi.size(), h.lo.size()); k++)
                m.pair_main(h.hi[std::min(k, h.hi.size() - 1)], h.lo[std::min(k, h.lo.size() - 1)], w->second);
            continue;
        }
        auto t = target.find(g);
        if (t == target.end()) refuse("no data for " + g);
        for (size_t k = 0; k < std::max(h.hi.size(), h.lo.size()); k++) {
            // A further low half under the global's lui shares it (the
            // loader links it alone); a further lui takes a spare low half.
            const u32 hi = k < h.hi.size() ? h.hi[k] : !h.hi.empty() ? h.hi[0] : claim(std::string(4, '\0'), true);
            const u32 lo = k < h.lo.size() ? h.lo[k] : claim(std::string(4, '\0'), true);
            m.pair(hi, lo, t->second);
        }
    }
    data_end_ = align16(next);
    if (data_end_ > SIZE) refuse("its data run past the image's end");
}

}  // namespace

Rows::Rows() {
    module_image::ImageRows& r = image_rows();
    r.add(title_layout);
    r.add(title_win);
    r.add(title_infow);
    r.add(title_choice);
    r.add(title_save);
    r.add(title_input_name);
    std::string why = r.number(ROWS_FROM, SIZE, row_sizes(), row_counts());
    if (!why.empty()) {
        std::fprintf(stderr, "the title image's rows: %s\n", why.c_str());
        std::abort();
    }
}

const module_image::ImageRows& rows() { return image_rows(); }

u32 data_end() { return data_end_; }

module_image::ModuleImage build() {
    const TitleLayout& L = title_layout;
    module_image::ModuleImage m(SIZE);
    // Code: a return in each function's first word (its translation runs).
    for (const Off* o : {&L.TITLE_StartTitle, &L.TITLE_TitleIsEnd, &L.TITLE_TitleTask}) m.put32(o->off, 0x03E00008u);
    // The game core enters the title through its two call words.
    m.main_call(GAME_SLOT_TITLE_START, L.TITLE_StartTitle.off);
    m.main_call(GAME_SLOT_TITLE_END, L.TITLE_TitleIsEnd.off);
    // The module's variables start at 0 (the image's zeroed data); its texts.
    m.put_text(L.InputCharaNamePad.off, NAME_PAD);
    m.put_text(L.InputCharaNameError.off, NAME_ERROR);
    m.put_text(L.stock_full_text.off, STOCK_FULL);
    for (u32 i = 0; i < 4; i++) m.bytes.at(L.stock_name_end.off + i) = STOCK_NAME_END[i];
    m.put_text(L.McCheckDirPattern.off, "/SAVEDATA*");
    m.put_text(L.McCheckFreeFormat.off, "card: %d free clusters\n");
    m.put_text(L.McCheckNeedFormat.off, "card: %d clusters needed\n");
    for (u32 k = 0; k < 16; k++) m.bytes.at(L.McCheckDirBlock.off + k) = (char)k;
    // The jump tables of the derived values: each kind takes the case of
    // its position, the words relocated. The enemy mounting kinds 0-5 take
    // the six mounting cases; the usable-item kinds 0-7 the first eight
    // icon cases, the piece kinds 0-5 the next six, the part kinds 0-12
    // the last three in turn.
    const Off R::*mount[] = {&R::GLB_SetEnemyUnitSobiIchi_88,  &R::GLB_SetEnemyUnitSobiIchi_98,
                             &R::GLB_SetEnemyUnitSobiIchi_A8,  &R::GLB_SetEnemyUnitSobiIchi_B8,
                             &R::GLB_SetEnemyUnitSobiIchi_120, &R::GLB_SetEnemyUnitSobiIchi_130};
    const Off R::*icon[] = {&R::GLB_SetItemIconKind_8C,  &R::GLB_SetItemIconKind_A4,  &R::GLB_SetItemIconKind_BC,
                            &R::GLB_SetItemIconKind_110, &R::GLB_SetItemIconKind_1A8, &R::GLB_SetItemIconKind_1C0,
                            &R::GLB_SetItemIconKind_1D8, &R::GLB_SetItemIconKind_25C, &R::GLB_SetItemIconKind_274,
                            &R::GLB_SetItemIconKind_2E0, &R::GLB_SetItemIconKind_338, &R::GLB_SetItemIconKind_350,
                            &R::GLB_SetItemIconKind_368, &R::GLB_SetItemIconKind_380, &R::GLB_SetItemIconKind_398,
                            &R::GLB_SetItemIconKind_3B0, &R::GLB_SetItemIconKind_3C8};
    for (u32 k = 0; k < 6; k++) m.pointer(L.GLB_SetEnemyUnitSobiIchi_table.off + 4 * k, (L.*mount[k]).off);
    // The party units' mounting kinds 0-5 take the six cases of their own
    // switch.
    const Off* unit_cases[] = {&L.GLB_SobiIchi_case0, &L.GLB_SobiIchi_case1, &L.GLB_SobiIchi_case2,
                               &L.GLB_SobiIchi_case3, &L.GLB_SobiIchi_case4, &L.GLB_SobiIchi_case5};
    for (u32 k = 0; k < 6; k++) m.pointer(L.GLB_SobiIchiJumpTbl.off + 4 * k, unit_cases[k]->off);
    for (u32 k = 0; k < 8; k++) m.pointer(L.GLB_SetItemIconKind_use_table.off + 4 * k, (L.*icon[k]).off);
    for (u32 k = 0; k < 6; k++) m.pointer(L.GLB_SetItemIconKind_piece_table.off + 4 * k, (L.*icon[8 + k]).off);
    for (u32 k = 0; k < 13; k++) m.pointer(L.GLB_SetItemIconKind_part_table.off + 4 * k, (L.*icon[14 + k % 3]).off);
    // The save code's data: the title carries the packing.
    save_image_data::put(m, title_save, true);
    name_keyboard(m, rows().data_end());
    // The call words: into the image's own functions, or the main
    // executable's.
    m.call_words(rows());
    return m;
}

}  // namespace title_image

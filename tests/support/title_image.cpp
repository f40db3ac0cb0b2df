#include "support/title_image.h"

#include <cstdio>
#include <cstdlib>

#include "game/common/choice_window/choice_window.h"
#include "game/common/info_window/info_window.h"
#include "game/common/save/save_layout.h"
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_main.h"
#include "game/title/title_layout.h"
#include "game/tmap/tmap.h"

namespace title_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}

// Rows whose contents need more than the default stretch: the card
// check's listing table (16 entries of 64 bytes) and its 16-byte buffer.
// (Functions, not objects: the numbering runs before the objects of
// default order are initialised.)
std::map<std::string, u32> row_sizes() {
    return {
        {"card check directory table", 16 * 64},
        {"card check directory buffer", 16},
        {"card check directory block", 16},
    };
}

// The save code's place-name byte counts: their tables' stretches.
std::map<std::string, u32> row_counts() {
    return {
        {"SL_SlotPlaceNames1 bytes", 0x40},
        {"SL_SlotPlaceNames2 bytes", 0x40},
    };
}

using R = TitleDerivedValuesRows;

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
    // The call words: into the image's own functions, or the main
    // executable's.
    m.call_words(rows());
    return m;
}

}  // namespace title_image

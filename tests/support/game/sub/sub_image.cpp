#include "support/game/sub/sub_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "game/common/choice_window/choice_window.h"
#include "game/common/info_window/info_ext.h"
#include "game/common/info_window/info_window.h"
#include "game/common/window_kit/win_common.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/game_pad.h"
#include "game/sento/sento_layout.h"
#include "game/sub/menu/menu_layout.h"
#include "support/game/fmap/events/event_fixture.h"
#include "support/game/fmap/field/field_fixture.h"
#include "support/game/fmap/field/field_globals.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace sub_image {

namespace {

module_image::ImageRows& image_rows() {
    static module_image::ImageRows r;
    return r;
}
u32 rows_from_ = 0, data_end_ = 0;

// The stretches are short: the image's four and a half thousand rows of
// unknown offset share the 0x3F000 bytes past its known code. A function
// takes 0x20 bytes unless its labels reach further (its code is the
// program's own, the image holds only its call words and pairs), a datum
// 0x40 unless its size is given, and so does a global of the field
// engine's pairs.
constexpr u32 CODE_LEAST = 0x20, DATA_LEAST = 0x40, GLOBAL_BYTES = 0x40;

// Rows whose contents need more than the default stretch: the map modules'
// tables and buffers as their fixtures give them, the information window's
// text (its two copies) and the field-use table.
// (A function, not an object: the numbering runs before the objects of
// default order are initialised.)
std::map<std::string, u32> row_sizes() {
    std::map<std::string, u32> m;
    for (auto sizes : {npc_row_sizes(), map_screen_row_sizes(), event_row_sizes()})
        for (const FieldRowSize& s : sizes) m[s.name] = std::max(m[s.name], s.bytes);
    m[sub_infow.INFOW_MsgBuff.name] = 2 * infow::COPY_BYTES;
    // The field-use table: 3 rows for items and 4 for techniques, of 6 bytes.
    m[sub_menu.SBMF_FieldUseTbl.name] = 6 * 7;
    return m;
}

// The globals' places: each in the image's data after the numbered rows,
// the globals of one lui together within one high half.
std::map<std::string, u32>& globals() {
    static std::map<std::string, u32> g;
    return g;
}

[[noreturn]] void refuse(const char* what, const std::string& why) {
    std::fprintf(stderr, "the sub-menu image's %s: %s\n", what, why.c_str());
    std::abort();
}

}  // namespace

Rows::Rows() {
    module_image::ImageRows& r = image_rows();
    r.add(sub_menu);
    r.add(sub_win);
    r.add(sub_choice);
    r.add(sub_infow);
    // Of the battle unit data's copy, the unit rows and the information
    // window's functions: its layout's other records (the calculation's, the
    // enemy AI's, the stage's, ...) are empty, the image does not carry that
    // code.
    r.add_rows(static_cast<SentoUnitRows&>(sub_units));
    r.add_rows(static_cast<InfoWinFuncRows&>(sub_units));
    r.add(sub_field);
    r.add(sub_seff);
    r.add(sub_meffect);
    r.add(sub_npc);
    r.add(sub_msf);
    r.add(sub_event);
    r.add(sub_map_screen);
    rows_from_ = r.past_known();
    // The object creation queue's byte count is a count the code reads, not
    // a place: the queue's own stretch.
    std::map<std::string, u32> counts;
    for (const FieldRowSize& s : field_global_sizes())
        if (std::string(s.name) == "FMAP_createObjList") counts[sub_npc.FMAP_createObjList_bytes.name] = s.bytes;
    std::string why = r.number(rows_from_, SIZE, row_sizes(), counts, CODE_LEAST, DATA_LEAST);
    if (!why.empty()) refuse("rows", why);
}

const module_image::ImageRows& rows() { return image_rows(); }
u32 rows_from() { return rows_from_; }
u32 data_end() { return data_end_; }

u32 global(const std::string& name) {
    return field_globals::find(globals(), name);
}

module_image::ModuleImage build() {
    const SubMenuLayout& L = sub_menu;
    module_image::ModuleImage m(SIZE);
    // The field engine's copy's globals after the numbered rows, its map
    // data area a global's stretch like the others: this image's data end
    // inside its bytes, where the field image's map data area runs past
    // its end.
    field_globals::Placed g = field_globals::put(m, rows(), sub_field, rows().data_end(), GLOBAL_BYTES, 0);
    if (g.end > SIZE) {
        char why[96];
        std::snprintf(why, sizeof why, "they need up to 0x%X, past the image's end 0x%X", g.end, SIZE);
        refuse("globals", why);
    }
    globals() = g.at;
    data_end_ = g.end;
    // The main task's state table: a handler per state, the words
    // relocated.
    const Off* states[SBMF_STATES] = {&L.SBMF_StartState,  &L.SBMF_ExitState,          &L.SBMF_TopMenuState,
                                      &L.SBMF_ItemState,   &L.SBMF_TechState,          &L.SBMF_SobiState,
                                      &L.SBMF_StatusState, &L.SBMF_ChangeMemberState, &L.SBMF_ConfigState,
                                      &L.SBMF_ZukanState};
    for (u32 s = 0; s < SBMF_STATES; s++) m.pointer(L.state_table.off + 4 * s, states[s]->off);
    // The exit's IsEnd table: the IsEnd of each panel and window the exit
    // closes, then the 0 that ends it.
    const Off* ends[] = {&L.SUBGAMEN_CmdPanelIsEnd,      &L.SUBGAMEN_CharaPanelIsEnd,    &L.SUBGAMEN_TimePanelIsEnd,
                         &L.SUBGAMEN_BGIsEnd,            &L.INFOW_IsEnd,                 &L.SUBGAMEN_SelectItemWinIsEnd,
                         &L.SUBGAMEN_SelectTechWinIsEnd, &L.SUBGAMEN_SelectTownWinIsEnd};
    for (u32 k = 0; k < std::size(ends); k++) m.pointer(L.isend_table.off + 4 * k, ends[k]->off);
    // The call words: into the image's own functions, or the main
    // executable's.
    m.call_words(rows());
    return m;
}

}  // namespace sub_image

/*
 * Places the map main state machine, the save code, the message windows and the two effect modules
 * in the field-map image, and keeps the copies of their rows in the other layouts in step. The
 * layouts are globals that hold copies of one another's rows, so fill_rows works in dependency
 * order: place a module, then copy its rows to its users. TearDown restores the layouts saved at
 * the start. The remaining methods are helpers that a test calls to set up work memory and fakes.
 */
#include "support/game/fmap/map_states/map_state_fixture.h"

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "support/game/common/save/save_row_sizes.h"

#include <string_view>
#include <unordered_map>

const MapStateLayout& MapStateFixture::M = fmap_map_state;
const SaveLayout& MapStateFixture::SV = fmap_save;

namespace {
// Bytes given to a module variable or table that needs more than the
// default stretch.
constexpr FieldRowSize OWN_ROW_SIZES[] = {
    {"CMMF_StateTable", 4 * 14},
    {"CMMF_CommonEventData", 0x400},
    {"CMMF_RestartEventData", 0x400},
    {"SNTEND_TexIdTbl", 4 * 71},
    {"MSF message windows", 0x1000},
    {"MSF double-byte code table", 2 * 160},
    {"MSF page buffer", 0x400},
    {"MEFFECT material entries", 8 * 434},
    {"MEFFECT instance records", 260 * 20},
};
// The save code's, then the others'.
constexpr auto ROW_SIZES = [] {
    // The length is the sum of both tables, so a row added to either is taken in without a change
    // here.
    std::array<FieldRowSize, std::size(SAVE_ROW_SIZES) + std::size(OWN_ROW_SIZES)> a{};
    size_t i = 0;
    for (const SaveRowSize& s : SAVE_ROW_SIZES) a[i++] = {s.name, s.bytes};
    for (const FieldRowSize& s : OWN_ROW_SIZES) a[i++] = s;
    return a;
}();
}  // namespace

std::span<const FieldRowSize> map_state_row_sizes() { return ROW_SIZES; }

// The position is the state number: CMMF_StateSubMenu is at index 3, the value a test reads from
// the work when the sub menu opens. The pointers lead into the layout passed in, which must
// outlive them.
std::array<const Off*, 14> map_state_routines(const MapStateLayout& M) {
    return {&M.CMMF_StateBoot,        &M.CMMF_StateExit,        &M.CMMF_StateWalk,      &M.CMMF_StateSubMenu,
            &M.CMMF_StateTalk,        &M.CMMF_StateSavePoint,   &M.CMMF_StateBigMap,    &M.CMMF_StateEvent,
            &M.CMMF_StateEffectReq,   &M.CMMF_StateItemBox,     &M.CMMF_StateAreaChange, &M.CMMF_StateEffectExit,
            &M.CMMF_StateEventRestart, &M.CMMF_StateGSysMenu};
}

// Indexed by request kind from 0, so CMMF_StateEvent_new_kind appears twice, for kinds 2 and 3.
std::array<const Off*, 7> map_post_event_labels(const MapStateLayout& M) {
    return {&M.CMMF_StateEvent_exit_11,  &M.CMMF_StateEvent_exit_12,     &M.CMMF_StateEvent_new_kind,
            &M.CMMF_StateEvent_new_kind, &M.CMMF_StateEvent_exit_battle, &M.CMMF_StateEvent_exit_13,
            &M.CMMF_StateEvent_talk_again};
}

void MapStateFixture::fill_rows() {
    EventFixture::fill_rows();
    if (HasFatalFailure()) return;
    // Saved before the first change below. The NPC and map-screen layouts are saved as their
    // MapMainRows part alone, the part that is overwritten here.
    saved_map_state_ = fmap_map_state;
    saved_seff_ = fmap_seff;
    saved_msf_ = fmap_msf;
    saved_meffect_ = fmap_meffect;
    saved_save_ = fmap_save;
    saved_npc_main_ = fmap_npc;
    saved_screen_main_ = fmap_map_screen;

    // The other map modules' rows as the event fixture left them; the screen
    // switch's effect table is the state machine's own function.
    MapStateLayout& m = fmap_map_state;
    static_cast<EventRows&>(m) = fmap_event;
    static_cast<MsfRows&>(m) = fmap_event;
    static_cast<MeffectRows&>(m) = fmap_event;
    static_cast<SeffRows&>(m) = fmap_event;
    static_cast<FieldRows&>(m) = fmap_event;
    static_cast<NpcRows&>(m) = fmap_event;
    static_cast<MapScreenRows&>(m) = fmap_event;
    // The copies above may have replaced this offset with the event fixture's, so the state
    // machine's own value is put back before its rows are placed.
    m.cmmf_get_sw_effect_info.off = saved_map_state_.cmmf_get_sw_effect_info.off;

    // The save code first, then the state machine over the same rows.
    auto [save_own, save_n] = fixture_plain_rows(static_cast<SaveRows&>(fmap_save));
    // Must come before the copy into `m` below, which would otherwise take save rows that have no
    // offsets yet.
    place_rows(fixture_layout_rows(fmap_save), {{save_own, save_n}}, {}, ROW_SIZES, SAVE_FUNCS, SAVE_FUNCS_END,
               SAVE_DATA, SAVE_DATA_END, "the save code");
    if (HasFatalFailure()) return;
    static_cast<SaveRows&>(m) = fmap_save;

    // The message windows, the map effects and the screen effects (over
    // the form layer's rows): every area calls them through its copy of
    // their rows.
    auto [msf_own, msf_n] = fixture_plain_rows(static_cast<MsfRows&>(fmap_msf));
    place_rows(fixture_layout_rows(fmap_msf), {{msf_own, msf_n}}, {}, ROW_SIZES, MSF_FUNCS, MSF_FUNCS_END, MSF_DATA,
               MSF_DATA_END, "the message windows");
    if (HasFatalFailure()) return;
    auto [meffect_own, meffect_n] = fixture_plain_rows(static_cast<MeffectRows&>(fmap_meffect));
    place_rows(fixture_layout_rows(fmap_meffect), {{meffect_own, meffect_n}}, {}, ROW_SIZES, MEFFECT_FUNCS,
               MEFFECT_FUNCS_END, MEFFECT_DATA, MEFFECT_DATA_END, "the map effects");
    if (HasFatalFailure()) return;
    // The screen effects build on the form layer's rows, so the message windows have to be placed
    // before this copy and the screen effects after it.
    static_cast<MsfFormRows&>(fmap_seff) = fmap_msf;
    auto [seff_own, seff_n] = fixture_plain_rows(static_cast<SeffRows&>(fmap_seff));
    place_rows(fixture_layout_rows(fmap_seff), {{seff_own, seff_n}}, {}, ROW_SIZES, SEFF_FUNCS, SEFF_FUNCS_END, SEFF_DATA,
               SEFF_DATA_END, "the screen effects");
    if (HasFatalFailure()) return;
    // Each assignment replaces just the MsfRows part of the target layout and leaves its other
    // rows alone.
    for (MsfRows* r : {static_cast<MsfRows*>(&m), static_cast<MsfRows*>(&fmap_event)}) *r = fmap_msf;
    for (MeffectRows* r : {static_cast<MeffectRows*>(&m), static_cast<MeffectRows*>(&fmap_event)}) *r = fmap_meffect;
    static_cast<SeffRows&>(m) = fmap_seff;
    static_cast<SeffRows&>(fmap_event) = fmap_seff;

    Off sw[] = {m.cmmf_get_sw_effect_info};
    auto [own, own_n] = fixture_plain_rows(static_cast<MapStateRows&>(m));
    auto [menu, menu_n] = fixture_plain_rows(static_cast<MapMenuRows&>(m));
    auto [main, main_n] = fixture_plain_rows(static_cast<MapMainRows&>(m));
    // Runs last because `m` now holds the final offsets of the modules it calls. Its own three row
    // groups and the switch-effect row are the ones named for placing.
    place_rows(fixture_layout_rows(m), {{own, own_n}, {menu, menu_n}, {main, main_n}, {sw, 1}}, {}, ROW_SIZES,
               MAP_STATE_FUNCS, MAP_STATE_FUNCS_END, MAP_STATE_DATA, MAP_STATE_DATA_END, "the map state machine");
    if (HasFatalFailure()) return;

    // The other map modules call the state machine through their copies of
    // its rows.
    static_cast<MapMainRows&>(fmap_event) = m;
    static_cast<MapMainRows&>(fmap_npc) = m;
    static_cast<MapMainRows&>(fmap_map_screen) = m;
    fmap_event.cmmf_get_sw_effect_info.off = m.cmmf_get_sw_effect_info.off;
}

void MapStateFixture::SetUp() {
    EventFixture::SetUp();
    if (HasFatalFailure()) return;
    fmap_field_callees.seff = &fmap_seff;
    fmap_field_callees.meffect = &fmap_meffect;
    // The map-menu task cell: its relocated pair and the clearing store's
    // low half (`sw zero, lo(cell)(at)`).
    wr32(c, MAP_MENU_CELL, 0);
    put_pair(at(M.MNMF_MapMenuTaskRec_hi), at(M.MNMF_MapMenuTaskRec_lo), MAP_MENU_CELL);
    // The store sign-extends its low half: 0x1DBFFF0 gives 0xFFF0, which counts as -16, so the
    // base register has to hold 0x1DC0000. The word written is 0xAC20FFF0.
    u32 lo = MAP_MENU_CELL & 0xFFFF;
    wr32(c, at(M.MNMF_MapMenuTaskRec_clr), 0xAC200000u | lo);
}

void MapStateFixture::TearDown() {
    fmap_map_state = saved_map_state_;
    fmap_seff = saved_seff_;
    fmap_msf = saved_msf_;
    fmap_meffect = saved_meffect_;
    fmap_save = saved_save_;
    // Assigning through the base part restores these rows without touching the rest of the layout,
    // which is left to the base TearDown.
    static_cast<MapMainRows&>(fmap_npc) = saved_npc_main_;
    static_cast<MapMainRows&>(fmap_map_screen) = saved_screen_main_;
    EventFixture::TearDown();
}

u32 MapStateFixture::main_work() {
    // Clears 37 words, up to 0x1DBFE94, well below the map-menu cell. The address is the same on
    // each call, so a second call wipes the first record.
    for (u32 k = 0; k < 148; k += 4) wr32(c, MAIN_WORK + k, 0);
    return MAIN_WORK;
}

void MapStateFixture::map_area(u16 area, u16 no, u16 kind) {
    // The three values are captured by copy, as the fake outlives this call. Argument 0, the map
    // number, is ignored. Arguments 1 to 3 are output addresses, and a zero one is skipped: with
    // area 2, no 5, kind 1 and a zero second output, just 2 and 1 are written.
    fake(at(M.FMAP_getMapAreaNo), [=](EeCtx* c) {
        const u16 out[] = {area, no, kind};
        for (u32 i = 0; i < 3; i++)
            if (arg(c, 1 + i)) wr16(c, arg(c, 1 + i), out[i]);
    });
}

void MapStateFixture::host_event_vars() {
    vars.clear(), arrays.clear();
    // Indexing the map creates a missing entry as 0, which is why an unset variable reads 0. It
    // also means that a read leaves an entry behind in `vars`, and likewise in `arrays`, whose key
    // is the pair of number and element.
    fake(dll_main_calls.EvtGetHensu.addr, [this](EeCtx* c) { ret(c, vars[arg(c, 0)]); });
    fake(dll_main_calls.EvtSetHensu.addr, [this](EeCtx* c) { vars[arg(c, 0)] = arg<s32>(c, 1); });
    fake(dll_main_calls.EvtGetHairetsu.addr, [this](EeCtx* c) { ret(c, arrays[{arg(c, 0), arg(c, 1)}]); });
    fake(dll_main_calls.EvtSetHairetsu.addr, [this](EeCtx* c) { arrays[{arg(c, 0), arg(c, 1)}] = arg<s32>(c, 2); });
}

void MapStateFixture::fake_screen_calls() {
    // Within this loop `at` is the address being faked and hides the at() used elsewhere.
    for (u32 at : {addr_of::SWEF_FadeIn, addr_of::SWEF_FadeOut, addr_of::SWEF_BlurMake, addr_of::SWEF_BlurStart,
                   addr_of::SWEF_BlurStop, addr_of::SNDDRV_StartSound, addr_of::SNDDRV_StopSound})
        fake(at);
    // Reads the member when the call happens, so a test can change `fade_busy` between frames
    // without faking again. `sound_stat` works the same way.
    fake(addr_of::SWEF_FadeSync, [this](EeCtx* c) { ret(c, fade_busy ? 1 : 0); });
    fake(addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, sound_stat); });
}

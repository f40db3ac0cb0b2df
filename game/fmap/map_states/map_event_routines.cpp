// The event state's small routines: the preparation of a subject event's
// variables, the area-exit mark, the talk and game-system menu searches,
// the NPC information and item box look-ups in the map's message files,
// and whether an item box is still closed.
#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"

namespace {
using TE = CMMF_TalkEntry;
using SM = CMMF_SysMenuEntry;
using NI = CMMF_NpcInfoRecF;
using IB = CMMF_ItemBoxRecF;

constexpr u32 MOVE_SUBJECT = 0x100000;  // the subject is a door or object: it may move the player
constexpr s32 ID_KIND_OBJECT = 2;
constexpr s32 SHIP_IDS[] = {740, 741};
constexpr s32 TALK_TABLES = 6;
constexpr s32 TALK_FAR_ID = 2700;  // tables 4 and 5: ids from here are kind 5
constexpr s32 SYS_MENU_NEVER[] = {1256, 1260};

void set_subject(EeCtx* c, u32 self, s32 id, s32 flag) {
    call(c, self, dll_main_calls.EvtSetHensu, 0u, id);
    call(c, self, dll_main_calls.EvtSetHensu, 1u, flag);
}

void mark_object_subject(EeCtx* c, const MapStateLayout& L, u32 self, u32 work, s32 id) {
    if (call<s32>(c, self, L.at(c, L.FMAP_ChkID), id) == ID_KIND_OBJECT)
        CMMF_MainWork::flags.set(c, work, CMMF_MainWork::flags.get(c, work) | MOVE_SUBJECT);
}

void CMMF_EventPrepTouch_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_EventPrepTouch);
    u32 work = arg(c, 0);
    s32 id = arg<s16>(c, 1);
    mark_object_subject(c, L, self, work, id);
    set_subject(c, self, id, 1);
    ret(c, 2);
}

// The ship's two ids are never a moving subject, whatever their id kind.
void CMMF_EventPrepExamine_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_EventPrepExamine);
    u32 work = arg(c, 0);
    s32 id = arg<s16>(c, 1);
    if (id != SHIP_IDS[0] && id != SHIP_IDS[1]) mark_object_subject(c, L, self, work, id);
    set_subject(c, self, id, 0);
    ret(c, 2);
}

void CMMF_EventPrepTalk_body(EeCtx* c, const MapStateLayout& L) {
    set_subject(c, L.at(c, L.CMMF_EventPrepTalk), arg<s16>(c, 0), 1);
    ret(c, 2);
}

void CMMF_MarkAreaExit_body(EeCtx* c, const MapStateLayout&) {
    st<u8>(c, arg(c, 0), 1);
    ret(c, 1);
}

enum class Talk { Found, NotFound, Stop };

// One talk table: the first row of the current map with the id.
Talk search_talk_table(EeCtx* c, const MapStateLayout& L, s32 t, s32 id, const u32 out[4]) {
    u32 rows = ld<u32>(c, L.at(c, L.CMMF_TalkTable) + 4 * (u32)t);
    if (rows == 0) return Talk::NotFound;
    u16 map = GlbMapNo.get(c);
    for (u32 i = 0;; i++) {
        u32 row = rows + TE::SIZE * i;
        s32 rid = TE::id.get(c, row);
        if (rid < 0) return Talk::NotFound;
        if (TE::map_no.get(c, row) != map || rid != id) continue;
        st<u16>(c, out[1], (u16)i);
        st<u16>(c, out[2], TE::param.get(c, row));
        st<u16>(c, out[3], (u16)(s16)TE::turn_mode.get(c, row));
        u16 kind = (u16)t;
        if (t == 1)
            kind = TE::sub_kind.get(c, row) == 0 ? 2 : 1;
        else if (t == 4)
            kind = id >= TALK_FAR_ID ? 5 : 4;
        else if (t == 5) {
            if (id < TALK_FAR_ID) return Talk::Stop;
            kind = 5;
        }
        st<u16>(c, out[0], kind);
        return Talk::Found;
    }
}

// (id, kind out, row index out, parameter out, turn mode out, table or
// negative for all six). Table 5 falls back to table 0.
void CMMF_FindTalkEntry_body(EeCtx* c, const MapStateLayout& L) {
    s32 id = arg<s16>(c, 0);
    u32 out[4] = {arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4)};
    s32 table = arg<s32>(c, 5);
    s32 first = table < 0 ? 0 : table, last = table < 0 ? TALK_TABLES - 1 : table;
    for (s32 t = first; t <= last; t++) {
        Talk r = search_talk_table(c, L, t, id, out);
        if (r == Talk::Found) return ret(c, 1);
        if (r == Talk::Stop) break;
    }
    if (table == 5) return ret(c, search_talk_table(c, L, 0, id, out) == Talk::Found ? 1 : 0);
    ret(c, 0);
}

// (id, third parameter out, first out, second out).
void CMMF_FindSysMenuEntry_body(EeCtx* c, const MapStateLayout& L) {
    s32 id = arg<s16>(c, 0);
    u32 third = arg(c, 1), first = arg(c, 2), second = arg(c, 3);
    if (id == SYS_MENU_NEVER[0] || id == SYS_MENU_NEVER[1]) return ret(c, 0);
    for (u32 row = L.at(c, L.CMMF_SysMenuTable);; row += SM::SIZE) {
        s32 rid = SM::id.get(c, row);
        if (rid < 0) return ret(c, 0);
        if (rid != id) continue;
        st<u16>(c, first, SM::first.get(c, row));
        st<u16>(c, second, SM::second.get(c, row));
        st<u16>(c, third, SM::third.get(c, row));
        return ret(c, 1);
    }
}

// The rows a message file look-up gives and their count (0 without data).
std::pair<u32, s32> file_rows(EeCtx* c, u32 self, u32 getter) {
    GuestFrame f(c, 4);
    u32 count = f.addr(0);
    st<s32>(c, count, 0);
    u32 rows = call<u32>(c, self, getter, count);
    if (rows == 0) return {0, 0};
    return {rows, ld<s32>(c, count)};
}

void CMMF_FindNpcInfo_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_FindNpcInfo);
    u16 id = arg<u16>(c, 0);
    auto [rows, n] = file_rows(c, self, L.at(c, L.EVMF_GetNpcInfo));
    u16 map = GlbMapNo.get(c);
    for (s32 i = 0; i < n; i++) {
        u32 row = rows + NI::SIZE * (u32)i;
        if (NI::map_no.get(c, row) == map && NI::npc_id.get(c, row) == id) return ret(c, row);
    }
    ret(c, 0);
}

void CMMF_DoEvent_CheckItemBox_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_DoEvent_CheckItemBox);
    s32 id = arg<s16>(c, 0);
    auto [rows, n] = file_rows(c, self, L.at(c, L.EVMF_GetItemBoxInfo));
    for (s32 i = 0; i < n; i++) {
        u32 row = rows + IB::SIZE * (u32)i;
        if (IB::id.get(c, row) == id) return ret(c, row);
    }
    ret(c, 0);
}

// 1 while the box has no row or its opened flag is 0.
void CMMF_IsItemBoxClosed_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_IsItemBoxClosed);
    s32 id = arg<s16>(c, 0);
    if (call<u32>(c, self, L.at(c, L.CMMF_DoEvent_CheckItemBox), id) == 0) return ret(c, 1);
    s32 opened = call<s32>(c, self, dll_main_calls.EvtGetHairetsu, IB::flag_array(id), IB::flag_element(id));
    ret(c, opened == 0 ? 1 : 0);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_event_routine_funcs[] = {
    {&L.CMMF_EventPrepTouch, SIZE_UNKNOWN, layout_entry<L, CMMF_EventPrepTouch_body>},
    {&L.CMMF_EventPrepExamine, SIZE_UNKNOWN, layout_entry<L, CMMF_EventPrepExamine_body>},
    {&L.CMMF_EventPrepTalk, SIZE_UNKNOWN, layout_entry<L, CMMF_EventPrepTalk_body>},
    {&L.CMMF_MarkAreaExit, SIZE_UNKNOWN, layout_entry<L, CMMF_MarkAreaExit_body>},
    {&L.CMMF_FindTalkEntry, SIZE_UNKNOWN, layout_entry<L, CMMF_FindTalkEntry_body>},
    {&L.CMMF_FindSysMenuEntry, SIZE_UNKNOWN, layout_entry<L, CMMF_FindSysMenuEntry_body>},
    {&L.CMMF_FindNpcInfo, SIZE_UNKNOWN, layout_entry<L, CMMF_FindNpcInfo_body>},
    {&L.CMMF_DoEvent_CheckItemBox, SIZE_UNKNOWN, layout_entry<L, CMMF_DoEvent_CheckItemBox_body>},
    {&L.CMMF_IsItemBoxClosed, SIZE_UNKNOWN, layout_entry<L, CMMF_IsItemBoxClosed_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_event_routines, "the event state's routines", map_event_routine_funcs);

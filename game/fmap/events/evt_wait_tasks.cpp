// The event wait tasks that poll the state of a command's work once a frame
// and, when it is over, make their end action and release their wait
// entry. They differ only in what they ask and what they take for done, so
// they are rows of one table run by one body; each row's task is a function
// of its own over that body.
#include "game/fmap/events/evt_wait_tasks.h"

#include <iterator>

#include "game/fmap/events/event_dispatch.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/evt.h"

namespace {

// What a query is given: nothing, the work's value at +8 at a width, or a
// constant.
enum WaitArgKind : u8 { WA_NONE, WA_S16, WA_U16, WA_S32, WA_INT };
// When a query's answer says done: equal to the value, not equal to it, or
// a sound's state 4 (played to its end) or 0 (not playing).
enum WaitDoneKind : u8 { WD_EQ, WD_NE, WD_SOUND_OVER };

// Where a query's answer comes from: a call, a call of another overlay's
// routine through its patched call word, or the event effect table's entry
// for the work's slot.
enum WaitSource : u8 { WS_UNUSED, WS_CALL, WS_IMPORT, WS_EFFECT_SLOT };

struct WaitQuery {
    WaitSource src = WS_UNUSED;
    EvtCallee fn{};
    const Off EventLayout::* import = nullptr;
    WaitArgKind arg = WA_NONE;
    s32 arg_value = 0;
    WaitDoneKind done = WD_EQ;
    s32 value = 0;
};
constexpr int WAIT_QUERIES = 3;

using WaitEnd = void (*)(EeCtx* c, const EventLayout& L, u32 self);

struct WaitMember {
    const Off EventLayout::* task;
    WaitQuery q[WAIT_QUERIES];  // asked in order, each only when the one before said done
    WaitEnd end = nullptr;      // before the release
    const Off EventLayout::* clear_after = nullptr;  // a flag word cleared after the release
};

// ---- End actions ----------------------------------------------------------------

void end_pachi_reset(EeCtx* c, const EventLayout& L, u32 self) { call(c, self, L.at(c, L.EVPF_PachiReset)); }
void end_pachi_start(EeCtx* c, const EventLayout& L, u32 self) { call(c, self, L.at(c, L.EVPF_PachiStart)); }

// A sound's end sets the message window's trigger once: only while the
// request word holds 0, which it then leaves at -1.
void end_sound_trigger(EeCtx* c, const EventLayout& L, u32 self) {
    if ((s32)ld<u32>(c, L.at(c, L.EVENT_MsgTriggerReq)) != 0) return;
    call(c, self, L.at(c, L.EVMF_SetTrigger), 0u, 1u);
    st<u32>(c, L.at(c, L.EVENT_MsgTriggerReq), 0xFFFFFFFFu);
}

// The answer of the floor list goes to event variable 7: the chosen floor,
// or 0 when the list was left with any other button.
constexpr u16 FLOOR_VARIABLE = 7;
constexpr s32 BUTTON_CHOSEN = 1;
void end_floor_list(EeCtx* c, const EventLayout& L, u32 self) {
    s32 value = 0;
    if (call<s32>(c, self, L.call_target(c, L.EvList_GetPressButton_jal)) == BUTTON_CHOSEN)
        value = call<s32>(c, self, L.call_target(c, L.EvList_GetFloorNo_jal));
    call(c, self, dll_main_calls.EvtSetHensu, (u32)FLOOR_VARIABLE, (u32)value);
    call(c, self, L.call_target(c, L.EvList_Close_jal));
}

// ---- The members ------------------------------------------------------------------

// A call of `fn` with the argument, done when the answer is (or is not) `value`.
constexpr WaitQuery ask(EvtCallee fn, WaitArgKind a, s32 v, WaitDoneKind done, s32 value) {
    return {WS_CALL, fn, nullptr, a, v, done, value};
}
constexpr WaitQuery ask_row(const Off EventLayout::* fn, WaitArgKind a, WaitDoneKind done, s32 value) {
    return ask(ev_row(fn), a, 0, done, value);
}
constexpr WaitQuery model_query(const Off EventLayout::* fn) { return ask_row(fn, WA_S16, WD_EQ, 0); }
constexpr WaitQuery ship_query(const Off EventLayout::* fn) { return ask_row(fn, WA_S16, WD_EQ, 1); }
constexpr WaitQuery ADX_READ = ask(ev_main(&DllMainCalls::SNDDRV_ReadAdxDataEndChk), WA_NONE, 0, WD_EQ, 1);
constexpr WaitQuery SOZAI_ALL = ask(ev_row(&EventLayout::sozai_get_stat), WA_INT, -1, WD_EQ, 1);

using E = EventLayout;
constexpr WaitMember wait_members[] = {
    {&E::EVENT_WaitMoveModelTask, {model_query(&E::FMAP_statMoveModel)}},
    {&E::EVENT_WaitTurnModelTask, {model_query(&E::FMAP_statTurnModel)}},
    {&E::EVENT_WaitMotionModelTask, {model_query(&E::FMAP_statMotionModel)}},
    {&E::EVENT_WaitNeckModelTask, {model_query(&E::FMAP_statNeckModel)}},
    {&E::EVENT_WaitLoadAllTask,
     {ask_row(&E::FMAP_CreateObjStatAll, WA_NONE, WD_EQ, 0), ADX_READ, SOZAI_ALL},
     end_pachi_reset},
    {&E::EVENT_WaitAdxReadTask, {ADX_READ}},
    {&E::EVENT_WaitSozaiTask, {SOZAI_ALL}},
    {&E::EVENT_WaitSozaiGroupTask,
     {ask(ev_row(&E::sozai_get_stat), WA_INT, 3, WD_NE, 0)},
     nullptr,
     &E::EVENT_SozaiGroupWait},
    {&E::EVENT_WaitSoundEndTask,
     {ask(ev_addr(addr_of::SNDDRV_GetStat), WA_U16, 0, WD_SOUND_OVER, 0)},
     end_sound_trigger},
    {&E::EVENT_WaitMonitorTask, {ask_row(&E::CPT_GetMonitorStat, WA_S32, WD_EQ, 0)}},
    {&E::EVENT_WaitScreenEffectTask, {ask_row(&E::SeffRows::query, WA_S32, WD_EQ, 0)}},
    {&E::EVENT_WaitEffectTask, {{WS_EFFECT_SLOT, {}, nullptr, WA_S32, 0, WD_EQ, -1}}},
    {&E::EVENT_WaitSceneTask, {ask_row(&E::EvtScene_EndChk, WA_NONE, WD_EQ, 1)}, end_pachi_start},
    {&E::EVENT_WaitCharFaceTask, {ask_row(&E::CHARFACE_IsEndLoad, WA_NONE, WD_EQ, 1)}},
    {&E::EVENT_WaitToujyoTask, {ship_query(&E::FMAP_IventStatToujyo)}},
    {&E::EVENT_WaitRirikuTask, {ship_query(&E::FMAP_IventStatRiriku)}},
    {&E::EVENT_WaitTyakurikuTask, {ship_query(&E::FMAP_IventStatTyakuriku)}},
    {&E::EVENT_WaitOriruTask, {ship_query(&E::FMAP_IventStatOriru)}},
    {&E::EVENT_WaitUtyuidoTask, {ship_query(&E::FMAP_IventStatUtyuido)}},
    {&E::EVENT_WaitVrekReloadTask, {ask_row(&E::FMAP_chkVrekReloadIsEnd, WA_NONE, WD_NE, 0)}},
    {&E::EVENT_WaitFloorListTask, {{WS_IMPORT, {}, &E::EvList_GetStat_jal, WA_NONE, 0, WD_EQ, 2}}, end_floor_list},
};

constexpr size_t member(const Off EventLayout::* task) {
    for (size_t i = 0; i < std::size(wait_members); i++)
        if (wait_members[i].task == task) return i;
    throw "no such wait member";
}

// One query's answer, taken for done or not.
bool query_done(EeCtx* c, const EventLayout& L, u32 self, u32 work, const WaitQuery& q) {
    u32 a = 0;
    switch (q.arg) {
    case WA_NONE: break;
    case WA_S16: a = (u32)(s32)(s16)ld<u32>(c, work + 8); break;
    case WA_U16: a = (u16)ld<u32>(c, work + 8); break;
    case WA_S32: a = ld<u32>(c, work + 8); break;
    case WA_INT: a = (u32)q.arg_value; break;
    }
    s32 r = 0;
    switch (q.src) {
    case WS_UNUSED: return true;
    case WS_CALL: r = call<s32>(c, self, evt_callee(c, L, q.fn), a); break;
    case WS_IMPORT: r = call<s32>(c, self, L.call_target(c, L.*q.import)); break;
    case WS_EFFECT_SLOT: r = (s32)ld<u32>(c, L.at(c, L.EVENT_EffectTbl) + 4 * a); break;
    }
    switch (q.done) {
    case WD_EQ: return r == q.value;
    case WD_NE: return r != q.value;
    case WD_SOUND_OVER: return r == 4 || r == 0;
    }
    return false;
}

// Every frame (a0 = the task's record): the member's queries in order; when
// all say done, its end action and the release.
template <size_t I>
void wait_body(EeCtx* c, const EventLayout& L) {
    constexpr const WaitMember& m = wait_members[I];
    u32 self = L.at(c, L.*m.task);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    for (const WaitQuery& q : m.q)
        if (!query_done(c, L, self, work, q)) return;
    if constexpr (m.end != nullptr) m.end(c, L, self);
    event_release(c, self, rec);
    if constexpr (m.clear_after != nullptr) st<u32>(c, L.at(c, L.*m.clear_after), 0);
}

#define WAIT_TASK(name) {&L.name, SIZE_UNKNOWN, layout_entry<L, wait_body<member(&EventLayout::name)>>}
template <const EventLayout& L>
constexpr LayoutFunc evt_wait_funcs[] = {
    WAIT_TASK(EVENT_WaitMoveModelTask),   WAIT_TASK(EVENT_WaitTurnModelTask), WAIT_TASK(EVENT_WaitMotionModelTask),
    WAIT_TASK(EVENT_WaitNeckModelTask),   WAIT_TASK(EVENT_WaitLoadAllTask),   WAIT_TASK(EVENT_WaitAdxReadTask),
    WAIT_TASK(EVENT_WaitSozaiTask),       WAIT_TASK(EVENT_WaitSozaiGroupTask), WAIT_TASK(EVENT_WaitSoundEndTask),
    WAIT_TASK(EVENT_WaitMonitorTask),     WAIT_TASK(EVENT_WaitScreenEffectTask), WAIT_TASK(EVENT_WaitEffectTask),
    WAIT_TASK(EVENT_WaitSceneTask),       WAIT_TASK(EVENT_WaitCharFaceTask),  WAIT_TASK(EVENT_WaitToujyoTask),
    WAIT_TASK(EVENT_WaitRirikuTask),      WAIT_TASK(EVENT_WaitTyakurikuTask), WAIT_TASK(EVENT_WaitOriruTask),
    WAIT_TASK(EVENT_WaitUtyuidoTask),     WAIT_TASK(EVENT_WaitVrekReloadTask), WAIT_TASK(EVENT_WaitFloorListTask),
};
#undef WAIT_TASK
static_assert(std::size(evt_wait_funcs<fmap_event>) == std::size(wait_members));
}  // namespace

EVENT_REGISTER(evt_wait, "the event wait tasks", evt_wait_funcs);

void event_release(EeCtx* c, u32 self, u32 rec) {
    u32 work = ld<u32>(c, rec + 4);
    u32 entry = EVTHI_WaitTbl + 8 * (u32)EVENT_WaitWork::slot.get(c, work);
    if (EVTHI_WaitEntry::word.get(c, entry) == rec) {
        EVTHI_WaitEntry::word.set(c, entry, 0);
        EVTHI_WaitEntry::state.set(c, entry, EVT_WAIT_END);
    }
    call(c, self, addr_of::SYS_DelTask, rec);
}

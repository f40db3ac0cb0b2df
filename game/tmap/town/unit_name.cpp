// Renaming a unit at the hangar: a small task that runs the name-entry
// keyboard for the unit, writes the trimmed name into the unit's record
// when the player decides, fades out, closes the keyboard and ends.
#include "game/fmap/fmap.h"
#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/town/town_records.h"

namespace {
using W = INPUTVREKNAME_Work;

// The task moves through these in order and does one state's work per run; ST_WAIT and the two
// after it repeat until the call they poll gives the awaited answer.
constexpr u8 ST_OPEN = 0, ST_WAIT = 1, ST_FADE_OUT = 2, ST_CLOSING = 3;
// The two keyboard results that end ST_WAIT; on any other value the task keeps waiting.
constexpr s32 DECIDED = 10, CANCELLED = 2;
constexpr u32 PRIORITY = 110;
// The name field is trimmed as sixteen characters, two at a time.
constexpr s32 FIELD_CHARS = 16;

// Registers the task and seeds its work. The unit argument is sign-extended from 16 bits, so a
// complemented stock index stays negative: 0xFFFD becomes -3, which decide turns into stock index
// 2.
void INPUTVREKNAME_Start_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.INPUTVREKNAME_Start);
    s32 unit = (s32)(s16)arg(c, 0);
    u32 entry = L.pair(c, L.INPUTVREKNAME_TaskEntry_INPUTVREKNAME_Start_hi, L.INPUTVREKNAME_TaskEntry_INPUTVREKNAME_Start_lo);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, entry, W::SIZE, PRIORITY);
    st<u32>(c, L.pair(c, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_Start_hi, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_Start_lo), rec);
    rec = ld<u32>(c, L.pair(c, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_Start_hi, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_Start_read_lo));
    if (rec == 0)
        sys_error2(c, self,
                   L.pair(c, L.INPUTVREKNAME_ErrorMsg_INPUTVREKNAME_Start_hi, L.INPUTVREKNAME_ErrorMsg_INPUTVREKNAME_Start_lo));
    u32 w = SYS_TaskRec::work.get(c, rec);
    // The task's first run reads both fields: the state picks the opening step, and the unit goes
    // to the keyboard and later selects the record to rename.
    W::unit.set(c, w, unit);
    W::state.set(c, w, ST_OPEN);
}

// Gives 1 while the task record word is 0. The task clears that word only after the keyboard has
// ended, so a caller polling this also waits out the fade.
void INPUTVREKNAME_IsEnd_body(EeCtx* c, const TownLayout& L) {
    u32 cell = L.pair(c, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_IsEnd_hi, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_IsEnd_lo);
    ret(c, ld<u32>(c, cell) == 0 ? 1 : 0);
}

// The entered name, cut after the last pair of positions that holds more
// than the pair blank, into the unit's record.
void decide(EeCtx* c, const TownLayout& L, u32 self, u32 w) {
    u32 name = W::name.at(w);
    call(c, self, L.at(c, L.INPUTNAME_GetName), name);
    u32 blank = L.pair(c, L.INPUTVREKNAME_PairBlank_INPUTVREKNAME_Task_hi, L.INPUTVREKNAME_PairBlank_INPUTVREKNAME_Task_lo);
    u32 end = name;
    // Scans back from the pair at 14. With text in bytes 0 to 4 and blanks after, the pair at 4 is
    // the first to differ, so the end is 6 and the blank at 5 stays. If all eight pairs are blank,
    // the end stays at the start and the name becomes empty.
    for (s32 i = FIELD_CHARS - 2; i >= 0; i -= 2)
        if (call<s32>(c, self, addr_of::strncmp, name + (u32)i, blank, 2) != 0) {
            end = name + (u32)i + 2;
            break;
        }
    // The end can be name + 16, so the work's name field needs a seventeenth byte for the
    // terminator.
    st<u8>(c, end, 0);
    s32 unit = W::unit.get(c, w);
    // The copy goes to the record's own address, so it relies on the name being the first field in
    // both record types.
    u32 to = unit >= 0 ? GlbVrekRec::at((u32)unit) : GlbStockVrekRec::at((u32)~unit);
    call(c, self, addr_of::strcpy, to, name);
}

void INPUTVREKNAME_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.INPUTVREKNAME_Task);
    u32 rec = arg(c, 0);
    u32 w = SYS_TaskRec::work.get(c, rec);
    switch (W::state.get(c, w)) {
    case ST_OPEN:
        call(c, self, L.at(c, L.INPUTNAME_Init));
        call(c, self, L.at(c, L.INPUTNAME_Open), 1u, (u32)W::unit.get(c, w));
        call(c, self, L.call_target(c, L.INPUTVREKNAME_Task_KeyboardOpened_jal), 79u, 0u);
        W::state.set(c, w, ST_WAIT);
        break;
    case ST_WAIT: {
        // Room for what the keyboard query writes; only its return value is used here.
        GuestFrame f(c, 16);
        s32 result = call<s32>(c, self, L.at(c, L.INPUTNAME_GetInfo), f.addr());
        if (result == DECIDED) {
            // The name is fetched while the keyboard is still open, before the fade and the close.
            decide(c, L, self, w);
            call(c, self, L.call_target(c, L.INPUTVREKNAME_Task_FADEOUT_Start_jal), 6u);
            W::state.set(c, w, ST_FADE_OUT);
        } else if (result == CANCELLED) {
            // Cancelling takes the same way out but skips decide, so the unit's record keeps its
            // old name.
            call(c, self, L.call_target(c, L.INPUTVREKNAME_Task_FADEOUT_Start_2_jal), 6u);
            W::state.set(c, w, ST_FADE_OUT);
        }
        break;
    }
    case ST_FADE_OUT:
        if (call<s32>(c, self, L.call_target(c, L.INPUTVREKNAME_Task_FADEOUT_IsEnd_jal)) == 1) {
            call(c, self, L.at(c, L.INPUTNAME_Close));
            W::state.set(c, w, ST_CLOSING);
        }
        break;
    case ST_CLOSING:
        if (call<s32>(c, self, L.at(c, L.INPUTNAME_IsEnd)) == 1) {
            call(c, self, L.call_target(c, L.INPUTVREKNAME_Task_FADE_Reset_jal));
            call(c, self, addr_of::SYS_DelTask, rec);
            // Clearing the word is what makes INPUTVREKNAME_IsEnd answer 1, so it comes last,
            // after the fade reset and the task's deletion.
            st<u32>(c, L.pair(c, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_Task_hi, L.INPUTVREKNAME_TaskRec_INPUTVREKNAME_Task_lo), 0);
        }
        break;
    default: break;
    }
}

template <const TownLayout& L>
constexpr LayoutFunc unit_name_funcs[] = {
    {&L.INPUTVREKNAME_Start, 100, layout_entry<L, INPUTVREKNAME_Start_body>},
    {&L.INPUTVREKNAME_IsEnd, 16, layout_entry<L, INPUTVREKNAME_IsEnd_body>},
    {&L.INPUTVREKNAME_Task, 472, layout_entry<L, INPUTVREKNAME_Task_body>},
};
}  // namespace

TOWN_REGISTER(unit_name, "the unit name entry", unit_name_funcs);

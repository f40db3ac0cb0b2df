// The event condition of a map data record: whether the record is switched
// on at this point of the game, from the party's battle slots, the map
// targets and the event variables and arrays. It only reads.
#include "game/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"

using Cond = FMAP_EventCond;

void FMAP_ChkEventCond_body(EeCtx* c, const FieldLayout& L) {
    u32 cond = arg(c, 0);
    u32 self = L.at(c, L.FMAP_ChkEventCond);
    if (Cond::flags.get(c, cond) & Cond::OFF) return ret(c, 0);
    u16 raw = Cond::condNo.get(c, cond);
    u32 n = raw & 0x7FFFu;
    bool neg = (raw & Cond::NEGATE) != 0;
    bool holds = true;
    if (n == 0) {
        holds = true;
    } else if (n >= 1300 && n <= 1982) {
        holds = (GlbMapTarget.get(c, n - 1300) != 0) != neg;
    } else if (n >= 2000 && n <= 2689) {
        u32 k = n - 2000;
        u32 array = k < 256 ? 96 : k < 512 ? 97 : 98;
        u32 index = k < 256 ? k : k < 512 ? k - 256 : k - 512;
        holds = (call<s32>(c, self, dll_main_calls.EvtGetHairetsu, array, index) != 3) != neg;
    } else if (n == 12486 || n == 12487) {
        holds = (call<s32>(c, self, dll_main_calls.EvtGetHensu, n == 12486 ? 84u : 83u) != 0) != neg;
    } else if (n >= 1100 && n <= 1105) {
        holds = GlbBattleSlot.get(c, n - 1100) != 0xFF;
    } else if (n >= 1094 && n <= 1099) {
        holds = GlbBattleSlot.get(c, n - 1094) != 0xFF;
    }
    ret(c, holds ? 1 : 0);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_cond_funcs[] = {
    {&L.FMAP_ChkEventCond, 440, layout_entry<L, FMAP_ChkEventCond_body>},
};
MAP_IMAGES_REGISTER(field_cond, "the event conditions", field_cond_funcs, field);

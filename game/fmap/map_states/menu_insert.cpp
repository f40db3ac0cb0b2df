// The map menu's message insertion: the message window asks for the text
// of an insertion code, and the code table names what goes there, the name
// of a pilot, unit, item or stocked unit the facility states chose, or a
// number they left to print.
#include "game/fmap/map_states/map_state_layout.h"
#include "game/main/core/glb_data.h"

namespace {
// The code table's entries, one label each.
enum class Insert { Pilot0, Pilot, Unit, Item, Stock, Number, Nothing };
constexpr u32 CODES = 38;
// What the message window does with the answer: insert the text at the
// result address, print the number there, or insert nothing.
constexpr s32 AS_TEXT = 0, AS_NUMBER = 1, NOTHING = -1;

// A record's name: the record's address, when the word names one of the
// table's records; a word set to anything else inserts nothing rather than
// the memory past the table.
template <class Table>
s32 name_of(EeCtx* c, u32 result, u32 word_addr) {
    s32 n = (s32)ld<u32>(c, word_addr);
    if (n < 0 || (u32)n >= Table::COUNT) return NOTHING;
    st<u32>(c, result, Table::at((u32)n));
    return AS_TEXT;
}

s32 insert(EeCtx* c, const MapStateLayout& L, Insert what, u32 result) {
    switch (what) {
    case Insert::Pilot0:
        st<u32>(c, result, GlbPilotRec::at(0));
        return AS_TEXT;
    case Insert::Pilot:
        return name_of<GlbPilotRec>(c, result, L.pair(c, L.MNMF_MsgInsertPilot_hi, L.MNMF_MsgInsertPilot_lo));
    case Insert::Unit:
        return name_of<GlbVrekRec>(c, result, L.pair(c, L.MNMF_MsgInsertVrek_hi, L.MNMF_MsgInsertVrek_lo));
    case Insert::Item:
        return name_of<GlbItemRec>(c, result, L.pair(c, L.MNMF_MsgInsertItem_hi, L.MNMF_MsgInsertItem_lo));
    case Insert::Stock:
        return name_of<GlbStockVrekRec>(c, result, L.pair(c, L.MNMF_MsgInsertStock_hi, L.MNMF_MsgInsertStock_lo));
    case Insert::Number:
        st<u32>(c, result, L.pair(c, L.MNMF_MsgInsertValue_hi, L.MNMF_MsgInsertValue_lo));
        return AS_NUMBER;
    case Insert::Nothing:
        break;
    }
    return NOTHING;
}

const Off* label_of(const MapStateLayout& L, Insert what) {
    const Off* labels[] = {&L.MNMF_MsgInsert_24, &L.MNMF_MsgInsert_38, &L.MNMF_MsgInsert_60, &L.MNMF_MsgInsert_78,
                           &L.MNMF_MsgInsert_90, &L.MNMF_MsgInsert_a8, &L.MNMF_MsgInsert_bc};
    return labels[(int)what];
}

// The insertion callback: a2 the code, t0 the result word.
void MNMF_MsgInsert_body(EeCtx* c, const MapStateLayout& L) {
    u32 code = arg(c, 2), result = arg(c, 4);
    if (code >= CODES) return ret(c, NOTHING);
    u32 to = jump_word(c, L.pair(c, L.MNMF_MsgInsertCodeTable_hi, L.MNMF_MsgInsertCodeTable_lo), code);
    for (int i = 0; i <= (int)Insert::Nothing; i++)
        if (to == L.label(c, *label_of(L, (Insert)i))) return ret(c, insert(c, L, (Insert)i, result));
    jump(c, to);
}

// An entry reached from the code table, with the callback's arguments.
template <Insert What>
void MNMF_MsgInsert_entry_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, insert(c, L, What, arg(c, 4)));
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_insert_funcs[] = {
    {&L.MNMF_MsgInsert, 196, layout_entry<L, MNMF_MsgInsert_body>},
    {&L.MNMF_MsgInsert_24, 0, layout_entry<L, MNMF_MsgInsert_entry_body<Insert::Pilot0>>},
    {&L.MNMF_MsgInsert_38, 0, layout_entry<L, MNMF_MsgInsert_entry_body<Insert::Pilot>>},
    {&L.MNMF_MsgInsert_60, 0, layout_entry<L, MNMF_MsgInsert_entry_body<Insert::Unit>>},
    {&L.MNMF_MsgInsert_78, 0, layout_entry<L, MNMF_MsgInsert_entry_body<Insert::Item>>},
    {&L.MNMF_MsgInsert_90, 0, layout_entry<L, MNMF_MsgInsert_entry_body<Insert::Stock>>},
    {&L.MNMF_MsgInsert_a8, 0, layout_entry<L, MNMF_MsgInsert_entry_body<Insert::Number>>},
    {&L.MNMF_MsgInsert_bc, 0, layout_entry<L, MNMF_MsgInsert_entry_body<Insert::Nothing>>},
};
}  // namespace

MAP_STATE_REGISTER(menu_insert, "the map menu's message insertion", menu_insert_funcs);

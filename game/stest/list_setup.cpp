// The part and piece list set-up: before the parts page or the piece page
// opens its selection list, the list is filled with the item numbers of
// one kind (a run of the global item table) and the window placed so that
// the slot's current item shows on the second visible row, on the first
// when it is the kind's first item, further down at the kind's end.
#include <iterator>

#include "game/stest/stest_funcs.h"

namespace {

constexpr u32 ENTRIES = 100;
constexpr s32 ROWS = 15;
constexpr u16 NONE = 0xFFFF;

struct Run {
    u16 start, end;  // end exclusive
};
constexpr Run PARTS_KINDS[] = {{0, 39}, {39, 78}, {78, 127}, {127, 174}, {174, 221}, {221, 268}, {351, 412}};
constexpr Run SOBI_KINDS[] = {{531, 573}, {477, 531}, {457, 477}, {435, 457}, {412, 457}};
constexpr s32 SOBI_END = 573;

struct ListRows {
    const Off &entries, &count, &top, &row;
};

// Fills the list with the run (an empty list for a kind no page offers) and
// places the window on `current` when `placed`. The row is kept inside the
// window: a current item outside the run would put it below or above the
// visible rows, where Circle reads past the entries.
void make_list(EeCtx* c, const StestLayout& L, const ListRows& r, const Run* run, bool placed, s32 current) {
    u32 entries = L.at(c, r.entries), count_at = L.at(c, r.count), top_at = L.at(c, r.top), row_at = L.at(c, r.row);
    for (u32 i = 0; i < ENTRIES; i++) st<u16>(c, entries + 2 * i, NONE);
    st<s16>(c, top_at, 0);
    st<s16>(c, row_at, 0);
    if (!run) return st<s8>(c, count_at, 0);
    for (u32 i = 0; i < (u32)(run->end - run->start); i++) st<u16>(c, entries + 2 * i, (u16)(run->start + i));
    s8 count = (s8)(u8)((u8)run->end - (u8)run->start);
    st<s8>(c, count_at, count);
    if (!placed) return;
    s16 top = (s16)(sub32(current, run->start) - 1);
    if (top < 0) top = 0;
    else if (top + ROWS >= count) top = (s16)(count - ROWS);
    s16 row = (s16)(sub32(current, run->start) - top);
    if (row < 0) row = 0;
    if (row > ROWS - 1) row = ROWS - 1;
    st<s16>(c, top_at, top);
    st<s16>(c, row_at, row);
}

}  // namespace

// (kind 0-6, current item or 0xFFFF): the parts list of the kind.
void STST_MakePartsList_body(EeCtx* c, const StestLayout& L) {
    u8 kind = arg<u8>(c, 0);
    s32 current = arg<s32>(c, 1);
    const Run* run = kind < std::size(PARTS_KINDS) ? &PARTS_KINDS[kind] : nullptr;
    make_list(c, L, {L.StstPartsListEntries, L.StstPartsListCount, L.StstPartsListTop, L.StstPartsListRow}, run,
              current != NONE, current);
}

// (kind 0-4, current item; 0xFFFF or 573 and above is none): the piece list
// of the kind.
void STST_MakeSobiList_body(EeCtx* c, const StestLayout& L) {
    u8 kind = arg<u8>(c, 0);
    s32 current = arg<s32>(c, 1);
    const Run* run = kind < std::size(SOBI_KINDS) ? &SOBI_KINDS[kind] : nullptr;
    make_list(c, L, {L.StstSobiListEntries, L.StstSobiListCount, L.StstSobiListTop, L.StstSobiListRow}, run,
              current != NONE && current < SOBI_END, current);
}

STEST_REGISTER(list_setup, "the part and piece list set-up", list_setup_funcs);

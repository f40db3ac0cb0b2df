// The card directory scan: which of the 16 save slots on the card hold a
// save of this game, when each was written and its summary, found by a
// step machine called once a frame, and the sort that puts each slot's
// records at its own index.
#include <algorithm>
#include <iterator>

#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"

namespace {
using D = SL_SlotDirRecF;
using I = SL_SlotInfoF;
using E = McDirEntry;

constexpr u32 SLOTS = 16, FILES = 6, PATTERN_SIZE = 16;
// A valid save's directory: its four files and two entries of size 0
// take this many kilobytes.
constexpr u64 SAVE_KB = 94;
constexpr u8 NO_SLOT = 0xFF;

enum : s32 { START, LIST, NUMBER, CHECK, READ };

u32 dir_rec(EeCtx* c, const SaveLayout& L, u32 i) { return L.at(c, L.SL_SlotDirRec) + D::SIZE * i; }
u32 slot_info(EeCtx* c, const SaveLayout& L, u32 i) { return L.at(c, L.SL_SlotInfo) + I::SIZE * i; }

void SL_ClearSlotDirRecs_body(EeCtx* c, const SaveLayout& L) {
    for (u32 i = 0; i < SLOTS; i++) D::slot.set(c, dir_rec(c, L, i), NO_SLOT);
}

void SL_ClearSlotInfos_body(EeCtx* c, const SaveLayout& L) {
    for (u32 i = 0; i < SLOTS; i++) st<u8>(c, slot_info(c, L, i), I::NO_SAVE);
}

// One of a save's files: the name's compared length and the file's size.
struct SaveFile {
    Off SaveScanRows::* name;
    u32 compared, size;
};
constexpr SaveFile SAVE_FILES[] = {
    {&SaveScanRows::SL_ScanDataName, 13, 0xF200},
    {&SaveScanRows::SL_ScanIconSysName, 8, 964},
    {&SaveScanRows::SL_ScanHeaderName, 7, 1024},
    {&SaveScanRows::SL_ScanIconName, 8, 0x6A96},
};

// Whether the r entries of the file table are the files of a save: the
// space they take and exactly four name-and-size matches among six entries.
bool is_save(EeCtx* c, const SaveLayout& L, u32 self, s32 r) {
    u32 table = L.at(c, L.SL_ScanFileTable);
    u64 kb = 0;
    for (s32 i = 0; i < r; i++) kb += ((u64)E::size.get(c, table + E::SIZE * (u32)i) + 1023) / 1024;
    kb += (u64)(r - 1) / 2 + 2;
    if (kb != SAVE_KB) return false;
    int matches = 0;
    for (s32 i = 0; i < r; i++) {
        u32 e = table + E::SIZE * (u32)i;
        for (const SaveFile& f : SAVE_FILES) {
            bool same = call<s32>(c, self, addr_of::strncmp, e + E::name, L.at(c, L.*f.name), f.compared) == 0;
            if (same && E::size.get(c, e) == f.size) matches++;
        }
    }
    return matches == 4 && r == (s32)FILES;
}

// SL_ReadCardDir(): one state a call; 0 working, 1 finished (SL_SlotCount
// directories found), -1 a card failure.
void SL_ReadCardDir_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_ReadCardDir);
    u32 state_at = L.at(c, L.SL_ScanState), index_at = L.at(c, L.SL_ScanIndex);
    u32 count_at = L.at(c, L.SL_SlotCount), path = L.at(c, L.SL_ScanPath);
    auto go = [&](s32 s) { st<u32>(c, state_at, (u32)s); };
    auto fail = [&] {
        go(START);
        st<u8>(c, count_at, 0);
        ret(c, -1);
    };
    // On to the next directory, or the scan's end.
    auto advance = [&] {
        u32 next = ld<u32>(c, index_at) + 1;
        st<u32>(c, index_at, next);
        if (next < (u32)ld<u8>(c, count_at)) {
            go(NUMBER);
            return ret(c, 0);
        }
        go(START);
        ret(c, 1);
    };
    // The directory record in hand: the index stays below the listing's
    // count, which never passes the table.
    u32 index = ld<u32>(c, index_at);

    switch ((s32)ld<u32>(c, state_at)) {
    case START:
        call(c, self, L.at(c, L.SL_ClearSlotDirRecs));
        call(c, self, L.at(c, L.SL_ClearSlotInfos));
        st<u8>(c, count_at, 0);
        for (u32 k = 0; k < PATTERN_SIZE; k++) st<u8>(c, path + k, ld<u8>(c, L.at(c, L.SL_ScanPattern) + k));
        go(LIST);
        return ret(c, 0);
    case LIST: {
        u32 table = L.at(c, L.SL_ScanDirTable);
        s32 r = call<s32>(c, self, dll_main_calls.MC_GetDir, path, SLOTS, table);
        if (r == 0) return ret(c, 0);
        if (r == -3 || r == -4) {
            go(START);
            return ret(c, 1);
        }
        if (r < 0) {
            go(START);
            return ret(c, -1);
        }
        // The card may answer more than it was asked for; the tables hold 16.
        u32 n = (u32)r < SLOTS ? (u32)r : SLOTS;
        if (n == SLOTS)
            rt_log("save", "the card lists %d save directories: a save beyond the first %u is not shown", r, SLOTS);
        st<u8>(c, count_at, (u8)n);
        for (u32 i = 0; i < n; i++) {
            u32 e = table + E::SIZE * i, d = dir_rec(c, L, i);
            call(c, self, addr_of::strcpy, d + D::path, L.at(c, L.SL_DirPrefix));
            call(c, self, addr_of::strcat, d + D::path, e + E::name);
            D::year.set(c, d, E::year.get(c, e));
            D::month.set(c, d, E::month.get(c, e));
            D::day.set(c, d, E::day.get(c, e));
            D::hour.set(c, d, E::hour.get(c, e));
            D::minute.set(c, d, E::minute.get(c, e));
            D::second.set(c, d, E::second.get(c, e));
        }
        st<u32>(c, index_at, 0);
        go(NUMBER);
        return ret(c, 0);
    }
    case NUMBER: {
        u32 d = dir_rec(c, L, index);
        call(c, self, addr_of::strcpy, path, d + D::path);
        call(c, self, addr_of::strcat, path, L.at(c, L.SL_ListSuffix));
        u32 tens = ld<u8>(c, path + 16), units = ld<u8>(c, path + 17);
        D::slot.set(c, d, (u8)((tens - '0') * 10 + (units - '0')));
        go(CHECK);
        return ret(c, 0);
    }
    case CHECK: {
        s32 r = call<s32>(c, self, dll_main_calls.MC_GetDir, path, FILES, L.at(c, L.SL_ScanFileTable));
        if (r == 0) return ret(c, 0);
        if (r == -1 || r == -2) return fail();
        if (r >= 1 && is_save(c, L, self, r)) {
            u32 d = dir_rec(c, L, index);
            call(c, self, addr_of::strcpy, path, d + D::path);
            call(c, self, addr_of::strcat, path, L.at(c, L.SL_HeaderPath1));
            call(c, self, addr_of::strcat, path, L.at(c, L.SL_HeaderPath2));
            go(READ);
            return ret(c, 0);
        }
        st<u8>(c, slot_info(c, L, index), I::DAMAGED);
        return advance();
    }
    case READ: {
        s32 r = call<s32>(c, self, dll_main_calls.MC_Read, path, slot_info(c, L, index), I::SIZE);
        if (r == 0) return ret(c, 0);
        if (r == -1 || r == -2) return fail();
        if (r != 1) st<u8>(c, slot_info(c, L, index), I::DAMAGED);
        return advance();
    }
    default: return ret(c, 0);
    }
}

// Puts each slot's directory record and summary at its slot number; a
// later record of one slot wins, records of no slot 0..15 are dropped.
void SL_MakeSlotInfo_body(EeCtx* c, const SaveLayout& L) {
    u8 recs[SLOTS][D::SIZE], infos[SLOTS][I::SIZE];
    for (u32 n = 0; n < SLOTS; n++) {
        std::fill(std::begin(recs[n]), std::end(recs[n]), 0);
        std::fill(std::begin(infos[n]), std::end(infos[n]), 0);
        recs[n][71] = NO_SLOT;
        infos[n][0] = I::NO_SAVE;
    }
    for (u32 n = 0; n < SLOTS; n++)
        for (u32 i = 0; i < SLOTS; i++) {
            if (D::slot.get(c, dir_rec(c, L, i)) != n) continue;
            for (u32 k = 0; k < D::SIZE; k++) recs[n][k] = ld<u8>(c, dir_rec(c, L, i) + k);
            for (u32 k = 0; k < I::SIZE; k++) infos[n][k] = ld<u8>(c, slot_info(c, L, i) + k);
        }
    for (u32 n = 0; n < SLOTS; n++) {
        for (u32 k = 0; k < D::SIZE; k++) st<u8>(c, dir_rec(c, L, n) + k, recs[n][k]);
        for (u32 k = 0; k < I::SIZE; k++) st<u8>(c, slot_info(c, L, n) + k, infos[n][k]);
    }
}

template <const SaveLayout& L>
constexpr LayoutFunc card_scan_funcs[] = {
    {&L.SL_ReadCardDir, SIZE_UNKNOWN, layout_entry<L, SL_ReadCardDir_body>},
    {&L.SL_ClearSlotDirRecs, SIZE_UNKNOWN, layout_entry<L, SL_ClearSlotDirRecs_body>},
    {&L.SL_ClearSlotInfos, SIZE_UNKNOWN, layout_entry<L, SL_ClearSlotInfos_body>},
    {&L.SL_MakeSlotInfo, SIZE_UNKNOWN, layout_entry<L, SL_MakeSlotInfo_body>},
};
}  // namespace

SAVE_REGISTER(card_scan, "the card directory scan", card_scan_funcs);

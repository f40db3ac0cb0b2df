// The light-filter file: one binary file per map on the development host, a
// 4-byte header and then one 36-byte parameter block per filter in use,
// each block's +34 saying whether another follows. The writer removes the
// file when no filter is in use; the reader makes the seven filters anew
// from their defaults and then takes the file's blocks into the editor's
// filter table.
//
// A failure is an answer of 0, never a file taken for written: a write that
// writes less than it was given, or a close that fails, answers 0 (the host
// file then keeps its old contents). A read that gives less than a whole
// block ends the reading there, so that no block is taken twice; a block of
// a kind no filter has is skipped. A map without a name part has no file: it
// is neither written nor read.
#include "game/haichi/editor/haichi_funcs.h"
#include "game/guest_memory.h"
#include "game/haichi/editor/haichi_records.h"

namespace {

using R = LFilterFileRec;
constexpr u32 NAME_BYTES = 256, HEADER_BYTES = 4;
constexpr u32 OPEN_WRITE = 0x602, OPEN_READ = 1;  // write only, create, truncate; read only
constexpr u8 KIND_PLACED = 0, KIND_SCREEN = 2;
constexpr u32 SCREEN_ROW = 6;

void copy_block(EeCtx* c, u32 to, u32 from) {
    copy_words(c, to, from, R::SIZE);
}

u32 row(EeCtx* c, const HaichiLayout& L, u32 i) { return L.at(c, L.lfiltertbl) + R::SIZE * i; }

// Fills `name` with the file name of the map being edited; false when the
// map has no name part.
bool file_name(EeCtx* c, const HaichiLayout& L, u32 self, u32 name) {
    u32 work = ld<u32>(c, L.at(c, L.haichiwork));
    s16 idx = HaichiWork::curmapno.get(c, work);
    u32 part = call<u32>(c, self, L.at(c, L.getnum2fname), (s32)idx);
    if (part == 0) return false;
    vcall<s32>(c, self, libc::sprintf, name, L.at(c, L.lfnamefmt), part);
    return true;
}

}  // namespace

// () -> 1 when the map's file was written (or removed, no filter being in
// use), 0 when that failed.
void writelfilterfile_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.writelfilterfile);
    GuestFrame f(c, NAME_BYTES + HEADER_BYTES + R::SIZE * R::SLOTS);
    u32 name = f.addr(0), header = f.addr(NAME_BYTES), recs = f.addr(NAME_BYTES + HEADER_BYTES);
    st<u32>(c, header, ld<u32>(c, L.at(c, L.lfheader)));
    u32 mask = ld<u32>(c, L.at(c, L.lfiltermask));
    if (!file_name(c, L, self, name)) return ret(c, 0);
    if (mask == 0) return ret(c, haichi_call_word(c, self, L, L.jal_sceRemove, name) < 0 ? 0 : 1);
    s32 fd = haichi_call_word(c, self, L, L.jal_sceOpen, name, OPEN_WRITE);
    if (fd < 0) return ret(c, 0);
    bool whole = haichi_call_word(c, self, L, L.jal_sceWrite, fd, header, HEADER_BYTES) == (s32)HEADER_BYTES;
    u32 count = 0;
    for (u32 i = 0; i < R::SLOTS; i++) {
        if (!(mask & (1u << i))) continue;
        u32 r = recs + R::SIZE * count++;
        copy_block(c, r, row(c, L, i));
        R::more.set(c, r, 1);
    }
    if (count != 0) R::more.set(c, recs + R::SIZE * (count - 1), 0);
    for (u32 i = 0; i < count && whole; i++) {
        u32 r = recs + R::SIZE * i;
        u8 kind = R::kind.get(c, r);
        if (kind == KIND_PLACED) {
            st<u32>(c, r + 16, 0u);
            st<u32>(c, r + 20, 0u);
        } else if (kind == KIND_SCREEN) {
            st<u32>(c, r + 20, 0u);
            st<u32>(c, r + 24, 0u);
            st<u32>(c, r + 28, 0u);
        }
        whole = haichi_call_word(c, self, L, L.jal_sceWrite, fd, r, R::SIZE) == (s32)R::SIZE;
    }
    bool closed = haichi_call_word(c, self, L, L.jal_sceClose, fd) >= 0;
    ret(c, whole && closed ? 1 : 0);
}

// () -> 1 when the map's file was read, 0 when it could not be opened; the
// filters are reset either way.
void readlfilterfile_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.readlfilterfile);
    u32 mask_at = L.at(c, L.lfiltermask);
    st<u32>(c, mask_at, 0u);
    st<float>(c, L.at(c, L.lfviewdist), 40.0f);
    for (u32 k = 0; k < 4; k++) st<u32>(c, L.at(c, L.lfviewwords) + 4 * k, 0u);
    for (u32 k = 0; k < R::SIZE * R::SLOTS; k += 4) st<u32>(c, L.at(c, L.lfiltertbl) + k, 0u);
    for (u32 i = 0; i < R::SLOTS; i++)
        call(c, self, L.call_target(c, L.jal_ESEF_LFilterMake),
             L.at(c, i == SCREEN_ROW ? L.lfdefaultscreen : L.lfdefault));

    GuestFrame f(c, NAME_BYTES + HEADER_BYTES + R::SIZE);
    u32 name = f.addr(0), header = f.addr(NAME_BYTES), rec = f.addr(NAME_BYTES + HEADER_BYTES);
    if (!file_name(c, L, self, name)) return ret(c, 0);
    s32 fd = haichi_call_word(c, self, L, L.jal_sceOpen, name, OPEN_READ);
    if (fd < 0) return ret(c, 0);
    if (haichi_call_word(c, self, L, L.jal_sceRead, fd, header, HEADER_BYTES) == (s32)HEADER_BYTES) {
        u32 j = 0;
        for (u32 n = 0; n < R::SLOTS; n++) {
            if (haichi_call_word(c, self, L, L.jal_sceRead, fd, rec, R::SIZE) != (s32)R::SIZE) break;
            u8 kind = R::kind.get(c, rec);
            u32 mask = ld<u32>(c, mask_at);
            if (kind == KIND_SCREEN) {
                copy_block(c, row(c, L, SCREEN_ROW), rec);
                st<u32>(c, mask_at, mask | (1u << SCREEN_ROW));
            } else if (kind < KIND_SCREEN) {
                copy_block(c, row(c, L, j), rec);
                st<u32>(c, mask_at, mask | (1u << j));
                j++;
            }
            if (R::more.get(c, rec) == 0) break;
        }
    }
    haichi_call_word(c, self, L, L.jal_sceClose, fd);
    ret(c, 1);
}

HAICHI_REGISTER(lfilter_file, "the light-filter file", lfilter_file_funcs);

// The field map's layer over the game core's disc reads: a read is refused
// while a cancellation of the same file is still under way, and up to
// eight cancellations are tracked until the disc layer has let go of them.
// A ninth cancellation while eight are tracked is still issued, untracked.
#include "game/fmap/field/field_callees.h"

namespace {

constexpr u32 CANCEL_ENTRIES = 8;

struct CancelTables {
    u32 wait, run, file;  // 8 x s16 each
    CancelTables(EeCtx* c, const FieldLayout& L)
        : wait(L.pair(c, L.FMAP_DISC_cancelWait_hi, L.FMAP_DISC_cancelWait_lo)),
          run(L.pair(c, L.FMAP_DISC_cancelRun_hi, L.FMAP_DISC_cancelRun_lo)),
          file(L.pair(c, L.FMAP_DISC_cancelFile_hi, L.FMAP_DISC_cancelFile_lo)) {}
    s16 get(EeCtx* c, u32 tbl, u32 i) const { return ld<s16>(c, tbl + 2 * i); }
    void set(EeCtx* c, u32 tbl, u32 i, s16 v) const { st<s16>(c, tbl + 2 * i, v); }
    bool in_use(EeCtx* c, u32 i) const { return get(c, wait, i) != -1 || get(c, run, i) != -1; }
};

// A request index as the disc layer takes it: its low byte, signed.
u32 request_arg(s32 req) { return (u32)(s32)(s8)req; }

}  // namespace

void FMAP_DISC_RegistReadFile_body(EeCtx* c, const FieldLayout& L) {
    u16 file = arg<u16>(c, 0);
    u8 kind = arg<u8>(c, 1);
    u32 dest = arg(c, 2);
    CancelTables t(c, L);
    for (u32 i = 0; i < CANCEL_ENTRIES; i++) {
        if (t.in_use(c, i) && (u16)t.get(c, t.file, i) == file) {
            ret(c, -1);
            return;
        }
    }
    ret(c,
        call<s32>(c, L.at(c, L.FMAP_DISC_RegistReadFile), addr_of::_DISC_RegistReadFile, (u32)file, (u32)kind, dest));
}

void FMAP_DISC_CancelInit_body(EeCtx* c, const FieldLayout& L) {
    CancelTables t(c, L);
    for (u32 i = 0; i < CANCEL_ENTRIES; i++) {
        t.set(c, t.wait, i, -1);
        t.set(c, t.run, i, -1);
    }
}

void FMAP_DISC_CancelMain_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_DISC_CancelMain);
    CancelTables t(c, L);
    for (u32 i = 0; i < CANCEL_ENTRIES; i++) {
        s16 w = t.get(c, t.wait, i);
        if (w != -1 && call<s32>(c, self, addr_of::DISC_ReadCancel, request_arg(w)) != -2) {
            t.set(c, t.run, i, w);
            t.set(c, t.wait, i, -1);
        }
        s16 r = t.get(c, t.run, i);
        if (r != -1 && (call<u32>(c, self, dll_main_calls.DISC_CancelChk, request_arg(r)) & 0xFFFF) != 0)
            t.set(c, t.run, i, -1);
    }
}

void FMAP_DISC_ReadCancelIsEnd_body(EeCtx* c, const FieldLayout& L) {
    CancelTables t(c, L);
    for (u32 i = 0; i < CANCEL_ENTRIES; i++) {
        if (t.in_use(c, i)) {
            ret(c, 0);
            return;
        }
    }
    ret(c, 1);
}

void FMAP_DISC_ReadCancel_body(EeCtx* c, const FieldLayout& L) {
    s16 req = arg<s16>(c, 0), file = arg<s16>(c, 1);
    CancelTables t(c, L);
    s32 r = call<s32>(c, L.at(c, L.FMAP_DISC_ReadCancel), addr_of::DISC_ReadCancel, request_arg(req));
    if (r != 1 && r != -2) return;
    for (u32 i = 0; i < CANCEL_ENTRIES; i++) {
        if (!t.in_use(c, i)) {
            t.set(c, r == 1 ? t.run : t.wait, i, req);
            t.set(c, t.file, i, file);
            return;
        }
    }
}

template <const FieldLayout& L>
constexpr LayoutFunc field_disc_funcs[] = {
    {&L.FMAP_DISC_RegistReadFile, 148, layout_entry<L, FMAP_DISC_RegistReadFile_body>},
    {&L.FMAP_DISC_CancelInit, 76, layout_entry<L, FMAP_DISC_CancelInit_body>},
    {&L.FMAP_DISC_CancelMain, 216, layout_entry<L, FMAP_DISC_CancelMain_body>},
    {&L.FMAP_DISC_ReadCancelIsEnd, 96, layout_entry<L, FMAP_DISC_ReadCancelIsEnd_body>},
    {&L.FMAP_DISC_ReadCancel, 332, layout_entry<L, FMAP_DISC_ReadCancel_body>},
};
MAP_IMAGES_REGISTER(field_disc, "the field's disc reads", field_disc_funcs, field);

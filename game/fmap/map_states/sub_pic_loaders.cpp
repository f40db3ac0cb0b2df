// The picture loaders of the sub-overlays: the battle menu's pictures (57
// of one merged file and two per party member), the sub-game menu's (43 and
// two per member) and the battle-end screen's one picture. Each loader is a
// task that reads a file into the block cache, registers its pictures in
// fixed texture slots and keeps their ids in the image's tables, so that
// the module showing them finds them there. The battle menu's loader can
// also only bring its files into the block cache, ahead of a battle.
#include <string>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"

namespace {
using W = SubPicLoadWork;
using Row = Off SubPicLoaderRows::*;

constexpr u32 PRIORITY = 255;
constexpr u32 MEMBERS = 6, MEMBER_FILE = 490, READ_KIND = 4;
constexpr s32 TO_CACHE = -1, NO_REQUEST = -1, BAD_FILE = -2, NO_TEXTURE = -1;
constexpr u8 EMPTY = 0xFF;
// The battle-end picture's number, in its texture id table and slot.
constexpr u32 SNTEND_FILE = 450, SNTEND_PIC = 70;

// A loader of a merged picture file and the party members' pictures.
struct Loader {
    const char* what;
    u32 file, entries;
    bool has_mode;        // the battle menu's: 0 only caches the files
    bool chara_on_queue;  // the sub-game menu's keeps the character when it queues the read
    Row task_rec, task, pic_no, tex_id, member_tex, member_chara, tex_base, member_base0, member_base1;
};
constexpr Loader SMENU{"battle menu pictures'", 674, 57, true, false,
                       &SubPicLoaderRows::SMENU_LoadTaskRec, &SubPicLoaderRows::SMENU_LoadTask,
                       &SubPicLoaderRows::SMENU_PicNoTbl, &SubPicLoaderRows::SMENU_TexIdTbl,
                       &SubPicLoaderRows::SMENU_MemberTexIdTbl, &SubPicLoaderRows::SMENU_MemberCharaTbl,
                       &SubPicLoaderRows::SMENU_TexBase, &SubPicLoaderRows::SMENU_MemberTexBase0,
                       &SubPicLoaderRows::SMENU_MemberTexBase1};
constexpr Loader SUBGAMEN{"sub-game menu pictures'", 449, 43, false, true,
                          &SubPicLoaderRows::SUBGAMEN_LoadTaskRec, &SubPicLoaderRows::SUBGAMEN_LoadTask,
                          &SubPicLoaderRows::SUBGAMEN_PicNoTbl, &SubPicLoaderRows::SUBGAMEN_TexIdTbl,
                          &SubPicLoaderRows::SUBGAMEN_MemberTexIdTbl, &SubPicLoaderRows::SUBGAMEN_MemberCharaTbl,
                          &SubPicLoaderRows::SUBGAMEN_TexBase, &SubPicLoaderRows::SUBGAMEN_MemberTexBase0,
                          &SubPicLoaderRows::SUBGAMEN_MemberTexBase1};

u32 row(EeCtx* c, const MapStateLayout& L, Row r) { return L.at(c, L.*r); }
u32 work_of(EeCtx* c, u32 rec) { return SYS_TaskRec::work.get(c, rec); }
u32 s32_at(u32 table, s32 i) { return table + 4 * (u32)i; }

void end_task(EeCtx* c, u32 self, u32 rec, u32 cell) {
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, cell, 0);
}
// Stops a loader's task at once, cancelling its pending read.
void stop_task(EeCtx* c, u32 self, u32 cell) {
    u32 rec = ld<u32>(c, cell);
    if (rec == 0) return;
    u32 w = work_of(c, rec);
    if (W::readReq.get(c, w) != NO_REQUEST) {
        call(c, self, addr_of::DISC_ReadCancel, (s32)(s8)W::readReq.get(c, w));
        W::readReq.set(c, w, NO_REQUEST);
    }
    end_task(c, self, rec, cell);
}
u32 new_task(EeCtx* c, u32 self, u32 task, u32 cell) {
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, task, W::SIZE, PRIORITY);
    st<u32>(c, cell, rec);
    return rec;
}

// Queues the read of `file` into the block cache; false when no request is
// free (the same read is queued again next frame). A file the read queue
// refuses for good, or a read that ends in an error, would leave the loader
// (and the map or battle that waits for it) hanging: the game stops and
// names the file.
bool queue_read(EeCtx* c, u32 self, u32 w, const char* what, u32 file) {
    s32 q = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)(u16)file, READ_KIND, TO_CACHE);
    if (q == BAD_FILE) sys_disc_read_stop(c, std::string("the ") + what + " disc file", file, "read request", q);
    W::readReq.set(c, w, q);
    return q != NO_REQUEST;
}
// Whether the queued read is in place (0, pending: asked again next frame).
bool read_done(EeCtx* c, u32 self, u32 w, const char* what, u32 file) {
    s32 done = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)W::readReq.get(c, w));
    if (done < 0) sys_disc_read_stop(c, std::string("the ") + what + " disc file", file, "read", done);
    return done == 1;
}
s32 block_of(EeCtx* c, u32 self, u32 file) {
    return call<s32>(c, self, addr_of::FIFO_GetHandle, call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)(u16)file));
}
// Locks the file's block, lets `use` register pictures from its address,
// unlocks and releases it (its data stays cached under its key).
template <class Use>
void with_block(EeCtx* c, u32 self, s32 block, bool registers, Use use) {
    if (registers) {
        call(c, self, dll_main_calls.FIFO_LockMemory, block);
        use(call<u32>(c, self, addr_of::FIFO_GetAddress, block));
        call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    }
    call(c, self, addr_of::FIFO_OpenMemory, block);
}
s32 set_texture(EeCtx* c, u32 self, u32 image, s32 slot) {
    return call<s32>(c, self, addr_of::B3D_SetImageTexture, image, 1u, 0u, -1, slot);
}
u32 merge_entry(EeCtx* c, const MapStateLayout& L, u32 self, u32 file, u32 entry) {
    return call<u32>(c, self, L.call_target(c, L.SUBPIC_WINCMN_GetMergeFileAdr_jal), file, entry);
}
u8 member_chara(EeCtx* c, s32 n) { return GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at((u32)n)); }

// One step a frame: 0 queue the picture file, 1 wait for it and register
// its pictures, then for each of the six member records 2 queue its
// character's member file (an empty record, or one whose pictures are
// registered, is passed) and 3 wait and register its two pictures.
void load_task(EeCtx* c, const MapStateLayout& L, const Loader& K) {
    u32 self = row(c, L, K.task), rec = arg(c, 0), cell = row(c, L, K.task_rec);
    u32 w = work_of(c, rec);
    bool registers = !K.has_mode || W::mode.get(c, w) == 1;
    switch (W::state.get(c, w)) {
    case 0:
        if (queue_read(c, self, w, K.what, K.file)) W::state.set(c, w, 1);
        return;
    case 1: {
        if (!read_done(c, self, w, K.what, K.file)) return;
        W::readReq.set(c, w, NO_REQUEST);
        with_block(c, self, block_of(c, self, K.file), registers, [&](u32 file) {
            u32 pics = row(c, L, K.pic_no), ids = row(c, L, K.tex_id);
            for (u32 i = 0; i < K.entries; i++) {
                u32 image = merge_entry(c, L, self, file, i);
                s32 pic = ld<s32>(c, pics + 4 * i);
                s32 slot = ld<s32>(c, row(c, L, K.tex_base)) + pic;
                st<s32>(c, s32_at(ids, pic), set_texture(c, self, image, slot));
                preempt(c);
            }
        });
        W::memberNo.set(c, w, 0);
        W::state.set(c, w, 2);
        return;
    }
    case 2: {
        s32 n = W::memberNo.get(c, w);
        if (n == (s32)MEMBERS) return end_task(c, self, rec, cell);
        u8 ch = member_chara(c, n);
        if (ch == EMPTY || ld<s32>(c, s32_at(row(c, L, K.member_tex), n)) != NO_TEXTURE)
            return W::memberNo.set(c, w, (s16)(n + 1));
        W::fileNo.set(c, w, MEMBER_FILE + ch);
        if (K.chara_on_queue) st<u8>(c, row(c, L, K.member_chara) + (u32)n, ch);
        if (!queue_read(c, self, w, K.what, MEMBER_FILE + ch)) return;
        W::state.set(c, w, 3);
        W::memberNo.set(c, w, (s16)(n + 1));
        return;
    }
    case 3: {
        u32 file_no = (u16)W::fileNo.get(c, w);
        if (!read_done(c, self, w, K.what, file_no)) return;
        s32 m = W::memberNo.get(c, w) - 1;
        if (registers && !K.chara_on_queue) st<u8>(c, row(c, L, K.member_chara) + (u32)m, member_chara(c, m));
        with_block(c, self, block_of(c, self, file_no), registers, [&](u32 file) {
            u32 ids = row(c, L, K.member_tex);
            s32 slot0 = ld<s32>(c, row(c, L, K.member_base0)) + m;
            s32 slot1 = ld<s32>(c, row(c, L, K.member_base1)) + m + (s32)MEMBERS;
            st<s32>(c, s32_at(ids, m), set_texture(c, self, merge_entry(c, L, self, file, 0), slot0));
            st<s32>(c, s32_at(ids, m + (s32)MEMBERS), set_texture(c, self, merge_entry(c, L, self, file, 1), slot1));
        });
        W::readReq.set(c, w, NO_REQUEST);
        if (W::memberNo.get(c, w) == (s32)MEMBERS) return end_task(c, self, rec, cell);
        W::state.set(c, w, 2);
        return;
    }
    default: return;
    }
}

void is_end(EeCtx* c, const MapStateLayout& L, Row task_rec) { ret(c, ld<u32>(c, row(c, L, task_rec)) == 0 ? 1u : 0u); }

void SMENU_LoadInit_body(EeCtx* c, const MapStateLayout& L) { st<u32>(c, L.at(c, L.SMENU_LoadTaskRec), 0); }

// (mode): starts the battle menu's loader unless its pictures are there; a
// running loader only takes the new mode for the rest of its work.
void SMENU_LoadStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.SMENU_LoadStart), cell = L.at(c, L.SMENU_LoadTaskRec);
    u8 mode = arg<u8>(c, 0);
    s32 index = ld<s32>(c, L.at(c, L.SMENU_LoadIndex));
    if (ld<s32>(c, s32_at(L.at(c, L.SMENU_TexIdTbl), index)) != NO_TEXTURE) return;
    u32 rec = ld<u32>(c, cell);
    if (rec != 0) return W::mode.set(c, work_of(c, rec), mode);
    u32 w = work_of(c, new_task(c, self, L.at(c, L.SMENU_LoadTask), cell));
    W::readReq.set(c, w, NO_REQUEST);
    W::mode.set(c, w, mode);
    W::state.set(c, w, 0);
}
void SMENU_IsEndLoad_body(EeCtx* c, const MapStateLayout& L) { is_end(c, L, &SubPicLoaderRows::SMENU_LoadTaskRec); }
// Stops a running loader; the registered pictures stay.
void SMENU_LoadReset_body(EeCtx* c, const MapStateLayout& L) {
    stop_task(c, L.at(c, L.SMENU_LoadReset), L.at(c, L.SMENU_LoadTaskRec));
}
void SMENU_LoadTask_body(EeCtx* c, const MapStateLayout& L) { load_task(c, L, SMENU); }

void SUBGAMEN_LoadStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_LoadStart);
    u32 rec = new_task(c, self, L.at(c, L.SUBGAMEN_LoadTask), L.at(c, L.SUBGAMEN_LoadTaskRec));
    if (rec == 0) sys_error2(c, self, L.at(c, L.SUBGAMEN_RgstErrMsg));
    u32 w = work_of(c, rec);
    W::readReq.set(c, w, NO_REQUEST);
    W::state.set(c, w, 0);
}
void SUBGAMEN_IsEndLoad_body(EeCtx* c, const MapStateLayout& L) {
    is_end(c, L, &SubPicLoaderRows::SUBGAMEN_LoadTaskRec);
}
// Frees the sub-game menu's pictures and the members' and stops a running
// loader.
void SUBGAME_LoadReset_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.SUBGAME_LoadReset);
    u32 pics = L.at(c, L.SUBGAMEN_PicNoTbl), ids = L.at(c, L.SUBGAMEN_TexIdTbl);
    for (u32 i = 0; i < SUBGAMEN.entries; i++) {
        u32 id = s32_at(ids, ld<s32>(c, pics + 4 * i));
        if (ld<s32>(c, id) == NO_TEXTURE) continue;
        call(c, self, addr_of::B3D_DelTexture, ld<s32>(c, id));
        st<s32>(c, id, NO_TEXTURE);
    }
    u32 members = L.at(c, L.SUBGAMEN_MemberTexIdTbl);
    for (s32 n = 0; n < (s32)MEMBERS; n++) {
        u32 first = s32_at(members, n), second = s32_at(members, n + (s32)MEMBERS);
        if (ld<s32>(c, first) == NO_TEXTURE) continue;
        call(c, self, addr_of::B3D_DelTexture, ld<s32>(c, first));
        call(c, self, addr_of::B3D_DelTexture, ld<s32>(c, second));
        st<s32>(c, first, NO_TEXTURE);
        st<s32>(c, second, NO_TEXTURE);
    }
    stop_task(c, self, L.at(c, L.SUBGAMEN_LoadTaskRec));
}
void SUBGAMEN_LoadTask_body(EeCtx* c, const MapStateLayout& L) { load_task(c, L, SUBGAMEN); }

u32 sntend_tex(EeCtx* c, const MapStateLayout& L) { return s32_at(L.at(c, L.SNTEND_TexIdTbl), (s32)SNTEND_PIC); }

void SNTEND_LoadStart_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.SNTEND_LoadStart);
    u32 w = work_of(c, new_task(c, self, L.at(c, L.SNTEND_LoadTask), L.at(c, L.SNTEND_LoadTaskRec)));
    W::readReq.set(c, w, NO_REQUEST);
    W::state.set(c, w, 0);
}
void SNTEND_IsEndLoad_body(EeCtx* c, const MapStateLayout& L) { is_end(c, L, &SubPicLoaderRows::SNTEND_LoadTaskRec); }
// Frees the picture and stops a running loader; nothing at all while no
// picture is registered (a first load then goes on).
void SNTEND_LoadReset_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.SNTEND_LoadReset), id = sntend_tex(c, L);
    if (ld<s32>(c, id) == NO_TEXTURE) return;
    call(c, self, addr_of::B3D_DelTexture, ld<s32>(c, id));
    st<s32>(c, id, NO_TEXTURE);
    stop_task(c, self, L.at(c, L.SNTEND_LoadTaskRec));
}
void SNTEND_LoadTask_body(EeCtx* c, const MapStateLayout& L) {
    constexpr const char* WHAT = "battle-end picture's";
    u32 self = L.at(c, L.SNTEND_LoadTask), rec = arg(c, 0);
    u32 w = work_of(c, rec);
    switch (W::state.get(c, w)) {
    case 0:
        if (queue_read(c, self, w, WHAT, SNTEND_FILE)) W::state.set(c, w, 1);
        return;
    case 1:
        if (!read_done(c, self, w, WHAT, SNTEND_FILE)) return;
        with_block(c, self, block_of(c, self, SNTEND_FILE), true, [&](u32 file) {
            s32 slot = ld<s32>(c, L.at(c, L.SNTEND_TexBase)) + (s32)SNTEND_PIC;
            st<s32>(c, sntend_tex(c, L), set_texture(c, self, file, slot));
        });
        return end_task(c, self, rec, L.at(c, L.SNTEND_LoadTaskRec));
    default: return;
    }
}

// The battle menu's and the battle-end screen's loaders: the battle image
// carries them too.
template <const MapStateLayout& L>
constexpr LayoutFunc battle_pic_loader_funcs[] = {
    {&L.SMENU_LoadInit, SIZE_UNKNOWN, layout_entry<L, SMENU_LoadInit_body>},
    {&L.SMENU_LoadStart, SIZE_UNKNOWN, layout_entry<L, SMENU_LoadStart_body>},
    {&L.SMENU_IsEndLoad, SIZE_UNKNOWN, layout_entry<L, SMENU_IsEndLoad_body>},
    {&L.SMENU_LoadReset, SIZE_UNKNOWN, layout_entry<L, SMENU_LoadReset_body>},
    {&L.SMENU_LoadTask, SIZE_UNKNOWN, layout_entry<L, SMENU_LoadTask_body>},
    {&L.SNTEND_LoadStart, SIZE_UNKNOWN, layout_entry<L, SNTEND_LoadStart_body>},
    {&L.SNTEND_IsEndLoad, SIZE_UNKNOWN, layout_entry<L, SNTEND_IsEndLoad_body>},
    {&L.SNTEND_LoadReset, SIZE_UNKNOWN, layout_entry<L, SNTEND_LoadReset_body>},
    {&L.SNTEND_LoadTask, SIZE_UNKNOWN, layout_entry<L, SNTEND_LoadTask_body>},
};
template <const MapStateLayout& L>
constexpr LayoutFunc sub_game_pic_loader_funcs[] = {
    {&L.SUBGAMEN_LoadStart, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_LoadStart_body>},
    {&L.SUBGAMEN_IsEndLoad, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_IsEndLoad_body>},
    {&L.SUBGAME_LoadReset, SIZE_UNKNOWN, layout_entry<L, SUBGAME_LoadReset_body>},
    {&L.SUBGAMEN_LoadTask, SIZE_UNKNOWN, layout_entry<L, SUBGAMEN_LoadTask_body>},
};
}  // namespace

MAP_STATE_SENTO_REGISTER(battle_pic_loaders, "the battle menu and battle-end picture loaders",
                         battle_pic_loader_funcs);
MAP_STATE_REGISTER(sub_game_pic_loaders, "the sub-game menu picture loader", sub_game_pic_loader_funcs);

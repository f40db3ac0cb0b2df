// The piece picture display: the picture of one equipment piece centred on
// a screen point, on one prim. A piece's picture is its shape's, a file of
// its own on the disc read on demand into FIFO memory and made a texture.
// One small task behind one handle; nothing in the game starts it.
#include "game/main/core/sys_error.h"
#include "game/common/window_kit/window_records.h"
#include "game/sub/equipment/equip_funcs.h"
#include "game/sub/equipment/sobi_setup_records.h"

using W = SobiPieceDispWork;
using PR = ::B3D2DPrim;

namespace {

enum : u8 { ST_QUEUE = 0, ST_READING = 1, ST_SHOWN = 2 };
constexpr u32 WORK_SIZE = W::SIZE, PRIORITY = 254, CAMERA = 3, READ_KIND = 4, PICTURE_SLOT = 79;
constexpr u32 SHAPE_FILES = 528;
constexpr s32 PRIM = 1251, BUSY = -1, READ_DONE = 1, NONE = -1;
constexpr u16 PRIM_FLAGS = 0x0900;
constexpr float DEPTH = 65535.0f;

u32 handle_word(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.piece_disp_task); }
u32 display_work(EeCtx* c, const SubMenuLayout& L) {
    u32 task = ld<u32>(c, handle_word(c, L));
    return task ? bwin::task_work(c, task) : 0;
}

// The shape number of a piece: its item record's equipment record's shape.
// A number that names no equipment record (not a piece, or past the
// tables) has no picture to show.
u32 shape_of(EeCtx* c, u16 item) {
    u32 rec = glb_record_at<GlbItemRec>(item, "item");
    u32 eq = rec ? glb_record_at<GlbEquipRec>(GlbItemRec::index.get(c, rec), "piece") : 0;
    if (eq == 0) sys_host_stop(c, "the piece picture display was given item " + std::to_string(item) + ", no piece",
                               {item});
    return GlbEquipRec::shape.get(c, eq);
}
u32 picture_file(EeCtx* c, u16 item) { return SHAPE_FILES + shape_of(c, item); }

// The prim's rectangle and place for a piece: its top-left corner half the
// picture's size (halves rounded toward zero) above and left of the centre.
void aim_prim(EeCtx* c, const SubMenuLayout& L, u32 prim, u16 item, s32 x, s32 y) {
    u32 e = L.at(c, L.piece_uvwh) + SobiPieceUVWH::SIZE * shape_of(c, item);
    u16 w = SobiPieceUVWH::width.get(c, e), h = SobiPieceUVWH::height.get(c, e);
    PR::u.set(c, prim, SobiPieceUVWH::u.get(c, e));
    PR::v.set(c, prim, SobiPieceUVWH::v.get(c, e));
    PR::w.set(c, prim, w);
    PR::h.set(c, prim, h);
    PR::x.set(c, prim, fpu_cvt_s(sub32(x, div_q(c, (s16)w, 2))));
    PR::y.set(c, prim, fpu_cvt_s(sub32(y, div_q(c, (s16)h, 2))));
}

void drop_texture(EeCtx* c, u32 self, u32 w) {
    if (W::texture.get(c, w) == NONE) return;
    call(c, self, addr_of::B3D_DelTexture, W::texture.get(c, w));
    W::texture.set(c, w, NONE);
}
void drop_read(EeCtx* c, u32 self, u32 w) {
    if (W::request.get(c, w) == NONE) return;
    call(c, self, addr_of::DISC_ReadCancel, (s32)(s8)W::request.get(c, w));
    W::request.set(c, w, NONE);
}

// The picture file is in: its image becomes the texture the prim shows.
void make_picture(EeCtx* c, u32 self, u32 w) {
    u32 file = picture_file(c, W::item.get(c, w));
    u32 key = call<u32>(c, self, addr_of::DISC_GetFifoId, file);
    u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
    call(c, self, dll_main_calls.FIFO_LockMemory, block);
    u32 data = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    W::texture.set(c, w, call<s32>(c, self, addr_of::B3D_SetImageTexture, data, 1u, 0u, (u32)-1, W::slot.get(c, w)));
    // The file stays cached under its key and may be reclaimed.
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
    W::request.set(c, w, NONE);
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, W::prim.get(c, w));
    PR::flags.set(c, prim, (u16)(PR::flags.get(c, prim) | 1u));
    PR::texture.set(c, prim, (s16)W::texture.get(c, w));
    W::state.set(c, w, ST_SHOWN);
}

}  // namespace

void SOBIPIECE_DispStart_body(EeCtx* c, const SubMenuLayout& L) {
    u16 item = arg<u16>(c, 0);
    s32 x = arg<s32>(c, 1), y = arg<s32>(c, 2);
    u8 pri = arg<u8>(c, 3);
    u32 self = L.at(c, L.SOBIPIECE_DispStart);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.SOBIPIECE_DispTask), WORK_SIZE, PRIORITY);
    st<u32>(c, handle_word(c, L), task);
    u32 w = bwin::task_work(c, task);
    W::state.set(c, w, ST_QUEUE);
    W::item.set(c, w, item);
    W::request.set(c, w, NONE);
    W::texture.set(c, w, NONE);
    W::slot.set(c, w, (s32)add32(ld<s32>(c, L.at(c, L.SubMenuTexBase)), (s32)PICTURE_SLOT));
    W::prim.set(c, w, PRIM);
    W::x.set(c, w, x);
    W::y.set(c, w, y);

    // Hidden until the picture is made.
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, PRIM);
    PR::flags.set(c, prim, PRIM_FLAGS);
    PR::camera.set(c, prim, (u8)CAMERA);
    PR::blend.set(c, prim, 1);
    PR::priority.set(c, prim, pri);
    PR::layer.set(c, prim, 3);
    for (u32 i = 0; i < 4; i++) st<u8>(c, prim + PR::rgba + i, 255);
    PR::texture.set(c, prim, -1);
    PR::pivotX.set(c, prim, 0);
    PR::pivotY.set(c, prim, 0);
    PR::scale.set(c, prim, 1.0f);
    PR::angle.set(c, prim, 0.0f);
    aim_prim(c, L, prim, item, x, y);
    PR::z.set(c, prim, DEPTH);
    call(c, self, addr_of::B3D_Link2DDrawPrim, PRIM);
}

// Another piece: the old picture and its read go, and the task reads the
// new one from the start with the prim hidden.
void SOBIPIECE_DispChange_body(EeCtx* c, const SubMenuLayout& L) {
    u16 item = arg<u16>(c, 0);
    u32 self = L.at(c, L.SOBIPIECE_DispChange);
    u32 w = display_work(c, L);
    if (w == 0 || W::item.get(c, w) == item) return;
    W::item.set(c, w, item);
    W::state.set(c, w, ST_QUEUE);
    drop_texture(c, self, w);
    drop_read(c, self, w);
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, W::prim.get(c, w));
    PR::texture.set(c, prim, -1);
    PR::flags.set(c, prim, (u16)(PR::flags.get(c, prim) & 0xFFFEu));
    aim_prim(c, L, prim, item, W::x.get(c, w), W::y.get(c, w));
}

void SOBIPIECE_DispEnd_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SOBIPIECE_DispEnd), h = handle_word(c, L);
    u32 task = ld<u32>(c, h);
    if (task == 0) return;
    u32 w = bwin::task_work(c, task);
    drop_texture(c, self, w);
    drop_read(c, self, w);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, W::prim.get(c, w));
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, h, 0);
}

void SOBIPIECE_DispTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SOBIPIECE_DispTask);
    u32 w = bwin::task_work(c, task);
    u8 state = W::state.get(c, w);
    if (state == ST_QUEUE) {
        u32 file = picture_file(c, W::item.get(c, w));
        s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, file, READ_KIND, (u32)-1);
        // Every request busy: asked again next frame. A file the queue
        // refuses would never come.
        if (req == BUSY) return;
        if (req < 0) sys_disc_read_stop(c, "the piece picture file", file, "read request", req);
        W::request.set(c, w, req);
        W::state.set(c, w, ST_READING);
    } else if (state == ST_READING) {
        s32 done = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)W::request.get(c, w));
        // A read that failed, or a request the disc layer does not know,
        // would leave the prim hidden for good.
        if (done < 0)
            sys_disc_read_stop(c, "the piece picture file", picture_file(c, W::item.get(c, w)), "read", done);
        if (done == READ_DONE) make_picture(c, self, w);
    }
}

SUBMENU_REGISTER(piece_picture, "the piece picture display", piece_picture_funcs);

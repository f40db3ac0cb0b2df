// The player work record (where the player stands), the map change
// requests that move it, and the small setters of the field camera's
// settings that the map event commands use.
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"
#include "game/guest_memory.h"

using PW = FMAP_PlayerWork;
using CR = FMAP_ChengReq;
using CW = FMAP_CameraWork;

// () -> the address of the player work record.
void FMAP_PlayerWorkGet_body(EeCtx* c, const FieldLayout& L) { ret(c, fmap_player_work(c, L)); }

// (map number, x, y, z): the player stands at (x, y, z) on that map (on the
// current map for a negative number); the rotation stays.
void FMAP_PlayerSet_body(EeCtx* c, const FieldLayout& L) {
    s16 map = arg<s16>(c, 0);
    float x = farg(c, 0), y = farg(c, 1), z = farg(c, 2);
    u32 pw = fmap_player_work(c, L);
    st<float>(c, pw + PW::pos.off, x);
    st<float>(c, pw + PW::pos.off + 4, y);
    st<float>(c, pw + PW::pos.off + 8, z);
    st<float>(c, pw + PW::pos.off + 12, 1.0f);
    PW::entranceNo.set(c, pw, -1);
    if (map >= 0) PW::mapNo.set(c, pw, (u16)map);
    PW::place.set(c, pw, -1);
}

// (request): takes a map change request into the player work and removes
// the Vrek models the map placed itself.
void FMAP_ChengSet_body(EeCtx* c, const FieldLayout& L) {
    u32 req = arg(c, 0);
    u32 self = L.at(c, L.FMAP_ChengSet);
    u32 pw = fmap_player_work(c, L);
    s16 entrance = CR::iriguchi.get(c, req);
    if (entrance == -1) {
        copy_words(c, pw + PW::pos.off, req + CR::pos, 12);
        st<float>(c, pw + PW::pos.off + 12, 1.0f);
        copy_words(c, pw + PW::rot.off, req + CR::rot, 12);
        st<float>(c, pw + PW::rot.off + 12, 1.0f);
        PW::entranceNo.set(c, pw, -1);
    } else {
        PW::entranceNo.set(c, pw, entrance);
    }
    s16 map = CR::mapNo.get(c, req);
    if (map >= 0) PW::mapNo.set(c, pw, (u16)map);
    PW::place.set(c, pw, -1);
    const FieldCallees& K = field_callees(c, L);
    call(c, self, K.npc->at(c, K.npc->FMAP_mapVrekFree), req);
}

// (request): describes the player's current place as a change request.
void FMAP_ChengGet_body(EeCtx* c, const FieldLayout& L) {
    u32 req = arg(c, 0);
    u32 pw = fmap_player_work(c, L);
    CR::iriguchi.set(c, req, -1);
    CR::mapNo.set(c, req, (s16)PW::mapNo.get(c, pw));
    copy_words(c, req + CR::pos, pw + PW::pos.off, 12);
    copy_words(c, req + CR::rot, pw + PW::rot.off, 12);
}

// (mode): the player mode halfword.
void FMAP_PlayerMode_body(EeCtx* c, const FieldLayout& L) {
    st<u16>(c, L.pair(c, L.FMAP_playerMode_hi, L.FMAP_playerMode_lo), arg<u16>(c, 0));
}

// (mode): the camera mode; the camera places itself anew.
void FMAP_CameraMode_body(EeCtx* c, const FieldLayout& L) {
    u32 cw = fmap_camera_work(c, L);
    CW::mode.set(c, cw, arg<u8>(c, 0));
    CW::placed.set(c, cw, 0);
}

// (target, step, zoom percent): the angle camera with a pivot of 10.
void FMAP_CameraAngle_body(EeCtx* c, const FieldLayout& L) {
    s16 target = arg<s16>(c, 0), step = arg<s16>(c, 1), zoom = arg<s16>(c, 2);
    call(c, L.at(c, L.FMAP_CameraAngle), L.at(c, L.FMAP_CameraAngle2), (s32)target, (s32)step, (s32)zoom, 10);
}

// (target, step, zoom percent, pivot): the angle camera's settings; a
// negative target or step and a zoom of 0 or less leave theirs as they are.
void FMAP_CameraAngle2_body(EeCtx* c, const FieldLayout& L) {
    s16 target = arg<s16>(c, 0), step = arg<s16>(c, 1), zoom = arg<s16>(c, 2), pivot = arg<s16>(c, 3);
    u32 cw = fmap_camera_work(c, L);
    if (target >= 0) CW::target.set(c, cw, target);
    if (step >= 0) {
        CW::step.set(c, cw, step);
        CW::placed.set(c, cw, 0);
    }
    if (zoom > 0) CW::zoom.set(c, cw, fpu_div(1.0f, fpu_div(fpu_cvt_s(zoom), 100.0f)));
    CW::pivot.set(c, cw, dp_round(dp_widen(fpu_cvt_s(pivot)) / 100.0));
}

template <const FieldLayout& L>
constexpr LayoutFunc field_player_funcs[] = {
    {&L.FMAP_PlayerWorkGet, 12, layout_entry<L, FMAP_PlayerWorkGet_body>},
    {&L.FMAP_PlayerSet, 64, layout_entry<L, FMAP_PlayerSet_body>},
    {&L.FMAP_ChengSet, 176, layout_entry<L, FMAP_ChengSet_body>},
    {&L.FMAP_ChengGet, 76, layout_entry<L, FMAP_ChengGet_body>},
    {&L.FMAP_PlayerMode, 12, layout_entry<L, FMAP_PlayerMode_body>},
    {&L.FMAP_CameraMode, 20, layout_entry<L, FMAP_CameraMode_body>},
    {&L.FMAP_CameraAngle, 52, layout_entry<L, FMAP_CameraAngle_body>},
    {&L.FMAP_CameraAngle2, 188, layout_entry<L, FMAP_CameraAngle2_body>},
};
MAP_IMAGES_REGISTER(field_player, "the player work", field_player_funcs, field);

// The game-over sequence: a task that reads the game-over picture into a
// texture, darkens the battle under a backdrop while the eight letters of
// the title zoom in one after another and brighten, sends out an expanding
// echo of all of them together, then waits for the decide or cancel button
// and fades the screen out. The cover stays until GAMEOVER_End removes it.
#include "game/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "game/sento/flow/flow_funcs.h"

namespace {

// One letter of the title: its phase (0 wait, 1 zoom in, 2 brighten, 3 hold,
// 4 echo, 5 done), the frames it still waits and the frame of its phase.
struct GameOverLetterRec {
    static constexpr Field<u8> state{0};
    static constexpr Field<s16> delay{2};
    static constexpr Field<s16> frame{4};
    static constexpr u32 SIZE = 10;
};
// The task's work, in order: state, backdrop counter, the eight letters,
// the window camera, the read request (-1 none), the texture slot (-1 none).
struct GameOverWork {
    static constexpr Field<u8> state{0};
    static constexpr Field<u16> backdrop{2};
    static constexpr u32 letters = 4;
    static constexpr Field<s32> camera{84}, readReq{88}, texture{92};
    static constexpr u32 SIZE = 96;
    static constexpr u32 letter(u32 work, u32 i) { return work + letters + GameOverLetterRec::SIZE * i; }
};
static_assert(GameOverWork::letters + 8 * GameOverLetterRec::SIZE == GameOverWork::camera.off);

using GW = GameOverWork;
using GL = GameOverLetterRec;
using PR = ::B3D2DPrim;

constexpr u32 PRIORITY = 254;
constexpr u32 PICTURE_FILE = 675, READ_KIND = 4;
constexpr s32 TO_FIFO = -1, NONE = -1, BUSY = -1, READ_READY = 1, READ_ERROR = -2;
constexpr u32 TEXTURE_OFFSET = 79;
constexpr u32 ADDRESS_CLAMP = 1, FILTER_NEAREST = 0;
constexpr s32 DEPTH_OWN = -1;
constexpr s32 CAMERA = 3;
constexpr u32 LETTERS = 8, LETTER_DELAY = 8, PHASE_FRAMES = 16;
constexpr s32 BACKDROP_PRIM = 691, LETTER_PRIM = 692, ECHO_PRIM = 700, PRIMS = 17;
constexpr s32 SCREEN_W = 512, SCREEN_H = 448, CENTRE_X = 256, CENTRE_Y = 224;
constexpr s32 PRIORITY_BASE = 168;
constexpr u16 BACKDROP_FRAMES = 128;
constexpr s32 BACKDROP_ALPHA = 240, BACKDROP_STEPS = 127;
constexpr float ECHO_Y = 201.0f, ECHO_RISE = 37.0f, FAR_Z = 65535.0f;
constexpr u16 PAD_DECIDE_OR_CANCEL = 0x60;
constexpr s32 FADE_FRAMES = 6;

enum : u8 { T_READ = 0, T_LOAD = 1, T_SETUP = 2, T_DRAW = 3, T_BUTTON = 4, T_FADE = 5, T_END = 6 };
enum : u8 { L_WAIT = 0, L_ZOOM = 1, L_BRIGHTEN = 2, L_HOLD = 3, L_ECHO = 4, L_DONE = 5 };

u32 handle_word(EeCtx* c, const SentoFlowLayout& L) { return L.at(c, L.GAMEOVER_TaskHandle); }
u32 prim_at(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }
u8 scale255(EeCtx* c, u32 v, u32 f) { return (u8)div_q(c, (s32)(v * f), 255); }

// The colour of every vertex of a prim: R, G, B from the part's colour by v.
void set_rgb(EeCtx* c, u32 prim, u32 part, u32 v) {
    for (u32 k = 0; k < 4; k++)
        for (u32 ch = 0; ch < 3; ch++) st<u8>(c, prim + PR::rgba + 4 * k + ch, scale255(c, ld<u8>(c, part + ch), v));
}
// The quad of a prim from its top-left corner and size.
void set_quad(EeCtx* c, u32 prim, float x0, float y0, float w, float h) {
    const float xs[4] = {x0, fpu_add(x0, w), fpu_add(x0, w), x0};
    const float ys[4] = {y0, y0, fpu_add(y0, h), fpu_add(y0, h)};
    for (u32 k = 0; k < 4; k++) {
        B3D2DQuad::px.set(c, prim, k, xs[k]);
        B3D2DQuad::py.set(c, prim, k, ys[k]);
        B3D2DQuad::pz.set(c, prim, k, FAR_Z);
    }
}
u8 priority_of(EeCtx* c, u32 part) { return (u8)(PRIORITY_BASE - WINGT4Part::pri.get(c, part)); }

}  // namespace

void GAMEOVER_Init_body(EeCtx* c, const SentoFlowLayout& L) { st<u32>(c, handle_word(c, L), 0); }

void GAMEOVER_Start_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.GAMEOVER_Start);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GAMEOVER_Task), GW::SIZE, PRIORITY);
    st<u32>(c, handle_word(c, L), task);
    u32 w = SYS_TaskRec::work.get(c, task);
    GW::state.set(c, w, T_READ);
    GW::backdrop.set(c, w, 0);
    for (u32 i = 0; i < LETTERS; i++) {
        u32 l = GW::letter(w, i);
        GL::state.set(c, l, L_WAIT);
        GL::delay.set(c, l, (s16)(LETTER_DELAY * i));
    }
    GW::camera.set(c, w, CAMERA);
    GW::readReq.set(c, w, NONE);
    GW::texture.set(c, w, NONE);
}

void GAMEOVER_IsEnd_body(EeCtx* c, const SentoFlowLayout& L) { ret(c, ld<u32>(c, handle_word(c, L)) == 0 ? 1 : 0); }

void GAMEOVER_End_body(EeCtx* c, const SentoFlowLayout& L) { call(c, L.at(c, L.GAMEOVER_End), L.at(c, L.fade_reset)); }

void GAMEOVER_Task_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.GAMEOVER_Task);
    auto work = [&] { return SYS_TaskRec::work.get(c, task); };
    switch (GW::state.get(c, work())) {
    case T_READ: {
        s32 req = call<s32>(c, self, addr_of::_DISC_RegistReadFile, PICTURE_FILE, READ_KIND, TO_FIFO);
        if (req == BUSY) return;  // every read request is taken: ask again next frame
        if (req < 0) rt_fatal(c, "the game-over picture (file %u) cannot be read: registration answered %d", PICTURE_FILE, req);
        GW::readReq.set(c, work(), req);
        GW::state.set(c, work(), T_LOAD);
        return;
    }
    case T_LOAD: {
        s32 done = call<s32>(c, self, addr_of::DISC_ReadEndChk, GW::readReq.get(c, work()));
        if (done == READ_ERROR) rt_fatal(c, "the game-over picture (file %u) could not be read from the disc", PICTURE_FILE);
        if (done != READ_READY) return;
        u32 key = call<u32>(c, self, addr_of::DISC_GetFifoId, PICTURE_FILE);
        u32 block = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
        call(c, self, dll_main_calls.FIFO_LockMemory, block);
        u32 data = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
        s32 slot = add32(ld<s32>(c, L.at(c, L.GAMEOVER_TexBase)), (s32)TEXTURE_OFFSET);
        s32 tex =
            call<s32>(c, self, addr_of::B3D_SetImageTexture, data, ADDRESS_CLAMP, FILTER_NEAREST, DEPTH_OWN, slot);
        GW::texture.set(c, work(), tex);
        call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
        call(c, self, addr_of::FIFO_OpenMemory, block);
        GW::readReq.set(c, work(), NONE);
        GW::state.set(c, work(), T_SETUP);
        return;
    }
    case T_SETUP:
        call(c, self, L.at(c, L.GAMEOVER_DrawInit), work());
        GW::state.set(c, work(), T_DRAW);
        return;
    case T_DRAW:
        if (call<s32>(c, self, L.at(c, L.GAMEOVER_Draw), work()) == 1) GW::state.set(c, work(), T_BUTTON);
        return;
    case T_BUTTON:
        // Only once the animation is over: a button held before cannot cut it short.
        if ((SYS_PadTrg.get(c) & PAD_DECIDE_OR_CANCEL) == 0) return;
        call(c, self, L.at(c, L.fadeout_start), FADE_FRAMES);
        GW::state.set(c, work(), T_FADE);
        return;
    case T_FADE:
        if (call<s32>(c, self, L.at(c, L.fadeout_is_end)) != 0) GW::state.set(c, work(), T_END);
        return;
    case T_END:
        call(c, self, L.at(c, L.GAMEOVER_Release));
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, handle_word(c, L), 0);
        return;
    default: return;
    }
}

// Argument 1 = the work: the backdrop, the letters and their echoes on
// prims 691-707, the letters' texture the work's.
void GAMEOVER_DrawInit_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.GAMEOVER_DrawInit);
    {
        GuestFrame f(c, WINDrawInfo::SIZE);
        u32 info = f.addr(0);
        win_fill_draw_info(c, info, {.layer = GW::camera.get(c, w), .first = BACKDROP_PRIM, .w = SCREEN_W,
                                     .h = SCREEN_H, .count = PRIMS, .kinds = L.at(c, L.GAMEOVER_PartKinds),
                                     .uv = L.at(c, L.GAMEOVER_UVTbl), .f4 = L.at(c, L.GAMEOVER_F4PartTbl),
                                     .gt4 = L.at(c, L.GAMEOVER_GT4PartTbl)});
        call(c, self, L.at(c, L.draw_init), info);
    }
    s16 tex = (s16)GW::texture.get(c, w);
    for (u32 i = 0; i < LETTERS; i++) {
        B3D2DQuad::texture.set(c, prim_at(c, self, LETTER_PRIM + (s32)i), tex);
        B3D2DQuad::texture.set(c, prim_at(c, self, ECHO_PRIM + (s32)i), tex);
    }
}

// Argument 1 = the work; answers 1 once the animation has ended.
void GAMEOVER_Draw_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.GAMEOVER_Draw);
    u32 last = GW::letter(w, LETTERS - 1);
    if (GL::state.get(c, last) == L_DONE) return ret(c, 1);
    // The last letter holding: every echo starts together.
    if (GL::state.get(c, last) == L_HOLD)
        for (u32 i = 0; i < LETTERS; i++) GL::state.set(c, GW::letter(w, i), L_ECHO);

    u32 parts = L.at(c, L.GAMEOVER_GT4PartTbl), uvs = L.at(c, L.GAMEOVER_UVTbl);
    u32 echo_base = L.at(c, L.GAMEOVER_EchoBaseX), echo_off = L.at(c, L.GAMEOVER_EchoOffsetX);
    for (u32 i = 0; i < LETTERS; i++) {
        u32 l = GW::letter(w, i), part = parts + WINGT4Part::SIZE * i;
        u32 uv = uvs + WINUVRect::SIZE * (u32)(s32)WINGT4Part::uv.get(c, part);
        float pw = fpu_cvt_s(WINUVRect::w.get(c, uv)), ph = fpu_cvt_s(WINUVRect::h.get(c, uv));
        s16 n = GL::frame.get(c, l);
        u8 phase = GL::state.get(c, l);
        auto advance = [&](u8 next) {
            n = (s16)(n + 1);
            if (n == (s16)PHASE_FRAMES) n = 0, GL::state.set(c, l, next);
            GL::frame.set(c, l, n);
        };
        switch (phase) {
        case L_WAIT: {
            s16 d = GL::delay.get(c, l);
            if (d > 0) GL::delay.set(c, l, d = (s16)(d - 1));
            if (d == 0) GL::frame.set(c, l, 0), GL::state.set(c, l, L_ZOOM);
            break;
        }
        case L_ZOOM: {
            float s = call<float>(c, self, L.at(c, L.GAMEOVER_ZoomInScale), (s32)n);
            u32 a = call<u32>(c, self, L.at(c, L.GAMEOVER_FadeInAlpha), (s32)n) & 0xFF;
            u32 prim = prim_at(c, self, LETTER_PRIM + (s32)i);
            prim_show(c, prim, true);
            u8 alpha = scale255(c, ld<u8>(c, part + 3), a);
            for (u32 k = 0; k < 4; k++) st<u8>(c, prim + PR::rgba + 4 * k + 3, alpha);
            float x0 = fpu_add(fpu_mul(fpu_cvt_s(WINGT4Part::x.get(c, part) - CENTRE_X), s), (float)CENTRE_X);
            float y0 = fpu_add(fpu_mul(fpu_cvt_s(WINGT4Part::y.get(c, part) - CENTRE_Y), s), (float)CENTRE_Y);
            set_quad(c, prim, x0, y0, pw, fpu_mul(ph, s));  // the width is not scaled while zooming in
            PR::priority.set(c, prim, priority_of(c, part));
            advance(L_BRIGHTEN);
            break;
        }
        case L_BRIGHTEN: {
            u32 v = call<u32>(c, self, L.at(c, L.GAMEOVER_BrightenLevel), (s32)n) & 0xFF;
            set_rgb(c, prim_at(c, self, LETTER_PRIM + (s32)i), part, v);
            advance(L_HOLD);
            break;
        }
        case L_ECHO: {
            u32 v = call<u32>(c, self, L.at(c, L.GAMEOVER_FadeOutAlpha), (s32)n) & 0xFF;
            float s = call<float>(c, self, L.at(c, L.GAMEOVER_ZoomOutScale), (s32)n);
            u32 prim = prim_at(c, self, ECHO_PRIM + (s32)i);
            prim_show(c, prim, true);
            set_rgb(c, prim, part, v);
            float x0 = fpu_add(fpu_cvt_s(ld<s16>(c, echo_base + 2 * i)), fpu_mul(fpu_cvt_s(ld<s16>(c, echo_off + 2 * i)), s));
            float y0 = fpu_sub(ECHO_Y, fpu_mul(ECHO_RISE, s));
            set_quad(c, prim, x0, y0, fpu_mul(pw, s), fpu_mul(ph, s));
            PR::priority.set(c, prim, priority_of(c, part));
            advance(L_DONE);
            break;
        }
        default: break;  // holding or done
        }
        preempt(c);
    }

    u16 dark = GW::backdrop.get(c, w);
    if (dark < BACKDROP_FRAMES) {
        GuestFrame f(c, WINDrawReq::SIZE);
        u32 req = f.addr(0);
        win_fill_draw_req(c, req, {.part = L.at(c, L.GAMEOVER_BackdropPart), .prim = BACKDROP_PRIM, .cx = CENTRE_X,
                                   .cy = CENTRE_Y, .pri = PRIORITY_BASE, .bright = 255,
                                   .alpha = div_q(c, (s32)dark * BACKDROP_ALPHA, BACKDROP_STEPS), .scale = 1.0f});
        call(c, self, L.at(c, L.draw_f4), req);
        GW::backdrop.set(c, w, (u16)(dark + 1));
    }
    ret(c, 0);
}

// Frees what the sequence holds: a pending read, the texture, and the prims
// once they were set up. The prims are unlinked whenever the set-up ran,
// with or without a texture, so that no backdrop is left over the screen.
void GAMEOVER_Release_body(EeCtx* c, const SentoFlowLayout& L) {
    u32 self = L.at(c, L.GAMEOVER_Release), task = ld<u32>(c, handle_word(c, L));
    if (task == 0) return;
    u32 w = SYS_TaskRec::work.get(c, task);
    if (GW::readReq.get(c, w) != NONE) {
        call(c, self, addr_of::DISC_ReadCancel, (u32)(u8)GW::readReq.get(c, w));
        GW::readReq.set(c, w, NONE);
    }
    if (GW::texture.get(c, w) != NONE) {
        call(c, self, addr_of::B3D_DelTexture, GW::texture.get(c, w));
        GW::texture.set(c, w, NONE);
    }
    if (GW::state.get(c, w) < T_DRAW) return;  // set-up not run: nothing was linked
    for (s32 p = BACKDROP_PRIM; p < BACKDROP_PRIM + PRIMS; p++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, p);
}

// The curves of the animation over a phase's frame n (0-15).
void GAMEOVER_BrightenLevel_body(EeCtx* c, const SentoFlowLayout&) {
    s32 n = arg<s32>(c, 0);
    ret(c, (u32)(u8)(127 + div_q(c, 128 * n, 15)));
}

void GAMEOVER_FadeInAlpha_body(EeCtx* c, const SentoFlowLayout&) {
    s32 n = arg<s32>(c, 0);
    ret(c, (u32)(u8)(17 * n));
}

void GAMEOVER_FadeOutAlpha_body(EeCtx* c, const SentoFlowLayout&) {
    s32 n = arg<s32>(c, 0);
    ret(c, (u32)(u8)(255 - 17 * n));
}

void GAMEOVER_ZoomInScale_body(EeCtx* c, const SentoFlowLayout&) {
    s32 n = arg<s32>(c, 0);
    ret(c, fpu_sub(3.0f, fpu_div(fpu_cvt_s(2 * n), 15.0f)));
}

void GAMEOVER_ZoomOutScale_body(EeCtx* c, const SentoFlowLayout&) {
    s32 n = arg<s32>(c, 0);
    ret(c, fpu_add(fpu_div(fpu_cvt_s(3 * n), 15.0f), 1.0f));
}

SFLOW_REGISTER(game_over, "the game-over sequence", game_over_funcs);

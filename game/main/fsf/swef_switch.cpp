// The screen-switch effect: the picture grabbed into a texture, a grid cut
// over it until every piece is covered, a cover window, and on the battle's
// trigger the same cutting once more to reveal the new scene. One task runs
// it; its state functions and step blocks are found through the game's
// tables, and three calls go to the loaded overlay through their call words.
#include "game/main/b3d/b3d.h"
#include "game/main/core/evt.h"
#include "game/main/core/glb_data.h"
#include "game/main/fsf/fsf.h"
#include "game/main/sound/movie.h"

namespace {
using W = SWEFSwitchWork;
using D = B3DDmaData;
// LFILTER_IN_USE is the word at offset 16 of the kept light filter record, which
// SWEF_SetLFilterForBattle sets to 1 when it stores a filter.
constexpr u32 LFILTER_IN_USE = 0x3CA920, GRAB_PACKET = 0x3CA740, GRAB_QUAD_DATA = 0x3B3428;
constexpr u32 STYLE_COLOUR = 0x3B3438, STYLE2_COLOUR = 0x3B3440;
// Addresses inside the functions below: the three overlay call sites and the task's loop head,
// then the blocks that the main step table can name.
constexpr u32 BOOT_CALL = 0x100BF0, TASK_LOOP = 0x101880, GRAB_CALL = 0x101A28, COVER_CALL = 0x1020E8;
constexpr u32 BLOCK_A = 0x101C38, BLOCK_B = 0x101D64, BLOCK_C = 0x102038, BLOCK_D = 0x102064, BLOCK_G = 0x102174,
              BLOCK_H = 0x10219C;
constexpr u32 STEPS = 12;

// The task holds its work pointer at offset 4. The handle must not be 0, which the callers test
// first.
u32 work_of(EeCtx* c) { return ld<u32>(c, SWEF_SwitchHandle.get(c) + 4); }
u32 prim(EeCtx* c, u32 at, s32 n) { return call<u32>(c, at, addr_of::B3D_Get2DDrawPrim, n); }
s32 pieces(EeCtx* c) { return SWEF_PieceCount.get(c); }
// Spreads one channel to all three with full alpha: 0x40 becomes 0xFF404040.
u32 grey(u8 r) { return (u32)r | (u32)r << 8 | (u32)r << 16 | 0xFF000000u; }

// The grab quad's call into the overlay, then the quad spread half a pixel
// beyond the 512 x 448 screen.
void grab_call(EeCtx* c, u32 work) {
    call(c, GRAB_CALL, jal_target(c, GRAB_CALL), work, (u32)SWEF_PRIM_GRAB, (u32)SWEF_EFFECT_CAMERA,
         (u32)SWEF_GRAB_TEXTURE, 0u, GRAB_QUAD_DATA, 0u, 0u, 1u, 0u);
    // A call that left no prim leaves nothing to place.
    if (u32 p = W::grabPrim.get(c, work)) {
        const float px[4] = {-0.5f, 511.5f, 511.5f, -0.5f}, py[4] = {-0.5f, -0.5f, 447.5f, 447.5f};
        for (u32 m = 0; m < 4; m++) {
            st<float>(c, p + 104 + 4 * m, px[m]);
            st<float>(c, p + 120 + 4 * m, py[m]);
        }
        st<u8>(c, p + 13, 1);
    }
    // Tells SWEF_SwEffectBreak that the grab prim has to be unlinked. Step 2 gives back the DMA
    // slot on the next call.
    W::grabShown.set(c, work, 1);
    W::step.set(c, work, 2);
}

// Slot 4 back from the frame grab: callbacks cleared and unlinked.
void release_grab_slot(EeCtx* c, u32 at) {
    u32 d = call<u32>(c, at, addr_of::B3D_GetDmaData, SWEF_GRAB_DMA_SLOT);
    D::postCB.set(c, d, 0);
    D::preCB.set(c, d, 0);
    // Clears the three low flag bits that step 1 of the grab had set.
    D::flags.set(c, d, (u16)(D::flags.get(c, d) & 0xFFF8));
    call(c, at, addr_of::B3D_UnLinkDmaData, SWEF_GRAB_DMA_SLOT);
}

void grab_body(EeCtx* c, u32 entry) {
    // Entered at the call itself: the frame is already open and work is in s0, so this finishes
    // grab step 1 without setting up the slot again.
    if (entry == GRAB_CALL) {
        grab_call(c, swef_s(c, 0));
        swef_frame_close(c);
        return ret(c, 1);
    }
    swef_frame_open(c);
    u32 work = arg(c, 0);
    swef_set_s(c, 0, work);
    switch (W::step.get(c, work)) {
    case 0: {
        call(c, addr_of::SWEF_SwStepGrab, addr_of::SNDDRV_StartSound, SWEF_SW_SOUND);
        // Asks for entries 0 and 1 of 102 and stops at the first that equals 1. Either one
        // suppresses the follow-up music.
        bool quiet = false;
        for (s32 s = 0; s < 2 && !quiet; s++)
            quiet = call<s32>(c, addr_of::SWEF_SwStepGrab, swef_get_hairetsu, 102, s) == 1;
        if (GlbSoundKeep.get(c) == 0 && !quiet) {
            // The music number is also put in GlbMapSound, because the break function stops that
            // sound. In the signed field -1 stands for no music, so an argument of 0x8000 or more
            // counts as none too.
            u16 a = W::arg.get(c, work);
            W::music.set(c, work, (s16)a);
            GlbMapSound.set(c, (s16)a);
        } else {
            W::music.set(c, work, -1);
        }
        call(c, addr_of::SWEF_SwStepGrab, main_calls.B3D_MakeNullTexture, 24, 512, 448, 1, 1, SWEF_GRAB_TEXTURE);
        call(c, addr_of::SWEF_SwStepGrab, addr_of::SWEF_MakeEffectCamera);
        W::step.set(c, work, 1);
        break;
    }
    case 1: {
        W::status.set(c, work, 1);
        // The slot is filled in completely before it is linked. The callback then copies the frame
        // buffer into the grab texture made in step 0.
        u32 d = call<u32>(c, addr_of::SWEF_SwStepGrab, addr_of::B3D_GetDmaData, SWEF_GRAB_DMA_SLOT);
        D::flags.set(c, d, (u16)(D::flags.get(c, d) | 7));
        D::camera.set(c, d, 3);
        D::pkt.set(c, d, GRAB_PACKET);
        D::pktKind.set(c, d, 258);
        D::preCB.set(c, d, addr_of::B3D_MakeFrameBufToTextureRasterPacketCB);
        D::grabTexture.set(c, d, (u32)SWEF_GRAB_TEXTURE);
        D::postCB.set(c, d, 0);
        call(c, addr_of::SWEF_SwStepGrab, addr_of::B3D_LinkDmaData, SWEF_GRAB_DMA_SLOT);
        grab_call(c, work);
        break;
    }
    case 2: {
        // The slot is linked in one call and released in the next, so the texture keeps a still
        // picture instead of being grabbed again.
        release_grab_slot(c, addr_of::SWEF_SwStepGrab);
        call(c, addr_of::SWEF_SwStepGrab, addr_of::SWEF_BlurMake, SWEF_EFFECT_CAMERA);
        call(c, addr_of::SWEF_SwStepGrab, addr_of::SWEF_BlurStart, 0);
        u8 style = SWEFSwParam::style.get(c, W::param.get(c, work));
        if (style == 3 || style == 4)
            call(c, addr_of::SWEF_SwStepGrab, addr_of::SWEF_BlurParam_Blend, 0.8f, 1.0f, 1.0f);
        // Style 2 has its own colour word. Pieces, grab and lines all start from the same one, and
        // later only the piece colour is changed for the reveal.
        u32 colour = ld<u32>(c, style == 2 ? STYLE2_COLOUR : STYLE_COLOUR);
        W::pieceColour.set(c, work, colour);
        W::grabColour.set(c, work, colour);
        W::lineColour.set(c, work, colour);
        // The step field is shared between the state functions, so it must go back to 0 with the
        // change of state; otherwise the main function would start at its third table entry.
        W::state.set(c, work, 2);
        W::step.set(c, work, 0);
        W::status.set(c, work, 2);
        break;
    }
    default: break;
    }
    swef_frame_close(c);
    ret(c, 1);
}

// Block D is split in three because its overlay call can be entered on its own: B_D_CALL starts at
// the call and B_D_REST is what follows it.
enum Block { B_A, B_B, B_C, B_D, B_D_CALL, B_D_REST, B_G, B_H, B_TAIL };

void step(EeCtx* c, u32 work) { W::step.set(c, work, (u16)(W::step.get(c, work) + 1)); }

Block main_block(EeCtx* c, Block b) {
    u32 work = swef_s(c, 0);
    s32 n = pieces(c);
    switch (b) {
    case B_A: {
        // Switches on the tail's drawing and tells the break function to unlink the effect's range
        // of prims.
        W::drawing.set(c, work, 1);
        u32 param = W::param.get(c, work);
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwMakeLines, work);
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwMakeGrid, param);
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwStartCutters, param);
        // Read again because SWEF_SwMakeGrid has run since n was taken at the top of the function.
        n = pieces(c);
        SWEF_EnclosedMask.set(c, 0);
        SWEF_DoneMask.set(c, 0);
        // 0xFF marks an unused entry. Block B reads the list up to the first such value, so
        // leftovers of an earlier pass would count as enclosed pieces.
        for (s32 i = 0; i < n && i < (s32)SWEF_SW_PIECES; i++) st<u8>(c, SWEF_ENCLOSE_LIST + (u32)i, 0xFF);
        SWEF_EnclosedCount.set(c, 0);
        // Step 0 makes the tail of this same call build the cutter and piece prims, so the grid
        // and the first segments have to exist by now.
        for (u32 k = 0; k < 2; k++) W::cutterStep.set(c, work, k, 0);
        for (u32 i = 0; i < SWEF_SW_PIECES; i++) W::pieceStep.set(c, work, i, 0);
        for (u32 k = 0; k < 2; k++) {
            W::cutX.set(c, work, k, (s16)fpu_cvt_w(ld<float>(c, SWEF_SEG_X + 8 * k)));
            W::cutY.set(c, work, k, (s16)fpu_cvt_w(ld<float>(c, SWEF_SEG_Y + 4 + 8 * k)));
        }
        W::frame.set(c, work, 0);
        W::tick.set(c, work, 1.0f);
        step(c, work);
        return B_TAIL;
    }
    case B_B: {
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwStepCutters, work);
        // tick is the weight of the segment's start. It begins at 1 and loses 1 here, so it comes
        // out as 0: the cutters land on the segment's end, and one pair of segments is cut per
        // call. The small threshold absorbs rounding.
        float tick = fpu_sub(W::tick.get(c, work), 1.0f);
        if (tick < 0.00001f) tick = 0.0f;
        W::tick.set(c, work, tick);
        s32 frame = W::frame.get(c, work);
        for (u32 k = 0; k < 2; k++) {
            u32 e = 8u * (u32)(2 * frame + (s32)k);
            auto end = [&](u32 a) { return fpu_cvt_s((s16)fpu_cvt_w(ld<float>(c, a))); };
            auto mix = [&](u32 a) {
                return fpu_cvt_w(fpu_add(fpu_mul(end(a + e), tick), fpu_mul(end(a + e + 4), fpu_sub(1.0f, tick))));
            };
            s32 dx = (s16)mix(SWEF_SEG_X) - W::cutX.get(c, work, k);
            s32 dy = (s16)mix(SWEF_SEG_Y) - W::cutY.get(c, work, k);
            // Moves of 3 pixels or less are dropped so the cutter does not jitter. The next
            // difference is taken from where the cutter really stands, so dropped moves are not
            // lost but add up.
            if (dx > -4 && dx < 4) dx = 0;
            if (dy > -4 && dy < 4) dy = 0;
            W::moveX.set(c, work, k, (s16)dx);
            W::moveY.set(c, work, k, (s16)dy);
            W::cutX.set(c, work, k, (s16)(W::cutX.get(c, work, k) + dx));
            W::cutY.set(c, work, k, (s16)(W::cutY.get(c, work, k) + dy));
        }
        // Adds the listed pieces to the mask, stopping at the first value outside 0 to n - 1; 0xFF
        // reads as -1. A list of 2, 5, 0xFF sets bits 2 and 5, which is 0x24. Bits are only added,
        // so an enclosed piece stays enclosed.
        if (n > 0 && ld<u8>(c, SWEF_ENCLOSE_LIST) != 0xFF) {
            u64 mask = SWEF_EnclosedMask.get(c);
            for (s32 j = 0; j < n && j < (s32)SWEF_SW_PIECES; j++) {
                s8 entry = ld<s8>(c, SWEF_ENCLOSE_LIST + (u32)j);
                if (entry < 0 || entry >= n) break;
                mask |= 1ull << (u32)entry;
            }
            SWEF_EnclosedMask.set(c, mask);
        }
        // Two segments per frame, one for each cutter: after frame 3 the line batch shows segments
        // 0 to 7, so the count is 8.
        if (frame < n) st<u16>(c, prim(c, addr_of::SWEF_SwStepMain, SWEF_PRIM_LINES) + 44, (u16)(2 * frame + 2));
        if (tick != 0.0f) return B_TAIL;
        W::tick.set(c, work, 1.0f);
        W::frame.set(c, work, (s16)(frame + 1));
        // There are as many cutting frames as pieces. After the last one both cutters get step -1,
        // which hides the sprites and fades the trails.
        if (frame + 1 >= n) {
            W::cutterStep.set(c, work, 0, -1);
            W::cutterStep.set(c, work, 1, -1);
            step(c, work);
        }
        return B_TAIL;
    }
    // No more lines are drawn, but the cutters are still stepped until the enclosed count has
    // reached the number of pieces.
    case B_C:
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwStepCutters, work);
        if (SWEF_EnclosedCount.get(c) >= n) step(c, work);
        return B_TAIL;
    case B_D: {
        // One bit per piece, so 12 pieces give 0xFFF. Shifting a 64 bit value by 64 is undefined,
        // hence the separate case for a full mask.
        u64 all = n >= 64 ? ~0ull : (1ull << (u32)n) - 1;
        if (SWEF_DoneMask.get(c) != all) return B_TAIL;
        // The cover window belongs to the first pass. In the reveal pass the new scene has to stay
        // visible, so the block goes straight to the clean-up.
        if (W::phase.get(c, work) != 0) return B_D_REST;
        // The window takes its grey from the first byte of piece 0's colour as it stands now, so
        // the change from pieces to window does not show in brightness.
        u8 r = ld<u8>(c, prim(c, addr_of::SWEF_SwStepMain, SWEF_PRIM_PIECE) + 24);
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SetupColWnd, SWEF_PRIM_COVER, SWEF_EFFECT_CAMERA, 512, 448,
             grey(r), 0, 0, 2);
        return B_D_CALL;
    }
    case B_D_CALL:
        call(c, COVER_CALL, jal_target(c, COVER_CALL), work, 1u);
        // From here the break function leaves the grab prim alone, and status 3 tells it to remove
        // the cover window instead.
        W::grabShown.set(c, work, 0);
        W::status.set(c, work, 3);
        return B_D_REST;
    case B_D_REST:
        // Runs after the cover window is set up, so in the first pass the screen is not bare when
        // the pieces go. Unlink results are ignored.
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwRemoveLines, work);
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwRemoveCutter, work, 0);
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwRemoveCutter, work, 1);
        for (s32 i = 0; i < n; i++) {
            call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwRemovePiece, work, i);
            call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwRemovePieceImage, work, i);
        }
        // Must be cleared before the tail, which would otherwise go on stepping prims that were
        // just unlinked.
        W::drawing.set(c, work, 0);
        step(c, work);
        return B_TAIL;
    case B_G:
        // The blur and status 4 belong to the first pass only; the reveal pass comes through here
        // with phase 1 and just moves on.
        if (W::phase.get(c, work) == 0) {
            call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_BlurRemove);
            W::status.set(c, work, 4);
        }
        step(c, work);
        return B_H;
    case B_H:
        // The trigger is a latch that is not cleared. It may arrive early, and it is still set
        // when the reveal pass gets here, so that pass ends without waiting a second time.
        if (W::trigger.get(c, work) == 0) return B_TAIL;
        if (W::phase.get(c, work) == 0) {
            // The colour has to be read before the window is removed. The reveal pieces then start
            // in the grey that covered the screen, and step 6 sends them through the table again
            // with the reveal parameters.
            u8 r = ld<u8>(c, prim(c, addr_of::SWEF_SwStepMain, SWEF_PRIM_COVER) + 24);
            W::pieceColour.set(c, work, grey(r));
            call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_RemoveColWnd, SWEF_PRIM_COVER);
            W::param.set(c, work, SWEF_SW_REVEAL_PARAM);
            W::phase.set(c, work, 1);
            W::step.set(c, work, 6);
        } else {
            // Step 0 is what SWEF_SwStepEnd needs before it ends the effect.
            W::step.set(c, work, 0);
            W::state.set(c, work, 1);
        }
        return B_TAIL;
    case B_TAIL:
    default:
        break;
    }
    if (W::drawing.get(c, work) != 0) {
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwDrawCutter, work, 0);
        call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwDrawCutter, work, 1);
        // Both quads of a piece are stepped in the same call. In styles other than 3 and 4 the
        // second call returns at once.
        for (s32 i = 0; i < n; i++) {
            call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwStepPiece, work, i);
            call(c, addr_of::SWEF_SwStepMain, addr_of::SWEF_SwStepPieceImage, work, i);
        }
    }
    if (W::musicDone.get(c, work) == 0) {
        s32 st_ = call<s32>(c, addr_of::SWEF_SwStepMain, addr_of::SNDDRV_GetStat, SWEF_SW_SOUND);
        // Status 1 or 2 means the opening sound is still busy. Once it is not, the music starts if
        // there is one, and musicDone is set either way so that the sound is not asked about
        // again.
        if (st_ != 1 && st_ != 2) {
            s16 m = W::music.get(c, work);
            if (m >= 0) call(c, addr_of::SWEF_SwStepMain, addr_of::SNDDRV_StartSound, (u32)(u16)m);
            W::musicDone.set(c, work, 1);
        }
    }
    return B_TAIL;
}

struct Entry {
    u32 label;
    Block block;
};
// COVER_CALL is in the list for label entries but is left out when a table word is looked up,
// because it lies in the middle of block D and is not a step of its own.
constexpr Entry MAIN_LABELS[] = {{BLOCK_A, B_A}, {BLOCK_B, B_B}, {BLOCK_C, B_C},         {BLOCK_D, B_D},
                                 {BLOCK_G, B_G}, {BLOCK_H, B_H}, {COVER_CALL, B_D_CALL}};

void main_body(EeCtx* c, u32 entry) {
    Block b = B_TAIL;
    bool found = false;
    if (entry == addr_of::SWEF_SwStepMain) {
        swef_frame_open(c);
        u32 work = arg(c, 0);
        swef_set_s(c, 0, work);
        // Cleared on entry so that steps without cutting do not keep the last movement of cutter
        // 0; block B writes it again.
        W::moveY.set(c, work, 0, 0);
        W::moveX.set(c, work, 0, 0);
        u16 s = W::step.get(c, work);
        // A step past the table runs the tail alone.
        if (s < STEPS) {
            u32 to = jump_word(c, SWEF_SW_STEPS, s);
            for (const Entry& e : MAIN_LABELS)
                if (e.label == to && e.label != COVER_CALL) b = e.block, found = true;
            // An unlisted word takes over with the frame still open.
            if (!found) return jump(c, to);
        }
    } else {
        for (const Entry& e : MAIN_LABELS)
            if (e.label == entry) b = e.block;
    }
    // Every block ends in the tail, which runs once.
    for (;;) {
        // The tail has to be run once before leaving, so the test looks at the block just run and
        // not at the one it returned.
        Block next = main_block(c, b);
        if (b == B_TAIL) break;
        b = next;
    }
    swef_frame_close(c);
    ret(c, 1);
}

void task_body(EeCtx* c, u32 entry) {
    // On entry at the loop head, s0 already holds the task.
    if (entry != TASK_LOOP) {
        swef_frame_open(c);
        swef_set_s(c, 0, arg(c, 0));
    }
    for (;;) {
        u32 work = ld<u32>(c, swef_s(c, 0) + 4);
        u32 fn = jump_word(c, SWEF_SW_STATES, (u32)(s32)W::state.get(c, work));
        // A 1 leaves the loop without another look at the work, which matters after
        // SWEF_SwEffectEnd has deleted the task. Any other result yields and then reads the state
        // again.
        if (call<s32>(c, TASK_LOOP, fn, work) == 1) break;
        preempt(c);
    }
    swef_frame_close(c);
}
}  // namespace

// A variable rather than a direct call, so the lookup used by the first grab step can be replaced.
GuestFn swef_get_hairetsu = EvtGetHairetsu;

// Clears the five effect task handles at boot; no task is deleted.
GAME_FUNC(SWEF_SwEffectReset, 0x100B28, SIZE_UNKNOWN) {
    enter(c, 0x100B28);
    SWEF_SwitchHandle.set(c, 0);
    SWEF_EndHandle.set(c, 0);
    SWEF_FadeInHandle.set(c, 0);
    SWEF_FadeOutHandle.set(c, 0);
    SWEF_BlurHandle.set(c, 0);
}

// (request {u16 kind, u16 arg}): starts the effect unless one runs.
GAME_FUNC(SWEF_SwEffectBoot, 0x100B58, SIZE_UNKNOWN) {
    enter(c, 0x100B58);
    u32 req = arg(c, 0);
    // A second request while an effect runs is dropped, and its kind and argument are not stored.
    if (SWEF_SwitchHandle.get(c)) return;
    u32 t = call<u32>(c, addr_of::SWEF_SwEffectBoot, addr_of::SYS_RgstTask, addr_of::SWEF_SwEffectTask, W::SIZE, 99u);
    u32 work = ld<u32>(c, t + 4);
    // Zeroed before the fields are filled in. State, step, phase, trigger and the drawing flags
    // all rely on starting at 0.
    call(c, addr_of::SWEF_SwEffectBoot, addr_of::memset, work, 0u, W::SIZE);
    SWEF_SwitchHandle.set(c, t);
    u16 kind = ld<u16>(c, req);
    W::kind.set(c, work, kind);
    // Four bytes of parameters per kind, so kind 3 starts at byte 12. The style tested throughout
    // the effect is read from here.
    W::param.set(c, work, SWEF_SW_PARAMS + 4u * kind);
    W::status.set(c, work, 0);
    W::arg.set(c, work, ld<u16>(c, req + 2));
    // Made only when no light filter is being kept for the battle.
    if (ld<u32>(c, LFILTER_IN_USE) == 0)
        call(c, BOOT_CALL, jal_target(c, BOOT_CALL), (u32)GlbBattleSetup::stage.get(c, GlbBattleSetup::ADDR));
}
// The boot's call into the overlay, entered at the call.
GAME_LABEL(SWEF_SwEffectBoot_98, SWEF_SwEffectBoot, 0x100BF0) {
    call(c, BOOT_CALL, jal_target(c, BOOT_CALL), (u32)GlbBattleSetup::stage.get(c, GlbBattleSetup::ADDR));
}

// () -> the running effect's status, 5 when none runs.
GAME_FUNC(SWEF_SwEffectState, 0x100C10, SIZE_UNKNOWN) {
    enter(c, 0x100C10);
    if (!SWEF_SwitchHandle.get(c)) return ret(c, 5);
    // 0 after the boot, 1 while the picture is grabbed, 2 while cutting, 3 once the cover window
    // is up, 4 when the blur is gone. It stays at 4 through the reveal.
    ret(c, (s32)W::status.get(c, work_of(c)));
}

GAME_FUNC(SWEF_SwEffectTrigger, 0x100C38, SIZE_UNKNOWN) {
    enter(c, 0x100C38);
    // Without a running effect there is no work to write to, and the trigger is lost.
    if (SWEF_SwitchHandle.get(c)) W::trigger.set(c, work_of(c), 1);
}

// Stops the running effect at once: its two sounds, and everything it has
// linked or started so far (the grab slot, its prims, the cover window and
// the blur), then the task.
GAME_FUNC(SWEF_SwEffectBreak, 0x100C60, SIZE_UNKNOWN) {
    enter(c, 0x100C60);
    if (!SWEF_SwitchHandle.get(c)) return;
    u32 work = work_of(c);
    call(c, addr_of::SWEF_SwEffectBreak, addr_of::SNDDRV_StopSound, SWEF_SW_SOUND);
    call(c, addr_of::SWEF_SwEffectBreak, addr_of::SNDDRV_StopSound, (u32)(u16)GlbMapSound.get(c));
    s16 status = W::status.get(c, work);
    // Step 2 of the grab is the one point between calls at which the DMA slot is linked.
    if (W::state.get(c, work) == 0 && W::step.get(c, work) == 2) release_grab_slot(c, addr_of::SWEF_SwEffectBreak);
    if (W::grabShown.get(c, work)) call(c, addr_of::SWEF_SwEffectBreak, addr_of::B3D_UnLink2DDrawPrim, SWEF_PRIM_GRAB);
    if (W::drawing.get(c, work))
        for (s32 n = SWEF_PRIM_LINES; n <= SWEF_PRIM_LAST; n++)
            call(c, addr_of::SWEF_SwEffectBreak, addr_of::B3D_UnLink2DDrawPrim, n);
    // The window exists from status 3 until the trigger removes it and sets phase 1. The status
    // alone is not enough, since it is still 4 during the reveal.
    if ((status == 3 || status == 4) && W::phase.get(c, work) == 0)
        call(c, addr_of::SWEF_SwEffectBreak, addr_of::SWEF_RemoveColWnd, SWEF_PRIM_COVER);
    // The blur is made together with status 2 and removed together with status 4.
    if (status == 2 || status == 3) call(c, addr_of::SWEF_SwEffectBreak, addr_of::SWEF_BlurRemove);
    // Comes last because it deletes the task that owns the work read above.
    call(c, addr_of::SWEF_SwEffectBreak, addr_of::SWEF_SwEffectEnd, work);
}

// The effect task: the state function of the work's state, again until
// one returns 1.
GAME_FUNC(SWEF_SwEffectTask, 0x101860, SIZE_UNKNOWN) {
    enter(c, 0x101860);
    task_body(c, addr_of::SWEF_SwEffectTask);
}
GAME_LABEL(SWEF_SwEffectTask_20, SWEF_SwEffectTask, 0x101880) { task_body(c, TASK_LOOP); }

// (work) -> 1: one step of the grab (sound and texture, frame grab, blur).
GAME_FUNC(SWEF_SwStepGrab, 0x1018C0, SIZE_UNKNOWN) {
    enter(c, 0x1018C0);
    grab_body(c, addr_of::SWEF_SwStepGrab);
}
GAME_LABEL(SWEF_SwStepGrab_168, SWEF_SwStepGrab, 0x101A28) { grab_body(c, GRAB_CALL); }

GAME_FUNC(SWEF_SwStepEnd, 0x101B90, SIZE_UNKNOWN) {
    enter(c, 0x101B90);
    u32 work = arg(c, 0);
    // A step other than 0 does nothing here, so whoever selects this state must also set the step
    // to 0.
    if (W::step.get(c, work) == 0) call(c, addr_of::SWEF_SwStepEnd, addr_of::SWEF_SwEffectEnd, work);
    ret(c, 1);
}

GAME_FUNC(SWEF_SwEffectEnd, 0x101BC0, SIZE_UNKNOWN) {
    enter(c, 0x101BC0);
    call(c, addr_of::SWEF_SwEffectEnd, addr_of::SWEF_DelEffectCamera);
    // The handle is read for the delete and cleared after it. A cleared handle is what lets
    // SWEF_SwEffectBoot start the next effect.
    call(c, addr_of::SWEF_SwEffectEnd, addr_of::SYS_DelTask, SWEF_SwitchHandle.get(c));
    SWEF_SwitchHandle.set(c, 0);
}

// (work) -> 1: the step block of the work's step, then the tail: cutters
// and pieces drawn, and the follow-up sound once sound 261 has stopped.
GAME_FUNC(SWEF_SwStepMain, 0x101BF0, SIZE_UNKNOWN) {
    enter(c, 0x101BF0);
    main_body(c, addr_of::SWEF_SwStepMain);
}
// Entries at the main step's blocks, with the frame open and work in s0. They skip the table
// lookup and the clearing of cutter 0's movement, then run through to the tail as usual.
GAME_LABEL(SWEF_SwStepMain_48, SWEF_SwStepMain, 0x101C38) { main_body(c, BLOCK_A); }
GAME_LABEL(SWEF_SwStepMain_174, SWEF_SwStepMain, 0x101D64) { main_body(c, BLOCK_B); }
GAME_LABEL(SWEF_SwStepMain_448, SWEF_SwStepMain, 0x102038) { main_body(c, BLOCK_C); }
GAME_LABEL(SWEF_SwStepMain_474, SWEF_SwStepMain, 0x102064) { main_body(c, BLOCK_D); }
GAME_LABEL(SWEF_SwStepMain_4f8, SWEF_SwStepMain, 0x1020E8) { main_body(c, COVER_CALL); }
GAME_LABEL(SWEF_SwStepMain_584, SWEF_SwStepMain, 0x102174) { main_body(c, BLOCK_G); }
GAME_LABEL(SWEF_SwStepMain_5ac, SWEF_SwStepMain, 0x10219C) { main_body(c, BLOCK_H); }

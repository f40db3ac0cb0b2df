// The information message window: a one-line band at the top of the screen
// with a five-part frame and one text, a help text, an event message (a
// template whose tags insert names) or a damage total. A text too wide for
// the band scrolls to the left as a ticker of two copies. Every operation
// on the window reaches its work through the task handle and does nothing
// while there is no window.
#include "game/common/info_window/info_window.h"

#include <algorithm>

#include "game/common/info_window/info_ext.h"
#include "game/main/core/glb_data.h"

using namespace infow;
using W = infow::Work;

namespace {

u32 handle_row(EeCtx* c, const InfoWinLayout& L) { return L.at(c, L.INFOW_TaskHandle); }

// The open window's work, 0 when there is none.
u32 open_work(EeCtx* c, const InfoWinLayout& L) {
    u32 task = ld<u32>(c, handle_row(c, L));
    return task ? ld<u32>(c, task + ::SYS_TaskRec::work.off) : 0;
}

// The width of a text in the current font. The text is measured as the
// argument of "%s", so a '%' in it counts as the character it is.
float measure(EeCtx* c, u32 self, u32 text) {
    GuestFrame f(c, 8);
    u32 width = f.addr(0), fmt = f.addr(4);
    st<u8>(c, fmt, '%');
    st<u8>(c, fmt + 1, 's');
    st<u8>(c, fmt + 2, 0);
    st<float>(c, width, 0.0f);
    call(c, self, addr_of::FSF_CalDispSize, width, 0u, 0u, fmt, text);
    return ld<float>(c, width);
}

// Lays out the text in copy 0: static when it fits between x 16 and 496,
// else a ticker of two copies, each padded with up to 12 spaces (never past
// the copy's 511 characters).
void layout(EeCtx* c, const InfoWinLayout& L, u32 self, u32 work) {
    u32 buf = L.at(c, L.INFOW_MsgBuff);
    call(c, self, addr_of::FSF_SetDispArea, (u32)AREA_X, (u32)AREA_Y, (u32)AREA_W, (u32)AREA_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 0u);
    float w = measure(c, self, buf);
    if (!(fpu_add(w, 16.0f) > 496.0f)) {
        W::scrollDelay.set(c, work, -1);
        W::copyCount.set(c, work, 1);
        W::copyX.set(c, work, 16);
        return;
    }
    W::scrollDelay.set(c, work, 60);
    u32 len = call<u32>(c, self, addr_of::strlen, buf);
    u32 pad = len >= TEXT_MAX ? 0 : std::min(TICKER_PAD, TEXT_MAX - len);
    for (u32 i = 0; i < pad; i++) st<u8>(c, buf + len + i, ' ');
    st<u8>(c, buf + len + pad, 0);
    float wp = measure(c, self, buf);
    call(c, self, addr_of::strcpy, buf + COPY_BYTES, buf);
    W::copyX.set(c, work, 16);
    W::tickerWidth.set(c, work, fpu_cvt_w(wp));
    W::copyCount.set(c, work, 2);
    W::copyX.set(c, work + 4, fpu_cvt_w(fpu_add(wp, 16.0f)));
}

// Appends what a name holds (without its terminator) to the message of
// `out` characters, as far as the message's 511 characters reach.
u32 append_name(EeCtx* c, u32 self, u32 msg, u32 out, u32 name) {
    u32 len = call<u32>(c, self, addr_of::strlen, name);
    u32 take = std::min(len, TEXT_MAX - out);
    if (take) call(c, self, addr_of::strncpy, msg + out, name, take);
    return out + take;
}

// The name a tag's keyword inserts for parameter p; 0 for no keyword.
u32 tag_name(EeCtx* c, const InfoWinLayout& L, u32 self, u32 keyword, u32& list) {
    const Off* keys[5] = {&L.INFOW_Keyword1, &L.INFOW_Keyword2, &L.INFOW_Keyword3, &L.INFOW_Keyword4,
                          &L.INFOW_Keyword5};
    for (u32 i = 0; i < 5; i++) {
        if (call<s32>(c, self, addr_of::strcmp, keyword, L.at(c, *keys[i])) != 0) continue;
        u32 p = ld<u32>(c, list);
        list += 4;
        switch (i) {
        case 0: return ld<u32>(c, L.at(c, L.INFOW_NameTbl) + 4 * p);
        case 2: return GlbChargeRec::at(p);
        case 3: return GlbTechRec::at(p);
        default: return GlbItemRec::at(p);  // keywords 2 and 5
        }
    }
    return 0;
}

// Expands a template into the message: each tag (marker, keyword,
// terminator) becomes the name its keyword gives for the next parameter.
// A tag left open ends at the template's end; a keyword keeps its first 127
// characters and the message its first 511.
void expand(EeCtx* c, const InfoWinLayout& L, u32 self, u32 tmpl, u32 list, u32 msg, u32 keyword) {
    u32 marker = L.at(c, L.INFOW_TagMarker), term = L.at(c, L.INFOW_TagEnd);
    u32 pos = tmpl, out = 0;
    if (ld<u8>(c, pos) != 0) {
        do {
            if (call<s32>(c, self, addr_of::strncmp, pos, marker, MARKER_LEN) == 0) {
                pos += MARKER_LEN;
                u32 k = 0;
                for (;;) {
                    if (call<s32>(c, self, addr_of::strncmp, pos, term, TERM_LEN) == 0) {
                        pos += TERM_LEN;
                        break;
                    }
                    u8 b = ld<u8>(c, pos);
                    if (b == 0) break;
                    if (k < KEYWORD_MAX) st<u8>(c, keyword + k++, b);
                    pos++;
                    preempt(c);
                }
                st<u8>(c, keyword + k, 0);
                if (u32 name = tag_name(c, L, self, keyword, list)) out = append_name(c, self, msg, out, name);
            } else {
                st<u8>(c, msg + out++, ld<u8>(c, pos));
                pos++;
            }
            preempt(c);
        } while (ld<u8>(c, pos) != 0 && out < TEXT_MAX);
    }
    st<u8>(c, msg + out, 0);
}

}  // namespace

void INFOW_Init_body(EeCtx* c, const InfoWinLayout& L) { st<u32>(c, handle_row(c, L), 0); }

void INFOW_Open_body(EeCtx* c, const InfoWinLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 list = arg(c, 1), self = L.at(c, L.INFOW_Open);
    u32 handle = handle_row(c, L);
    if (ld<u32>(c, handle) != 0) {
        call(c, self, L.at(c, L.INFOW_ChangeMessage), (u32)n, list);
        W::state.set(c, open_work(c, L), ST_SHOWN);
        return;
    }
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.INFOW_Task), W::SIZE, PRIORITY);
    st<u32>(c, handle, task);
    u32 work = open_work(c, L);
    W::state.set(c, work, ST_NEW);
    W::suspended.set(c, work, 0);
    W::openLevel.set(c, work, 0);
    W::camera.set(c, work, (s32)CAMERA);
    W::brightStep.set(c, work, 4);
    W::msgNo.set(c, work, -1);
    call(c, self, L.at(c, L.INFOW_ChangeMessage), (u32)n, list);
    call(c, self, L.at(c, L.INFOW_DrawInit));
}

void INFOW_Reset_body(EeCtx* c, const InfoWinLayout& L) {
    u32 self = L.at(c, L.INFOW_Reset), handle = handle_row(c, L);
    u32 task = ld<u32>(c, handle);
    if (task == 0) return;
    if (W::state.get(c, open_work(c, L)) != ST_NEW) call(c, self, L.at(c, L.INFOW_DrawDataUnlink));
    call(c, self, addr_of::SYS_DelTask, task);
    st<u32>(c, handle, 0);
}

void INFOW_SuspendON_body(EeCtx* c, const InfoWinLayout& L) {
    if (u32 work = open_work(c, L)) W::suspended.set(c, work, 1);
}

void INFOW_SuspendOFF_body(EeCtx* c, const InfoWinLayout& L) {
    if (u32 work = open_work(c, L)) W::suspended.set(c, work, 0);
}

void INFOW_ChangeMessage_body(EeCtx* c, const InfoWinLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 list = arg(c, 1), self = L.at(c, L.INFOW_ChangeMessage);
    u32 work = open_work(c, L);
    if (work == 0) return;
    if ((u32)n >= (u32)MSG_COUNT) {
        W::msgNo.set(c, work, -1);
        W::hasText.set(c, work, 0);
        return;
    }
    if (n == W::msgNo.get(c, work) && list == 0) return;
    W::regionPrint.set(c, work, (n >= 89 && n <= 100) || (n >= 102 && n <= 112) ? 1 : 0);
    GuestFrame f(c, COPY_BYTES + KEYWORD_BYTES);
    u32 msg = f.addr(0), keyword = f.addr(COPY_BYTES);
    u32 tmpl = ld<u32>(c, L.at(c, L.INFOW_MsgTbl) + 4 * (u32)n);
    if (list == 0) {
        call(c, self, addr_of::strncpy, msg, tmpl, TEXT_MAX);
        st<u8>(c, msg + TEXT_MAX, 0);
    } else {
        expand(c, L, self, tmpl, list, msg, keyword);
    }
    call(c, self, addr_of::strcpy, L.at(c, L.INFOW_MsgBuff), msg);
    layout(c, L, self, work);
    W::hasText.set(c, work, 1);
    W::msgNo.set(c, work, n);
}

// The digits are those of the amount's magnitude (a gain shows as its own
// number), the lowest four of a larger one.
void INFOW_SetDamageMessage_body(EeCtx* c, const InfoWinLayout& L) {
    u32 kind = arg<u8>(c, 0);
    s32 amount = arg<s32>(c, 1);
    u32 self = L.at(c, L.INFOW_SetDamageMessage);
    u32 work = open_work(c, L);
    if (work == 0) return;
    u32 v = amount < 0 ? 0u - (u32)amount : (u32)amount;
    u8 digit[4];
    u32 count = 0;
    do {
        digit[count++] = (u8)(v % 10);
        v /= 10;
    } while (v != 0 && count < 4);
    GuestFrame f(c, COPY_BYTES + 16);
    u32 msg = f.addr(0), digits = f.addr(COPY_BYTES);
    for (u32 i = 0; i < count; i++) {
        st<u8>(c, digits + 2 * i, 0x82);
        st<u8>(c, digits + 2 * i + 1, (u8)(0x4F + digit[count - 1 - i]));
    }
    st<u8>(c, digits + 2 * count, 0);
    call(c, self, addr_of::strcpy, msg, L.at(c, L.INFOW_DamagePrefix) + PREFIX_BYTES * kind);
    call(c, self, addr_of::strcat, msg, digits);
    call(c, self, addr_of::strcat, msg, L.at(c, L.INFOW_DamageSuffix));
    call(c, self, addr_of::strcpy, L.at(c, L.INFOW_MsgBuff), msg);
    layout(c, L, self, work);
    W::hasText.set(c, work, 1);
    W::regionPrint.set(c, work, 1);
}

void INFOW_Close_body(EeCtx* c, const InfoWinLayout& L) {
    if (u32 work = open_work(c, L)) W::state.set(c, work, ST_CLOSING);
}

void INFOW_IsEnd_body(EeCtx* c, const InfoWinLayout& L) { ret(c, ld<u32>(c, handle_row(c, L)) == 0 ? 1 : 0); }

void INFOW_Task_body(EeCtx* c, const InfoWinLayout& L) {
    u32 self = L.at(c, L.INFOW_Task);
    u32 work = open_work(c, L);
    if (work == 0) return;
    if (W::state.get(c, work) == ST_NEW) W::state.set(c, work, ST_SHOWN);
    s8 step = W::brightStep.get(c, work);
    if (W::suspended.get(c, work) == 1) {
        if (step > 0) W::brightStep.set(c, work, (s8)(step - 1));
    } else if (step < 4) {
        W::brightStep.set(c, work, (s8)(step + 1));
    }
    u8 state = W::state.get(c, work);
    if (state == ST_NEW || state == ST_SHOWN) {
        if (W::openLevel.get(c, work) < 8) W::openLevel.set(c, work, 8);
    } else if (state == ST_CLOSING) {
        if (W::openLevel.get(c, work) > 0) W::openLevel.set(c, work, 0);
        if (W::openLevel.get(c, work) == 0) W::state.set(c, work, ST_ENDED);
    }
    if (W::state.get(c, work) == ST_ENDED) call(c, self, L.at(c, L.INFOW_Reset));
    else call(c, self, L.at(c, L.INFOW_Draw), work);
}

void INFOW_DrawInit_body(EeCtx* c, const InfoWinLayout& L) {
    u32 self = L.at(c, L.INFOW_DrawInit);
    u32 work = open_work(c, L);
    if (work == 0) return;
    GuestFrame f(c, WINDrawInfo::SIZE);
    u32 info = f.addr();
    win_fill_draw_info(c, info, {.layer = W::camera.get(c, work), .first = FIRST_PRIM, .w = AREA_W, .h = AREA_H,
                                 .count = PRIM_COUNT, .kinds = L.at(c, L.INFOW_PartKinds),
                                 .g4 = L.at(c, L.INFOW_G4Parts)});
    call(c, self, L.at(c, L.draw_init), info);
}

void INFOW_Draw_body(EeCtx* c, const InfoWinLayout& L) {
    u32 work = arg(c, 0), self = L.at(c, L.INFOW_Draw);
    s32 b = add32(div_q(c, mul32(W::brightStep.get(c, work), 127), 4), 128) & 0xFF;
    s32 a = div_q(c, mul32(W::openLevel.get(c, work), 255), 8) & 0xFF;
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        u32 p = f.addr();
        win_fill_draw_param(c, p, {.first = FIRST_PRIM, .count = PRIM_COUNT, .x = AREA_X, .y = AREA_Y, .w = AREA_W,
                                   .h = AREA_H, .bright = b, .alpha = a, .pri = FRAME_PRI,
                                   .g4 = L.at(c, L.INFOW_G4Parts), .kinds = L.at(c, L.INFOW_PartKinds)});
        call(c, self, L.at(c, L.win_draw), p);
    }
    if (W::hasText.get(c, work) == 0) return;

    // The ticker waits, then moves 2 pixels a frame; a copy that has left
    // on the left goes right behind the other one.
    s16 delay = W::scrollDelay.get(c, work);
    if (delay > 0) W::scrollDelay.set(c, work, --delay);
    if (delay == 0) {
        s32 width = W::tickerWidth.get(c, work);
        s32 x0 = sub32(W::copyX.get(c, work), 2), x1 = sub32(W::copyX.get(c, work + 4), 2);
        if (add32(width, x0) < 0) x0 = add32(width, x1);
        if (add32(width, x1) < 0) x1 = add32(x0, width);
        W::copyX.set(c, work, x0);
        W::copyX.set(c, work + 4, x1);
    }

    call(c, self, addr_of::FSF_SetDispArea, (u32)AREA_X, (u32)AREA_Y, (u32)AREA_W, (u32)AREA_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    call(c, self, addr_of::FSF_SetFontColor, (u32)b, (u32)b, (u32)b, (u32)a);
    u32 prev = call<u32>(c, self, addr_of::FSF_ChangeCamera, (u32)W::camera.get(c, work));
    u32 buf = L.at(c, L.INFOW_MsgBuff);
    if (W::regionPrint.get(c, work) == 0) {
        s32 copies = W::copyCount.get(c, work);
        for (s32 i = 0; i < copies && i < 2; i++) {
            s32 x = W::copyX.get(c, work + 4 * (u32)i);
            if (x > AREA_W) continue;
            call(c, self, addr_of::FSF_MoveFocus, 1u, (float)x, 6.0f);
            call(c, self, addr_of::FSF_Print, L.at(c, L.INFOW_LineFormat), buf + COPY_BYTES * (u32)i);
        }
    } else {
        call(c, self, addr_of::FSF_SetRegion, 0u, (u32)AREA_W, 2u);
        call(c, self, addr_of::FSF_MoveFocus, 1u, 0.0f, 6.0f);
        call(c, self, addr_of::FSF_PrintRegion, L.at(c, L.INFOW_RegionFormat), buf);
        call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    }
    call(c, self, addr_of::FSF_ChangeCamera, prev);
}

void INFOW_DrawDataUnlink_body(EeCtx* c, const InfoWinLayout& L) {
    u32 self = L.at(c, L.INFOW_DrawDataUnlink);
    for (s32 n = FIRST_PRIM; n < FIRST_PRIM + PRIM_COUNT; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, (u32)n);
}

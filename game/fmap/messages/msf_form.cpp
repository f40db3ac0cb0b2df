// Forms and their 2-D elements.
#include "game/fmap/messages/msf_form.h"

#include "game/main/b3d/b3d.h"

using F = MSF_Form;
using I = MSF_FormItem;
using E = MSF_2DElem;
using Q = B3D2DQuad;
using P = B3D2DPrim;

namespace {

// Builds, updates and removes forms, which are groups of 2-D elements each backed by one B3D draw
// prim. A form joins two parallel guest arrays: items describe what to show relative to the form,
// and elements hold the live state and the prim address. Set-up walks the items and passes through
// the window or sprite routine to MSF_Setup2D, which fills and links the prim. Later changes go
// into the form or element first, and an update with mode bits carries them to the prim. Set-up
// must come first, since updates and removal rely on the element's prim and the form's count.
constexpr u16 PRIM_FLAGS = 0x488D;
// POSITION covers two bits: 0x80000000 also makes MSF_UpdateForm recompute the elements' places
// from the form, while 0x40000000 alone just rebuilds the corners from the element's present
// values.
constexpr u32 POSITION = 0xC0000000u, TEXTURE = 0x20000000u, TOGGLE = 0x10000000u, FLIPS = 0x04000000u,
              FORM_PLACE = 0x80000000u, FORM_PRIORITY = 0x08000000u;

u32 fn(EeCtx* c, const MsfLayout& L, const Off& o) { return L.at(c, o); }

}  // namespace

// (form, items, elements, camera, x, y, priority, extra flags) -> 1.
void MSF_SetupForm_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.setup_form);
    u32 form = arg(c, 0), items = arg(c, 1), elems = arg(c, 2);
    u8 cam = arg<u8>(c, 3);
    s16 fx = arg<s16>(c, 4), fy = arg<s16>(c, 5);
    u8 prio = arg<u8>(c, 6);
    u32 extra = arg(c, 7);
    // Clearing the whole record first leaves fields not set below at zero.
    for (u32 i = 0; i < F::SIZE; i += 4) st<u32>(c, form + i, 0);
    F::items.set(c, form, items);
    F::elems.set(c, form, elems);
    F::priority.set(c, form, prio);
    F::x.set(c, form, fx);
    F::y.set(c, form, fy);
    s16 count = 0;
    // An item with prim -1 ends the list. The index advances for failed elements too, which keeps
    // item i and element i paired in the later update and removal.
    for (u32 it = items; I::prim.get(c, it) != -1; it += I::SIZE, count++) {
        u32 e = elems + (u32)count * E::SIZE;
        s16 x = (s16)(I::x.get(c, it) + fx), y = (s16)(I::y.get(c, it) + fy);
        // The sum is cut to a byte, so 250 plus 10 becomes 4.
        u8 p = (u8)(I::priority.get(c, it) + prio);
        u32 flags = I::flags.get(c, it) | extra;
        s32 no = I::prim.get(c, it);
        u32 src = I::sprite.get(c, it);
        // An item without a sprite source becomes a plain coloured window with the item's own size
        // and colour.
        if (src == 0) {
            call(c, self, fn(c, L, L.setup_col_wnd), e, no, (u32)cam, (u32)(u16)I::width.get(c, it),
                 (u32)(u16)I::height.get(c, it), ld<u32>(c, it + I::color), (s32)x, (s32)y, (u32)p, flags);
            continue;
        }
        u32 rect = src + MSF_SpriteSrc::rect;
        // A rectangle with neither width nor height is passed as 0, which selects the whole
        // texture.
        bool has_rect = ld<s32>(c, rect + 8) != 0 || ld<s32>(c, rect + 12) != 0;
        call(c, self, fn(c, L, L.setup_sprite), e, no, (u32)cam, MSF_SpriteSrc::texture.get(c, src),
             MSF_SpriteSrc::image.get(c, src), has_rect ? rect : 0u, (s32)x, (s32)y, (u32)p, flags);
        // An element whose set-up failed has no prim to place or colour.
        if (E::prim.get(c, e) == 0) continue;
        // Both sizes are zero when neither a rectangle nor a texture supplied any, so the item's
        // size steps in. The corners were built from zero and must be placed again.
        if (E::width.get(c, e) == 0.0f && E::height.get(c, e) == 0.0f) {
            E::width.set(c, e, (float)I::width.get(c, it));
            E::height.set(c, e, (float)I::height.get(c, it));
            call(c, self, fn(c, L, L.update_2d), e, 0x80000000u);
        }
        u32 colors = E::colors.get(c, e);
        // Repeats the item's four colour bytes for each corner, replacing the default sprite
        // colours. The pointer leads into the prim itself, so no update is needed.
        for (u32 k = 0; k < 16; k++) st<u8>(c, colors + k, ld<u8>(c, it + I::color + (k & 3)));
    }
    F::count.set(c, form, count);
    ret(c, 1);
}

// (form, mode) -> 1.
void MSF_UpdateForm_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.update_form);
    u32 form = arg(c, 0), mode = arg(c, 1);
    u32 items = F::items.get(c, form), elems = F::elems.get(c, form);
    s16 count = F::count.get(c, form);
    for (s32 i = 0; i < count; i++) {
        u32 it = items + (u32)i * I::SIZE, e = elems + (u32)i * E::SIZE;
        // Places are rebuilt from form plus item offset, so repeated updates do not drift. An
        // element's x or y set by hand is lost here; its width and height stay.
        if (mode & FORM_PLACE) {
            E::x.set(c, e, (float)(F::x.get(c, form) + I::x.get(c, it)));
            E::y.set(c, e, (float)(F::y.get(c, form) + I::y.get(c, it)));
        }
        u32 prim = E::prim.get(c, e);
        // Priority is written here because MSF_Update2D does not handle that bit. The prim test
        // covers elements whose set-up failed.
        if ((mode & FORM_PRIORITY) && prim != 0)
            P::priority.set(c, prim, (u8)(F::priority.get(c, form) + I::priority.get(c, it)));
        // The full mode is handed on, so a toggle bit flips each element once per call.
        call(c, self, fn(c, L, L.update_2d), e, mode);
    }
    ret(c, 1);
}

// (form) -> 1; sprites whose source names an image give back their texture.
void MSF_RemoveForm_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.remove_form);
    u32 form = arg(c, 0);
    u32 items = F::items.get(c, form), elems = F::elems.get(c, form);
    s16 count = F::count.get(c, form);
    for (s32 i = 0; i < count; i++) {
        u32 it = items + (u32)i * I::SIZE;
        u32 src = I::sprite.get(c, it);
        // The texture is released only where the source names an image, which is the case in which
        // sprite set-up loaded it into the slot. Other sprites use a slot filled elsewhere and
        // leave it alone.
        u32 del = src != 0 && MSF_SpriteSrc::image.get(c, src) != 0 ? 1u : 0u;
        call(c, self, fn(c, L, L.remove_2d), elems + (u32)i * E::SIZE, del);
    }
    ret(c, 1);
}

// (form, bits) -> 1 when the first element's flags have any of the bits.
void MSM_AttrForm_body(EeCtx* c, const MsfLayout& /*L*/) {
    u32 form = arg(c, 0), bits = arg(c, 1);
    // The first element answers for the whole form and the count is not checked, so the form needs
    // at least one element.
    ret(c, (E::flags.get(c, F::elems.get(c, form)) & bits) != 0 ? 1 : 0);
}

// (elem, prim, camera, width, height, colour, x, y, priority, flags)
void MSF_Setup2DColWnd_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.setup_col_wnd);
    u32 e = arg(c, 0), no = arg(c, 1), cam = arg<u8>(c, 2), w = arg<u16>(c, 3), h = arg<u16>(c, 4),
        color = arg(c, 5), x = arg(c, 6), y = arg(c, 7), prio = arg<u8>(c, 8), flags = arg(c, 9);
    GuestFrame f(c, 16);
    // MSF_Setup2D takes the address of four corner colours, so the single colour is spread over a
    // guest stack block that has to last until the call returns.
    for (u32 k = 0; k < 4; k++) st<u32>(c, f.addr(4 * k), color);
    ret(c, call<s32>(c, self, fn(c, L, L.setup_2d), e, no, cam, -1, w, h, f.addr(0), 0u, x, y, prio, flags));
}

// (elem, prim, camera, width, height, four colours, x, y, priority, flags)
void MSF_Setup2DGrdWnd_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.setup_grd_wnd);
    u32 e = arg(c, 0), no = arg(c, 1), cam = arg<u8>(c, 2), w = arg<u16>(c, 3), h = arg<u16>(c, 4),
        colors = arg(c, 5), x = arg(c, 6), y = arg(c, 7), prio = arg<u8>(c, 8), flags = arg(c, 9);
    // Like the plain window, with slot -1 for no texture, but the caller's four colours go through
    // by address and give a gradient.
    ret(c, call<s32>(c, self, fn(c, L, L.setup_2d), e, no, cam, -1, w, h, colors, 0u, x, y, prio, flags));
}

// (elem, prim, camera, texture slot, image or 0, rectangle or 0, x, y, priority, flags)
void MSF_Setup2DSprite_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.setup_sprite);
    u32 e = arg(c, 0), no = arg(c, 1), cam = arg<u8>(c, 2);
    s32 slot = arg<s32>(c, 3);
    u32 image = arg(c, 4), rect = arg(c, 5), x = arg(c, 6), y = arg(c, 7), prio = arg<u8>(c, 8), flags = arg(c, 9);
    // The image must be in the slot before the texture is looked up, as the element's size comes
    // from it. A negative result ends the set-up with 0.
    if (image != 0 && call<s32>(c, self, addr_of::B3D_SetImageTexture, image, 0u, 1u, -1, slot) < 0) return ret(c, 0);
    u32 tex = call<u32>(c, self, addr_of::B3D_GetTexture, slot);
    // Without a texture the size is 0 by 0, which MSF_SetupForm_body replaces with the item's
    // size.
    u32 w = tex != 0 ? ld<u16>(c, tex + 4) : 0u, h = tex != 0 ? ld<u16>(c, tex + 6) : 0u;
    ret(c, call<s32>(c, self, fn(c, L, L.setup_2d), e, no, cam, slot, w, h, L.at(c, L.sprite_colors), rect, x, y,
                     prio, flags));
}

// (elem, prim, camera, texture slot or -1, width, height, four colours,
// rectangle or 0, x, y, priority, flags) -> 1, 0 without a prim.
void MSF_Setup2D_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.setup_2d);
    u32 e = arg(c, 0);
    s32 no = arg<s32>(c, 1);
    u8 cam = arg<u8>(c, 2);
    s16 slot = arg<s16>(c, 3);
    u16 w = arg<u16>(c, 4), h = arg<u16>(c, 5);
    u32 colors = arg(c, 6), rect = arg(c, 7);
    s16 x = arg<s16>(c, 8), y = arg<s16>(c, 9);
    u8 prio = arg<u8>(c, 10);
    u32 flags = arg(c, 11);
    u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, no);
    if (prim == 0) {
        // Updates and removal know the element by its missing prim.
        E::prim.set(c, e, 0);
        return ret(c, 0);
    }
    P::flags.set(c, prim, PRIM_FLAGS);
    st<u8>(c, prim + 12, cam);
    P::blend.set(c, prim, 1);
    P::priority.set(c, prim, prio);
    P::layer.set(c, prim, 3);
    Q::texture.set(c, prim, slot);
    for (u32 k = 0; k < 16; k++) st<u8>(c, prim + P::rgba + k, ld<u8>(c, colors + k));
    // The corners run top left, top right, bottom right, bottom left. For x 10 and width 32 the x
    // values are 10, 42, 42, 10; the flips and updates rely on this order.
    const u16 us[4] = {0, w, w, 0}, vs[4] = {0, 0, h, h};
    const float fx = (float)x, fy = (float)y, fw = (float)w, fh = (float)h;
    const float xs[4] = {fx, fpu_add(fx, fw), fpu_add(fx, fw), fx}, ys[4] = {fy, fy, fpu_add(fy, fh), fpu_add(fy, fh)};
    for (u32 k = 0; k < 4; k++) {
        Q::us.set(c, prim, k, us[k]);
        Q::vs.set(c, prim, k, vs[k]);
        Q::px.set(c, prim, k, xs[k]);
        Q::py.set(c, prim, k, ys[k]);
        Q::pz.set(c, prim, k, 65535.0f);
    }
    call(c, self, addr_of::B3D_Link2DDrawPrim, prim);
    // The element is cleared only after the prim was obtained, and its anchor and flags therefore
    // start at zero.
    for (u32 i = 0; i < E::SIZE; i += 4) st<u32>(c, e + i, 0);
    E::prim.set(c, e, prim);
    E::x.set(c, e, fx);
    E::y.set(c, e, fy);
    E::width.set(c, e, fw);
    E::height.set(c, e, fh);
    u32 update = fn(c, L, L.update_2d);
    if (rect == 0) {
        E::rectW.set(c, e, w);
        E::rectH.set(c, e, h);
    } else {
        E::u.set(c, e, ld<s32>(c, rect));
        E::v.set(c, e, ld<s32>(c, rect + 4));
        E::rectW.set(c, e, ld<s32>(c, rect + 8));
        E::rectH.set(c, e, ld<s32>(c, rect + 12));
        // A rectangle also sets the size on screen, so a 32 by 16 cut from a larger texture is
        // drawn 32 by 16.
        E::width.set(c, e, (float)ld<s32>(c, rect + 8));
        E::height.set(c, e, (float)ld<s32>(c, rect + 12));
        // Rebuilds corners and texture coordinates for the rectangle. The element's flags are
        // still zero, so anchoring and flipping are left to the updates below.
        call(c, self, update, e, 0xA0000000u);
    }
    // Points into the prim, so colour changes made through the element show without an update.
    E::colors.set(c, e, prim + P::rgba);
    // Has to be stored before the updates below, which read the flags from the element.
    E::flags.set(c, e, flags);
    // Replaces layer 3 and depth 65535 with layer 0 and depth 0.
    if (flags & MSF_2D_NO_DEPTH) {
        P::layer.set(c, prim, 0);
        for (u32 k = 0; k < 4; k++) Q::pz.set(c, prim, k, 0.0f);
    }
    if (flags & (MSF_2D_CENTRE | MSF_2D_RIGHT)) call(c, self, update, e, 0x40000000u);
    // PRIM_FLAGS has bit 0 set, so this flip clears it and the element starts hidden.
    if (flags & MSF_2D_HIDDEN) P::flags.set(c, prim, (u16)(P::flags.get(c, prim) ^ 1));
    if (flags & (MSF_2D_FLIP_H | MSF_2D_FLIP_V)) call(c, self, update, e, FLIPS);
    if (flags & MSF_2D_BLEND3) P::blend.set(c, prim, 3);
    ret(c, 1);
}

// (elem, mode) -> 1; an element without a prim is left alone.
void MSF_Update2D_body(EeCtx* c, const MsfLayout& /*L*/) {
    u32 e = arg(c, 0), mode = arg(c, 1);
    u32 prim = E::prim.get(c, e);
    if (prim == 0) return ret(c, 1);
    u32 flags = E::flags.get(c, e);
    if (mode & POSITION) {
        float w = E::width.get(c, e), h = E::height.get(c, e);
        // The anchor is subtracted from the position. A right-aligned element 100 wide at x 300
        // starts at 200, a centred one at 250. With both flags x is right-aligned and y centred;
        // with neither the stored anchor stays.
        if (flags & (MSF_2D_CENTRE | MSF_2D_RIGHT)) {
            if (flags & MSF_2D_RIGHT) {
                E::anchorX.set(c, e, w);
                if (flags & MSF_2D_CENTRE) E::anchorY.set(c, e, fpu_mul(h, 0.5f));
            } else {
                E::anchorX.set(c, e, fpu_mul(w, 0.5f));
                E::anchorY.set(c, e, fpu_mul(h, 0.5f));
            }
        }
        float left = fpu_sub(E::x.get(c, e), E::anchorX.get(c, e));
        float top = fpu_sub(E::y.get(c, e), E::anchorY.get(c, e));
        float right = fpu_add(left, w), bottom = fpu_add(top, h);
        const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
        for (u32 k = 0; k < 4; k++) {
            Q::px.set(c, prim, k, xs[k]);
            Q::py.set(c, prim, k, ys[k]);
        }
    }
    if (mode & TEXTURE) {
        s32 u = E::u.get(c, e), v = E::v.get(c, e), w = E::rectW.get(c, e), h = E::rectH.get(c, e);
        // These coordinates are unmirrored, so a texture update of a flipped element needs the
        // flip bit in the same mode. The flip step comes later in this function for that reason.
        const s32 us[4] = {u, u + w, u + w, u}, vs[4] = {v, v, v + h, v + h};
        for (u32 k = 0; k < 4; k++) {
            Q::us.set(c, prim, k, (u16)us[k]);
            Q::vs.set(c, prim, k, (u16)vs[k]);
        }
    }
    if (mode & TOGGLE) {
        // The prim's bit and the element's hidden flag change together, which keeps MSM_AttrForm's
        // answer in step with the screen. A second toggle restores both.
        P::flags.set(c, prim, (u16)(P::flags.get(c, prim) ^ 1));
        E::flags.set(c, e, flags ^ MSF_2D_HIDDEN);
    }
    if (mode & FLIPS) {
        // Swaps the left and right texture edges: 0, 32, 32, 0 becomes 32, 0, 0, 32. A second flip
        // without a texture update would undo it.
        if (flags & MSF_2D_FLIP_H) {
            u16 u0 = Q::us.get(c, prim, 0), u1 = Q::us.get(c, prim, 1);
            Q::us.set(c, prim, 0, u1);
            Q::us.set(c, prim, 3, u1);
            Q::us.set(c, prim, 1, u0);
            Q::us.set(c, prim, 2, u0);
        }
        if (flags & MSF_2D_FLIP_V) {
            // Corners 0 and 1 are the top edge and 2 and 3 the bottom, so reading one from each is
            // enough for the vertical swap.
            u16 v0 = Q::vs.get(c, prim, 0), v3 = Q::vs.get(c, prim, 3);
            Q::vs.set(c, prim, 0, v3);
            Q::vs.set(c, prim, 1, v3);
            Q::vs.set(c, prim, 2, v0);
            Q::vs.set(c, prim, 3, v0);
        }
    }
    ret(c, 1);
}

// (elem, delete texture) -> 1 when the prim left the display list.
void MSF_Remove2D_body(EeCtx* c, const MsfLayout& L) {
    u32 self = fn(c, L, L.remove_2d);
    u32 e = arg(c, 0);
    bool del = arg<s32>(c, 1) != 0;
    u32 prim = E::prim.get(c, e);
    if (prim == 0) return ret(c, 0);
    s16 slot = Q::texture.get(c, prim);
    // Untextured windows carry slot -1 and have nothing to delete, even when deletion is asked
    // for.
    if (del && slot >= 0) call(c, self, addr_of::B3D_DelTexture, (s32)slot);
    s32 r = call<s32>(c, self, addr_of::B3D_UnLink2DDrawPrim, (s32)P::id.get(c, prim));
    ret(c, r == 1 ? 1 : 0);
}

// The material-effect record of a material: its two passes laid out by
// the effects number, the reset that gives back its textures, the copy of
// a material's record, and the PS2 render-state words of the passes (their
// defaults, the dual-texture and environment blends, and the public set and
// get). The switches run through the executable's jump tables.
#include "game/main/rw/matfx/rpmatfx.h"

using P = MatFXEffectPass;
using Rec = RpMatFXMaterialData;

// The slot sits at an offset that is looked up at run time, and it holds a guest address. The
// result is 0 for a material that has no record yet, so callers test it before they touch a pass.
u32 matfx_record(EeCtx* c, u32 material) { return ld<u32>(c, material + (u32)MatFXMaterialExtOffset.get(c)); }

// Searches by the type stored in each pass and not by a fixed position, because the same effect
// can sit in either pass: the environment effect is first when alone and second when paired with
// bump. The first match wins, and 0 means no record or no such pass.
u32 matfx_pass(EeCtx* c, u32 material, s32 type) {
    u32 rec = matfx_record(c, material);
    if (!rec) return 0;
    for (u32 i = 0; i < 2; i++)
        if (P::type.get(c, rec + 64 * i) == type) return rec + 64 * i;
    return 0;
}

// Returns the material's record, making one on first use. Only a new record is zeroed, so calling
// this again keeps what is there. The from argument is the guest address passed on as the caller
// of the allocator and of memset.
u32 matfx_take_record(EeCtx* c, u32 from, u32 material) {
    u32 slot = material + (u32)MatFXMaterialExtOffset.get(c);
    if (u32 rec = ld<u32>(c, slot)) return rec;
    u32 rec = call<u32>(c, from, rwFreeListAllocFn.get(c), MatFXFreeList.get(c), RPMATFX_HINT);
    // On a failed allocation the slot still holds 0, so the material simply goes on having no
    // record.
    if (!rec) return 0;
    // The free list hands out raw memory. Zeroing gives effects number 0 and no textures, which is
    // what lets RpMatFXMaterialSetEffects skip the reset for a fresh record.
    call(c, from, addr_of::memset, rec, 0u, RPMATFX_RECORD_SIZE);
    st<u32>(c, slot, rec);
    return rec;
}

// Raises the reference count in the guest texture, the one RwTextureDestroy lowers. There is no
// test for 0 here, so the caller must rule that out.
void matfx_add_ref(EeCtx* c, u32 texture) { st<s32>(c, texture + 84, ld<s32>(c, texture + 84) + 1); }

// ---- RpMatFXMaterialSetEffects: s0 material, s1 record --------------------------

static void RpMatFXMaterialSetEffects_body(EeCtx* c, u32 entry);
GAME_FUNC(RpMatFXMaterialSetEffects, 0x144550, 356) {
    enter(c, 0x144550);
    RpMatFXMaterialSetEffects_body(c, addr_of::RpMatFXMaterialSetEffects);
}
// These labels let guest code enter the routine at one of its jump-table targets. Such an entry
// runs no argument setup and no R.open, so everything it needs must already be in the saved
// registers.
GAME_LABEL(RpMatFXMaterialSetEffects_c8, RpMatFXMaterialSetEffects, 0x144618) { RpMatFXMaterialSetEffects_body(c, 0x144618); }
GAME_LABEL(RpMatFXMaterialSetEffects_d4, RpMatFXMaterialSetEffects, 0x144624) { RpMatFXMaterialSetEffects_body(c, 0x144624); }
GAME_LABEL(RpMatFXMaterialSetEffects_e0, RpMatFXMaterialSetEffects, 0x144630) { RpMatFXMaterialSetEffects_body(c, 0x144630); }
GAME_LABEL(RpMatFXMaterialSetEffects_f4, RpMatFXMaterialSetEffects, 0x144644) { RpMatFXMaterialSetEffects_body(c, 0x144644); }
GAME_LABEL(RpMatFXMaterialSetEffects_114, RpMatFXMaterialSetEffects, 0x144664) { RpMatFXMaterialSetEffects_body(c, 0x144664); }
GAME_LABEL(RpMatFXMaterialSetEffects_120, RpMatFXMaterialSetEffects, 0x144670) { RpMatFXMaterialSetEffects_body(c, 0x144670); }
GAME_LABEL(RpMatFXMaterialSetEffects_140, RpMatFXMaterialSetEffects, 0x144690) { RpMatFXMaterialSetEffects_body(c, 0x144690); }

// Takes or makes the record, resets it if the effect changes, stores the number, gives each pass
// its type and then lets the render-state defaults follow. Returns the material, or 0 when no
// record could be had.
static void RpMatFXMaterialSetEffects_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    u32 effects = 0;
    switch (entry) {
    case 0x144618: goto L1;
    case 0x144624: goto L2;
    case 0x144630: goto L3;
    case 0x144644: goto L4;
    case 0x144664: goto L5;
    case 0x144670: goto L6;
    case 0x144690: goto tail;
    default: break;
    }
    {
        u32 material = arg(c, 0);
        effects = arg(c, 1);
        R.open();
        R.set(0, material);
        R.set(1, matfx_take_record(c, addr_of::RpMatFXMaterialSetEffects, material));
        if (!R.s(1)) {
            ret(c, 0);
            return R.close();
        }
        s32 stored = Rec::effects.get(c, R.s(1));
        // A reset happens when effects are turned off or when one effect replaces another. With 1
        // stored, asking for 2 resets and asking for 1 again keeps the textures; with 0 stored
        // there is nothing to give back, so asking for 2 does not reset.
        if (effects == 0 || (stored != 0 && stored != (s32)effects))
            call(c, addr_of::RpMatFXMaterialSetEffects, MatFXMaterialDataReset, R.s(1));
        // Must follow the reset, which zeroes the record and would wipe the number.
        Rec::effects.set(c, R.s(1), (s32)effects);
        // The table has entries for 0 to 6 only. A larger number stays stored, but no pass is
        // given a type for it.
        if (effects > 6) goto tail;
        // The target is read from guest memory. The known targets become gotos within this body,
        // and a word that matches none of them is followed as a plain guest jump.
        switch (u32 to = jump_word(c, MATFX_SETEFFECTS_TABLE, effects)) {
        case 0x144618: goto L1;
        case 0x144624: goto L2;
        case 0x144630: goto L3;
        case 0x144644: goto L4;
        case 0x144664: goto L5;
        case 0x144670: goto L6;
        case 0x144690: goto tail;
        default: return jump(c, to);
        }
    }
L1:
    P::type.set(c, R.s(1), MATFX_BUMP);
    goto tail;
L2:
    P::type.set(c, R.s(1), MATFX_ENV);
    goto tail;
L3:
    // With two effects at once the bump pass is first and the environment pass second, 64 bytes
    // on. state_pass and _rpMatFXMaterialSkyEnvMapSetBlend count on this order.
    P::type.set(c, R.s(1) + 64, MATFX_ENV);
    P::type.set(c, R.s(1), MATFX_BUMP);
    goto tail;
L4:
    P::type.set(c, R.s(1), MATFX_DUAL);
    // A dual pass starts with modes 5 and 6, so it has a blend even if the caller never chooses
    // one.
    call(c, addr_of::RpMatFXMaterialSetEffects, RpMatFXMaterialSetDualBlendModes, R.s(0), 5u, 6u);
    goto tail;
L5:
    P::type.set(c, R.s(1), MATFX_UV);
    goto tail;
L6:
    // Here the dual pass is the second one, behind the UV pass, which is why the dual blend code
    // below picks its pass by the effects number.
    P::type.set(c, R.s(1) + 64, MATFX_DUAL);
    P::type.set(c, R.s(1), MATFX_UV);
    call(c, addr_of::RpMatFXMaterialSetEffects, RpMatFXMaterialSetDualBlendModes, R.s(0), 5u, 6u);
tail:
    // Runs last because it chooses the words to write from the effects number stored above.
    call(c, addr_of::RpMatFXMaterialSetEffects, _rpMatFXMaterialSkyInitialize, R.s(0));
    ret(c, R.s(0));
    R.close();
}

// ---- MatFXMaterialDataReset: s0 record, s1 pass index -------------------------------

static void MatFXMaterialDataReset_body(EeCtx* c, u32 entry);
GAME_FUNC(MatFXMaterialDataReset, 0x1433B8, 232) {
    enter(c, 0x1433B8);
    MatFXMaterialDataReset_body(c, addr_of::MatFXMaterialDataReset);
}
GAME_LABEL(MatFXMaterialDataReset_50, MatFXMaterialDataReset, 0x143408) { MatFXMaterialDataReset_body(c, 0x143408); }
GAME_LABEL(MatFXMaterialDataReset_70, MatFXMaterialDataReset, 0x143428) { MatFXMaterialDataReset_body(c, 0x143428); }
GAME_LABEL(MatFXMaterialDataReset_7c, MatFXMaterialDataReset, 0x143434) { MatFXMaterialDataReset_body(c, 0x143434); }
GAME_LABEL(MatFXMaterialDataReset_9c, MatFXMaterialDataReset, 0x143454) { MatFXMaterialDataReset_body(c, 0x143454); }
GAME_LABEL(MatFXMaterialDataReset_a8, MatFXMaterialDataReset, 0x143460) { MatFXMaterialDataReset_body(c, 0x143460); }

// Walks both passes, destroys the textures that each type holds, then zeroes the record. The
// record itself stays attached to its material, ready to be laid out again.
static void MatFXMaterialDataReset_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    u32 pass = 0;
    switch (entry) {
    case 0x143408: goto T1;
    case 0x143428: goto T2;
    case 0x143434: goto T4;
    case 0x143454: goto T5;
    case 0x143460: goto next;
    default: break;
    }
    {
        u32 rec = arg(c, 0);
        R.open();
        R.set(0, rec);
        R.set(1, 0);
    }
top:
    {
        pass = R.s(0) + 64 * R.s(1);
        u32 type = (u32)P::type.get(c, pass);
        // The unsigned compare also catches negative types, so nothing outside 0 to 5 indexes the
        // table. Such a pass has no textures given back.
        if (type >= 6) goto next;
        switch (u32 to = jump_word(c, MATFX_RESET_TABLE, type)) {
        case 0x143408: goto T1;
        case 0x143428: goto T2;
        case 0x143434: goto T4;
        case 0x143454: goto T5;
        case 0x143460: goto next;
        default: return jump(c, to);
        }
    }
T1:
    // Worked out again from the saved registers, because an entry straight at this label arrives
    // with the local pass still 0. The other cases do the same.
    pass = R.s(0) + 64 * R.s(1);
    // A bump pass can hold two textures, in w4 and w8, and either may be 0. Each one present gives
    // up one reference.
    if (u32 t = P::w4.get(c, pass)) call(c, addr_of::MatFXMaterialDataReset, addr_of::RwTextureDestroy, t);
    if (u32 t = P::w8.get(c, pass)) call(c, addr_of::MatFXMaterialDataReset, addr_of::RwTextureDestroy, t);
    goto next;
T2:
    pass = R.s(0) + 64 * R.s(1);
    if (u32 t = P::w4.get(c, pass)) call(c, addr_of::MatFXMaterialDataReset, addr_of::RwTextureDestroy, t);
    goto next;
T4:
    pass = R.s(0) + 64 * R.s(1);
    // A dual pass keeps its texture in w0, while w4 and w8 hold its blend modes, so only w0 may be
    // destroyed here.
    if (u32 t = P::w0.get(c, pass)) call(c, addr_of::MatFXMaterialDataReset, addr_of::RwTextureDestroy, t);
    goto next;
T5:
    pass = R.s(0) + 64 * R.s(1);
    // The two words of a UV pass are only cleared. No destroy call is made on them, so what they
    // point to must be released by whoever made it.
    P::w4.set(c, pass, 0);
    P::w0.set(c, pass, 0);
next:
    R.set(1, R.s(1) + 1);
    if (R.s(1) < 2) goto top;
    // Comes after the loop, since each turn reads a pass type that this wipes. It clears the
    // effects number as well.
    call(c, addr_of::MatFXMaterialDataReset, addr_of::memset, R.s(0), 0u, RPMATFX_RECORD_SIZE);
    R.close();
}

// ---- MatFXMaterialExtClone: s0 destination, s1 source, s2 pass index -----------------

static void MatFXMaterialExtClone_body(EeCtx* c, u32 entry);
GAME_FUNC(MatFXMaterialExtClone, 0x1434A0, 664) {
    enter(c, 0x1434A0);
    MatFXMaterialExtClone_body(c, addr_of::MatFXMaterialExtClone);
}
GAME_LABEL(MatFXMaterialExtClone_100, MatFXMaterialExtClone, 0x1435A0) { MatFXMaterialExtClone_body(c, 0x1435A0); }
GAME_LABEL(MatFXMaterialExtClone_174, MatFXMaterialExtClone, 0x143614) { MatFXMaterialExtClone_body(c, 0x143614); }
GAME_LABEL(MatFXMaterialExtClone_1e0, MatFXMaterialExtClone, 0x143680) { MatFXMaterialExtClone_body(c, 0x143680); }
GAME_LABEL(MatFXMaterialExtClone_224, MatFXMaterialExtClone, 0x1436C4) { MatFXMaterialExtClone_body(c, 0x1436C4); }
GAME_LABEL(MatFXMaterialExtClone_24c, MatFXMaterialExtClone, 0x1436EC) { MatFXMaterialExtClone_body(c, 0x1436EC); }

// Gives the destination the source's effects number first, so that both records have the same pass
// layout, then copies pass by pass according to the source's types. Returns the destination, or 0
// if the source has no record or none can be made.
static void MatFXMaterialExtClone_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    switch (entry) {
    case 0x1435A0: goto T1;
    case 0x143614: goto T2;
    case 0x143680: goto T4;
    case 0x1436C4: goto T5;
    case 0x1436EC: goto next;
    default: break;
    }
    {
        u32 dst = arg(c, 0), src = arg(c, 1);
        u32 srec = matfx_record(c, src);
        // Both early returns come before R.open, so there is nothing to close. When the source has
        // no record, the destination is left as it was.
        if (!srec) return ret(c, 0);
        if (!matfx_take_record(c, addr_of::MatFXMaterialExtClone, dst)) return ret(c, 0);
        R.open();
        R.set(0, dst);
        R.set(1, src);
        R.set(2, 0);
        // Also resets the destination if it held a different effect, so its old textures are given
        // back before the new ones arrive.
        call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetEffects, dst, (u32)Rec::effects.get(c, srec));
    }
top:
    {
        u32 type = (u32)P::type.get(c, matfx_record(c, R.s(1)) + 64 * R.s(2));
        if (type >= 6) goto next;
        switch (u32 to = jump_word(c, MATFX_CLONE_TABLE, type)) {
        case 0x1435A0: goto T1;
        case 0x143614: goto T2;
        case 0x143680: goto T4;
        case 0x1436C4: goto T5;
        case 0x1436EC: goto next;
        default: return jump(c, to);
        }
    }
T1: {
    u32 dst = R.s(0), src = R.s(1);
    u32 frame = call<u32>(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetBumpMapFrame, src);
    float coef = call<float>(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetBumpMapCoefficient, src);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetBumpMapFrame, dst, frame);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetBumpMapCoefficient, dst, coef);
    // The record addresses are fetched after the setters have run, and the same index serves both
    // sides because the layouts match.
    u32 sp = matfx_record(c, src) + 64 * R.s(2), dp = matfx_record(c, dst) + 64 * R.s(2);
    for (u32 off : {4u, 8u}) {
        u32 t = ld<u32>(c, sp + off);
        st<u32>(c, dp + off, t);
        // The texture words are copied directly, so the count is raised by hand. Without this,
        // resetting one of the two materials could free a texture that the other still uses.
        if (t) matfx_add_ref(c, t);
    }
    goto next;
}
T2: {
    u32 dst = R.s(0), src = R.s(1);
    u32 tex = call<u32>(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetEnvMapTexture, src);
    u32 frame = call<u32>(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetEnvMapFrame, src);
    float coef = call<float>(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetEnvMapCoefficient, src);
    u32 flag = call<u32>(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetEnvMapFrameBufferAlpha, src);
    // With no texture on the source, the setter is skipped and the other three values are still
    // copied.
    if (tex) call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetEnvMapTexture, dst, tex);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetEnvMapFrame, dst, frame);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetEnvMapFrameBufferAlpha, dst, flag);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetEnvMapCoefficient, dst, coef);
    goto next;
}
T4: {
    u32 dst = R.s(0), src = R.s(1);
    u32 tex = call<u32>(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetDualTexture, src);
    // The getter writes its two results through guest addresses, so they need room on the guest
    // stack: one word at offset 0 and one at offset 4.
    GuestFrame f(c, 16);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetDualBlendModes, src, f.addr(), f.addr(4));
    if (tex) call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetDualTexture, dst, tex);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetDualBlendModes, dst, ld<u32>(c, f.addr()),
         ld<u32>(c, f.addr(4)));
    goto next;
}
T5: {
    GuestFrame f(c, 16);
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialGetUVTransformMatrices, R.s(1), f.addr(), f.addr(4));
    call(c, addr_of::MatFXMaterialExtClone, RpMatFXMaterialSetUVTransformMatrices, R.s(0), ld<u32>(c, f.addr()),
         ld<u32>(c, f.addr(4)));
}
next:
    R.set(2, R.s(2) + 1);
    if (R.s(2) < 2) goto top;
    ret(c, R.s(0));
    R.close();
}

// ---- Render-state words ------------------------------------------------------------

static void _rpMatFXMaterialSkyInitialize_body(EeCtx* c, u32 entry);
GAME_FUNC(_rpMatFXMaterialSkyInitialize, 0x1458E0, 152) {
    enter(c, 0x1458E0);
    _rpMatFXMaterialSkyInitialize_body(c, addr_of::_rpMatFXMaterialSkyInitialize);
}
GAME_LABEL(_rpMatFXMaterialSkyInitialize_34, _rpMatFXMaterialSkyInitialize, 0x145914) { _rpMatFXMaterialSkyInitialize_body(c, 0x145914); }
GAME_LABEL(_rpMatFXMaterialSkyInitialize_44, _rpMatFXMaterialSkyInitialize, 0x145924) { _rpMatFXMaterialSkyInitialize_body(c, 0x145924); }
GAME_LABEL(_rpMatFXMaterialSkyInitialize_60, _rpMatFXMaterialSkyInitialize, 0x145940) { _rpMatFXMaterialSkyInitialize_body(c, 0x145940); }
GAME_LABEL(_rpMatFXMaterialSkyInitialize_74, _rpMatFXMaterialSkyInitialize, 0x145954) { _rpMatFXMaterialSkyInitialize_body(c, 0x145954); }
GAME_LABEL(_rpMatFXMaterialSkyInitialize_84, _rpMatFXMaterialSkyInitialize, 0x145964) { _rpMatFXMaterialSkyInitialize_body(c, 0x145964); }
GAME_LABEL(_rpMatFXMaterialSkyInitialize_90, _rpMatFXMaterialSkyInitialize, 0x145970) { _rpMatFXMaterialSkyInitialize_body(c, 0x145970); }

// s0 the record.
static void _rpMatFXMaterialSkyInitialize_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    switch (entry) {
    case 0x145914: goto E3;
    case 0x145924: goto E1;
    case 0x145940: goto E2;
    case 0x145954: goto E4;
    case 0x145964: goto E6;
    case 0x145970: goto out;
    default: break;
    }
    {
        u32 rec = matfx_record(c, arg(c, 0));
        R.open();
        R.set(0, rec);
        if (!rec) goto out;  // a material without a record has no words to set
        u32 effects = (u32)Rec::effects.get(c, rec);
        if (effects > 6) goto out;
        switch (u32 to = jump_word(c, MATFX_SKYINIT_TABLE, effects)) {
        case 0x145914: goto E3;
        case 0x145924: goto E1;
        case 0x145940: goto E2;
        case 0x145954: goto E4;
        case 0x145964: goto E6;
        case 0x145970: goto out;
        default: return jump(c, to);
        }
    }
E3:
    // Sets up the second pass of the bump and environment pair, then falls through on purpose so
    // that the first pass gets the same words as a lone bump pass.
    P::fogColour.set(c, R.s(0) + 64, 0);
    P::alphaBlend.set(c, R.s(0) + 64, 0x58);
    P::test.set(c, R.s(0) + 64, 0);
E1:
    P::test.set(c, R.s(0), 0);
    P::alphaBlend.set(c, R.s(0), 0x8000000048ull);
    P::fogColour.set(c, R.s(0), 0);
    goto out;
E2:
    P::test.set(c, R.s(0), 0);
    P::alphaBlend.set(c, R.s(0), 0x8000000068ull);
    P::fogColour.set(c, R.s(0), 0);
    goto out;
E4:
    // alphaBlend is not written in the two dual cases, so a blend word already stored in the pass
    // survives this call.
    P::test.set(c, R.s(0), 0);
    P::fogColour.set(c, R.s(0), 0x1000000);
    goto out;
E6:
    // Only the second pass, the dual one, gets words here; the UV pass in front of it is left
    // alone.
    P::test.set(c, R.s(0) + 64, 0);
    P::fogColour.set(c, R.s(0) + 64, 0x1000000);
out:
    R.close();
}

static void _rpMatFXMaterialSkyDualSetBlend_body(EeCtx* c, u32 entry);
GAME_FUNC(_rpMatFXMaterialSkyDualSetBlend, 0x1457D0, 268) {
    enter(c, 0x1457D0);
    _rpMatFXMaterialSkyDualSetBlend_body(c, addr_of::_rpMatFXMaterialSkyDualSetBlend);
}
#define MATFX_DUAL_LABEL(name, addr) \
    GAME_LABEL(name, _rpMatFXMaterialSkyDualSetBlend, addr) { _rpMatFXMaterialSkyDualSetBlend_body(c, addr); }
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_50, 0x145820)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_58, 0x145828)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_60, 0x145830)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_68, 0x145838)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_70, 0x145840)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_78, 0x145848)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_a8, 0x145878)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_b0, 0x145880)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_b8, 0x145888)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_c0, 0x145890)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_c8, 0x145898)
MATFX_DUAL_LABEL(_rpMatFXMaterialSkyDualSetBlend_d0, 0x1458A0)
#undef MATFX_DUAL_LABEL

constexpr u32 DUAL_SRC_LABEL0 = 0x145820, DUAL_DST_LABEL0 = 0x145878;

// s0 the dual pass, s1 the source class, s2 the destination class.
static void _rpMatFXMaterialSkyDualSetBlend_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    if (entry >= DUAL_SRC_LABEL0 && entry < DUAL_SRC_LABEL0 + 48) {
        // An entry at 0x145838 is 0x18 past the first source label, which gives class 3. The
        // destination modes are still to be read, so control goes on at dst.
        R.set(1, (entry - DUAL_SRC_LABEL0) / 8);
        goto dst;
    }
    if (entry >= DUAL_DST_LABEL0 && entry < DUAL_DST_LABEL0 + 48) {
        R.set(2, (entry - DUAL_DST_LABEL0) / 8);
        goto done;
    }
    {
        u32 rec = matfx_record(c, arg(c, 0));
        if (!rec) return;
        R.open();
        // Any number other than the dual one selects the second pass, so this is meant for
        // materials laid out as dual or as UV with dual.
        R.set(0, rec + (Rec::effects.get(c, rec) == MATFX_DUAL ? 0u : 64u));
        R.set(1, 5);
        u32 m = P::w4.get(c, R.s(0));
        // Modes 1 to 8 use the table. Mode 0 wraps round to 0xFFFFFFFF, fails the test and keeps
        // the preset class 5, as does a mode above 8.
        if (m - 1 < 8) {
            u32 to = jump_word(c, MATFX_DUAL_SRC_TABLE, m - 1);
            // Only a target exactly on one of the six labels is turned into a class; anything else
            // is followed as a guest jump.
            if (to >= DUAL_SRC_LABEL0 && to < DUAL_SRC_LABEL0 + 48 && (to & 7) == 0) R.set(1, (to - DUAL_SRC_LABEL0) / 8);
            else return jump(c, to);
        }
    }
dst:
    {
        R.set(2, 5);
        u32 m = P::w8.get(c, R.s(0));
        if (m - 1 < 8) {
            u32 to = jump_word(c, MATFX_DUAL_DST_TABLE, m - 1);
            if (to >= DUAL_DST_LABEL0 && to < DUAL_DST_LABEL0 + 48 && (to & 7) == 0) R.set(2, (to - DUAL_DST_LABEL0) / 8);
            else return jump(c, to);
        }
    }
done:
    {
        // The table has rows of six, with the destination class as the row and the source class as
        // the column: destination 2 and source 3 read byte 15.
        u8 sel = ld<u8>(c, MatFXDualBlendTable + R.s(2) * 6 + R.s(1));
        // The byte from the table fills the low eight bits, and 0x80 is placed in bits 32 to 39.
        P::alphaBlend.set(c, R.s(0), (u64)sel | 0x8000000000ull);
    }
    R.close();
}

GAME_FUNC(_rpMatFXMaterialSkyEnvMapSetBlend, 0x145978, 88) {
    enter(c, 0x145978);
    u32 rec = matfx_record(c, arg(c, 0));
    if (!rec) return;
    u32 pass = rec + (Rec::effects.get(c, rec) == MATFX_BUMPENV ? 64u : 0u);
    // In an environment pass w12 is the frame-buffer-alpha flag, so this has to run again after
    // the flag changes for the blend word to follow it.
    P::alphaBlend.set(c, pass, P::w12.get(c, pass) ? 0x58ull : 0x8000000068ull);
}

GAME_FUNC(_rpMatFXSetupDualRenderState, 0x1459D0, 8) {
    enter(c, 0x1459D0);
    ret(c, 1);
}

namespace {
// Picks the pass whose words the public calls work on. With bump and environment together, only a
// request for the environment effect gets the second pass; with UV and dual, every request does,
// whatever effect is named.
u32 state_pass(EeCtx* c, u32 rec, s32 effect) {
    s32 e = Rec::effects.get(c, rec);
    return rec + ((e == MATFX_BUMPENV && effect == MATFX_ENV) || e == MATFX_UVDUAL ? 64u : 0u);
}
}  // namespace

GAME_FUNC(RpMatFXMaterialSkyRenderStateSet, 0x145A08, 220) {
    enter(c, 0x145A08);
    u32 material = arg(c, 0);
    s32 effect = arg<s32>(c, 1), state = arg<s32>(c, 2);
    u32 value = arg(c, 3);
    u32 rec = matfx_record(c, material);
    if (!rec || state < 1 || state > 3) return ret(c, 0);
    u32 pass = state_pass(c, rec, effect);
    if (state == 1) {
        // The caller's 32-bit value packs two bytes: the top one moves to bits 32 to 39 and the
        // lowest stays in place. 0x80000068 becomes 0x8000000068, and bits 8 to 23 are dropped.
        P::alphaBlend.set(c, pass, (((u64)value << 8) & 0xFF00000000ull) | (value & 0xFF));
        if (effect == MATFX_DUAL) {
            // The word now comes from the caller and not from a pair of modes, so the stored
            // destination and source modes are cleared. The test is on the effect asked for, not
            // on the record's number.
            P::w8.set(c, pass, 0);
            P::w4.set(c, pass, 0);
        }
    } else if (state == 2) {
        P::fogColour.set(c, pass, value);
    } else {
        P::test.set(c, pass, value);
    }
    ret(c, 1);
}

GAME_FUNC(RpMatFXMaterialSkyRenderStateGet, 0x145AE8, 192) {
    enter(c, 0x145AE8);
    u32 material = arg(c, 0);
    s32 effect = arg<s32>(c, 1), state = arg<s32>(c, 2);
    u32 out = arg(c, 3);
    u32 rec = matfx_record(c, material);
    // On refusal the output word is not written, so the caller must look at the result before
    // using it.
    if (!rec || state < 1 || state > 3) return ret(c, 0);
    u32 pass = state_pass(c, rec, effect);
    // Undoes the packing of the set call: 0x8000000068 shifted right by 8 is 0x80000000, and
    // combined with the low byte the bottom 32 bits read 0x80000068.
    u64 w = state == 1 ? P::alphaBlend.get(c, pass) | (P::alphaBlend.get(c, pass) >> 8)
            : state == 2 ? P::fogColour.get(c, pass)
                         : P::test.get(c, pass);
    st<u32>(c, out, (u32)w);
    ret(c, 1);
}

// The material-effects sub-chunk of a material: its size, writer and
// reader (switching on pass types through the executable's jump tables),
// and the texture field helpers of the same format.
#include "game/main/rw/matfx/rpmatfx.h"

using P = MatFXEffectPass;
using Rec = RpMatFXMaterialData;

namespace {

// A field is a 4-byte flag, followed when there is a texture by its chunk. The 16 covers the flag
// and the 12-byte chunk header, so a texture of size 100 takes 116 bytes and a missing one takes
// 4.
u32 field_size(EeCtx* c, u32 from, u32 texture) {
    return texture ? call<u32>(c, from, addr_of::RwTextureStreamGetSize, texture) + 16 : 4u;
}
// The stream call reads from a guest address, so the value is first put on the guest stack.
bool write_int(EeCtx* c, u32 from, u32 stream, u32 v) {
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), v);
    return call<u32>(c, from, addr_of::RwStreamWriteInt32, stream, f.addr(), 4u) != 0;
}
// Takes the raw bits of the float, which lets a record word be written without passing through a
// host float.
bool write_real(EeCtx* c, u32 from, u32 stream, u32 bits) {
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), bits);
    return call<u32>(c, from, addr_of::RwStreamWriteReal, stream, f.addr(), 4u) != 0;
}
// The counterpart of matfx_read_texture_field. The flag goes out even for a missing texture,
// because the reader needs it to know that no chunk follows.
bool write_field(EeCtx* c, u32 from, u32 stream, u32 texture) {
    if (!write_int(c, from, stream, texture ? 1 : 0)) return false;
    return !texture || call<u32>(c, from, addr_of::RwTextureStreamWrite, texture, stream) != 0;
}
// v is assigned only on success. A real comes back as its bits, to be turned into a float where it
// is used.
bool read_word(EeCtx* c, u32 from, u32 stream, u32& v, bool real = false) {
    GuestFrame f(c, 16);
    if (!call<u32>(c, from, real ? addr_of::RwStreamReadReal : addr_of::RwStreamReadInt32, stream, f.addr(), 4u))
        return false;
    v = ld<u32>(c, f.addr());
    return true;
}

}  // namespace

// Reads one flagged texture. A true result can still come with texture 0, so callers test both. If
// the flag or the chunk cannot be read, texture keeps the value it had on entry.
bool matfx_read_texture_field(EeCtx* c, u32 from, u32 stream, u32& texture) {
    u32 flag;
    if (!read_word(c, from, stream, flag)) return false;
    if (flag == 0) {
        texture = 0;
        return true;
    }
    if (!call<u32>(c, from, addr_of::RwStreamFindChunk, stream, 6u, 0u, 0u)) return false;
    GuestFrame f(c, 16);
    // RwErrorGet also clears the pending error. Taking it here means that an error fetched after a
    // failed read belongs to that read and not to something earlier.
    call(c, from, addr_of::RwErrorGet, f.addr());
    texture = call<u32>(c, from, addr_of::RwTextureStreamRead, stream);
    if (texture) return true;
    call(c, from, addr_of::RwErrorGet, f.addr());
    u32 code = ld<u32>(c, f.addr(4));
    // These two codes are tolerated: the field counts as read, with no texture, and loading goes
    // on.
    if (code == 0x80000000u || code == 22) return true;
    // Fetching the error removed it, so any other one is put back for the caller to find.
    call(c, from, addr_of::RwErrorSet, f.addr());
    return false;
}

// ---- Size: s0 record, s1 pass index, s2 size so far ---------------------------------

static void MatFXMaterialExtSize_body(EeCtx* c, u32 entry);
GAME_FUNC(MatFXMaterialExtSize, 0x143EA0, 272) {
    enter(c, 0x143EA0);
    MatFXMaterialExtSize_body(c, addr_of::MatFXMaterialExtSize);
}
GAME_LABEL(MatFXMaterialExtSize_7c, MatFXMaterialExtSize, 0x143F1C) { MatFXMaterialExtSize_body(c, 0x143F1C); }
GAME_LABEL(MatFXMaterialExtSize_a8, MatFXMaterialExtSize, 0x143F48) { MatFXMaterialExtSize_body(c, 0x143F48); }
GAME_LABEL(MatFXMaterialExtSize_b8, MatFXMaterialExtSize, 0x143F58) { MatFXMaterialExtSize_body(c, 0x143F58); }
GAME_LABEL(MatFXMaterialExtSize_dc, MatFXMaterialExtSize, 0x143F7C) { MatFXMaterialExtSize_body(c, 0x143F7C); }

// Adds up the bytes that MatFXMaterialExtWrite puts out, so a change to a field there needs the
// same change here. The running total lives in a saved register, which keeps it valid for an entry
// at a label.
static void MatFXMaterialExtSize_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    u32 pass = 0;
    switch (entry) {
    case 0x143F1C: goto T1;
    case 0x143F48: goto T2;
    case 0x143F58: goto T4;
    case 0x143F7C: goto next;
    default: break;
    }
    {
        u32 rec = matfx_record(c, arg(c, 0));
        // Effects number 0 gives size 0, the same as having no record.
        if (!rec || Rec::effects.get(c, rec) == 0) return ret(c, 0);
        R.open();
        R.set(0, rec);
        R.set(1, 0);
        // Starts at 4 for the effects number. Each pass then adds 4 for its type, so two passes
        // without data come to 12.
        R.set(2, 4);
    }
top:
    {
        pass = R.s(0) + 64 * R.s(1);
        R.set(2, R.s(2) + 4);
        u32 type = (u32)P::type.get(c, pass);
        if (type >= 6) goto next;
        switch (u32 to = jump_word(c, MATFX_SIZE_TABLE, type)) {
        case 0x143F1C: goto T1;
        case 0x143F48: goto T2;
        case 0x143F58: goto T4;
        case 0x143F7C: goto next;
        default: return jump(c, to);
        }
    }
T1:
    pass = R.s(0) + 64 * R.s(1);
    // The 4 is the coefficient. A bump pass without textures adds 4 + 4 + 4 here; with its type
    // word that is 16, and 24 in total if the other pass is empty.
    R.set(2, R.s(2) + 4 + field_size(c, addr_of::MatFXMaterialExtSize, P::w4.get(c, pass)) +
                 field_size(c, addr_of::MatFXMaterialExtSize, P::w8.get(c, pass)));
    goto next;
T2:
    pass = R.s(0) + 64 * R.s(1);
    // The 8 covers the coefficient and the frame-buffer-alpha flag.
    R.set(2, R.s(2) + 8 + field_size(c, addr_of::MatFXMaterialExtSize, P::w4.get(c, pass)));
    goto next;
T4:
    pass = R.s(0) + 64 * R.s(1);
    // The 8 covers the two blend modes; the texture of a dual pass is in w0.
    R.set(2, R.s(2) + 8 + field_size(c, addr_of::MatFXMaterialExtSize, P::w0.get(c, pass)));
next:
    R.set(1, R.s(1) + 1);
    if (R.s(1) < 2) goto top;
    ret(c, R.s(2));
    R.close();
}

// ---- Write: s0 stream, s1 record, s2 pass index -------------------------------------------

static void MatFXMaterialExtWrite_body(EeCtx* c, u32 entry);
GAME_FUNC(MatFXMaterialExtWrite, 0x143738, 664) {
    enter(c, 0x143738);
    MatFXMaterialExtWrite_body(c, addr_of::MatFXMaterialExtWrite);
}
GAME_LABEL(MatFXMaterialExtWrite_a8, MatFXMaterialExtWrite, 0x1437E0) { MatFXMaterialExtWrite_body(c, 0x1437E0); }
GAME_LABEL(MatFXMaterialExtWrite_144, MatFXMaterialExtWrite, 0x14387C) { MatFXMaterialExtWrite_body(c, 0x14387C); }
GAME_LABEL(MatFXMaterialExtWrite_1d0, MatFXMaterialExtWrite, 0x143908) { MatFXMaterialExtWrite_body(c, 0x143908); }
GAME_LABEL(MatFXMaterialExtWrite_25c, MatFXMaterialExtWrite, 0x143994) { MatFXMaterialExtWrite_body(c, 0x143994); }

// Writes the effects number, then for each pass its type and that type's data, in the order in
// which MatFXMaterialExtRead takes them. Returns the stream, or 0 at the first write that fails,
// with what was already written left in the stream.
static void MatFXMaterialExtWrite_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    u32 pass = 0;
    bool ok = true;
    switch (entry) {
    case 0x1437E0: goto T1;
    case 0x14387C: goto T2;
    case 0x143908: goto T4;
    case 0x143994: goto next;
    default: break;
    }
    {
        // The stream callback gets the length as its second argument, which is not needed here;
        // the material is the third.
        u32 stream = arg(c, 0), rec = matfx_record(c, arg(c, 2));
        if (!rec) return ret(c, 0);
        R.open();
        R.set(0, stream);
        R.set(1, rec);
        R.set(2, 0);
        if (!write_int(c, addr_of::MatFXMaterialExtWrite, stream, (u32)Rec::effects.get(c, rec))) goto fail;
    }
top:
    {
        pass = R.s(1) + 64 * R.s(2);
        u32 type = (u32)P::type.get(c, pass);
        if (!write_int(c, addr_of::MatFXMaterialExtWrite, R.s(0), type)) goto fail;
        // The type word is already out at this point, so an unlisted type is still recorded, just
        // without data.
        if (type >= 6) goto next;
        switch (u32 to = jump_word(c, MATFX_WRITE_TABLE, type)) {
        case 0x1437E0: goto T1;
        case 0x14387C: goto T2;
        case 0x143908: goto T4;
        case 0x143994: goto next;
        default: return jump(c, to);
        }
    }
T1:
    pass = R.s(1) + 64 * R.s(2);
    // The record keeps the bump coefficient with its sign turned, so the sign bit is flipped on
    // the way out: 0xBF800000, which is -1.0, is written as 0x3F800000, which is 1.0. The chain
    // stops at the first failed write.
    ok = write_real(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w12.get(c, pass) ^ 0x80000000u) &&
         write_field(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w4.get(c, pass)) &&
         write_field(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w8.get(c, pass));
    if (!ok) goto fail;
    goto next;
T2:
    pass = R.s(1) + 64 * R.s(2);
    // The order in the stream is coefficient, flag, texture, which differs from the order of the
    // words in the pass.
    ok = write_real(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w8.get(c, pass)) &&
         write_int(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w12.get(c, pass)) &&
         write_field(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w4.get(c, pass));
    if (!ok) goto fail;
    goto next;
T4:
    pass = R.s(1) + 64 * R.s(2);
    ok = write_int(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w4.get(c, pass)) &&
         write_int(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w8.get(c, pass)) &&
         write_field(c, addr_of::MatFXMaterialExtWrite, R.s(0), P::w0.get(c, pass));
    if (!ok) goto fail;
next:
    R.set(2, R.s(2) + 1);
    if (R.s(2) < 2) goto top;
    ret(c, R.s(0));
    return R.close();
fail:
    ret(c, 0);
    R.close();
}

// ---- Read: s0 stream, s1 material, s2 pass index, s3 the pass type read --------------------

static void MatFXMaterialExtRead_body(EeCtx* c, u32 entry);
GAME_FUNC(MatFXMaterialExtRead, 0x1439D0, 1228) {
    enter(c, 0x1439D0);
    MatFXMaterialExtRead_body(c, addr_of::MatFXMaterialExtRead);
}
GAME_LABEL(MatFXMaterialExtRead_f8, MatFXMaterialExtRead, 0x143AC8) { MatFXMaterialExtRead_body(c, 0x143AC8); }
GAME_LABEL(MatFXMaterialExtRead_2c4, MatFXMaterialExtRead, 0x143C94) { MatFXMaterialExtRead_body(c, 0x143C94); }
GAME_LABEL(MatFXMaterialExtRead_3b8, MatFXMaterialExtRead, 0x143D88) { MatFXMaterialExtRead_body(c, 0x143D88); }
GAME_LABEL(MatFXMaterialExtRead_488, MatFXMaterialExtRead, 0x143E58) { MatFXMaterialExtRead_body(c, 0x143E58); }

// Lays out the record from the effects number in the stream, then fills each pass through the
// setters. A failure returns 0 but does not undo the effects or passes already set on the
// material.
static void MatFXMaterialExtRead_body(EeCtx* c, u32 entry) {
    MatFXRegs R{c};
    u32 coef = 0, flag = 0, tex = 0, a = 0, b = 0;
    switch (entry) {
    case 0x143AC8: goto T1;
    case 0x143C94: goto T2;
    case 0x143D88: goto T4;
    case 0x143E58: goto next;
    default: break;
    }
    {
        u32 stream = arg(c, 0), material = arg(c, 2);
        if (!matfx_take_record(c, addr_of::MatFXMaterialExtRead, material)) return ret(c, 0);
        R.open();
        R.set(0, stream);
        R.set(1, material);
        R.set(2, 0);
        u32 effects;
        if (!read_word(c, addr_of::MatFXMaterialExtRead, stream, effects)) goto fail;
        // Gives the passes their types before any data is read, which the type check below depends
        // on. A number above 6 lays out nothing, so on a fresh record any bump, environment or
        // dual data after it is refused.
        call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetEffects, material, effects);
    }
top:
    {
        u32 type;
        if (!read_word(c, addr_of::MatFXMaterialExtRead, R.s(0), type)) goto fail;
        R.set(3, type);
        if (type >= 6) goto next;
        // A pass type the effects number did not lay out here has no pass to
        // take its data: the sub-chunk is refused.
        bool effect = type == (u32)MATFX_BUMP || type == (u32)MATFX_ENV || type == (u32)MATFX_DUAL;
        if (effect && (u32)P::type.get(c, matfx_record(c, R.s(1)) + 64 * R.s(2)) != type) goto fail;
        switch (u32 to = jump_word(c, MATFX_READ_TABLE, type)) {
        case 0x143AC8: goto T1;
        case 0x143C94: goto T2;
        case 0x143D88: goto T4;
        case 0x143E58: goto next;
        default: return jump(c, to);
        }
    }
T1: {
    if (!read_word(c, addr_of::MatFXMaterialExtRead, R.s(0), coef, true)) goto fail;
    if (!matfx_read_texture_field(c, addr_of::MatFXMaterialExtRead, R.s(0), a)) goto fail;
    if (!matfx_read_texture_field(c, addr_of::MatFXMaterialExtRead, R.s(0), b)) {
        // The first texture is not in the record yet, so nothing else would release it if the
        // second one cannot be read.
        if (a) call(c, addr_of::MatFXMaterialExtRead, addr_of::RwTextureDestroy, a);
        goto fail;
    }
    u32 pass = matfx_record(c, R.s(1)) + 64 * R.s(2);
    if (!a && !b) {
        P::w8.set(c, pass, 0);
        P::w4.set(c, pass, 0);
    } else if (!a) {
        call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetBumpMapTexture, R.s(1), b);
        // Drops the reader's own reference once the setter has had the texture. Doing this before
        // the call could free the texture while it is still needed.
        call(c, addr_of::MatFXMaterialExtRead, addr_of::RwTextureDestroy, b);
    } else {
        // Here the words are stored directly, so the references gained by reading pass to the
        // record and no destroy call follows. b may be 0 in this branch.
        P::w8.set(c, pass, b);
        P::w4.set(c, pass, a);
        // Storing the texture directly means the reciprocal of its width has to be set here too.
        // The width is read from the raster of a, at offset 12: a width of 128 gives 0.0078125.
        P::invWidth.set(c, pass, fpu_div(1.0f, fpu_cvt_s(ld<s32>(c, ld<u32>(c, a) + 12))));
    }
    call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetBumpMapCoefficient, R.s(1), bits_float(coef));
    goto next;
}
T2:
    if (!read_word(c, addr_of::MatFXMaterialExtRead, R.s(0), coef, true) ||
        !read_word(c, addr_of::MatFXMaterialExtRead, R.s(0), flag))
        goto fail;
    if (!matfx_read_texture_field(c, addr_of::MatFXMaterialExtRead, R.s(0), tex)) goto fail;
    if (tex) {
        call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetEnvMapTexture, R.s(1), tex);
        call(c, addr_of::MatFXMaterialExtRead, addr_of::RwTextureDestroy, tex);
    }
    call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetEnvMapCoefficient, R.s(1), bits_float(coef));
    call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetEnvMapFrameBufferAlpha, R.s(1), flag);
    goto next;
T4: {
    GuestFrame f(c, 16);
    // Both modes are taken in one read of 8 bytes, which matches the two 4-byte writes of the
    // writer: source first, then destination.
    if (!call<u32>(c, addr_of::MatFXMaterialExtRead, addr_of::RwStreamReadInt32, R.s(0), f.addr(), 8u)) goto fail;
    u32 src = ld<u32>(c, f.addr()), dst = ld<u32>(c, f.addr(4));
    if (!matfx_read_texture_field(c, addr_of::MatFXMaterialExtRead, R.s(0), tex)) goto fail;
    if (tex) {
        call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetDualTexture, R.s(1), tex);
        call(c, addr_of::MatFXMaterialExtRead, addr_of::RwTextureDestroy, tex);
    }
    call(c, addr_of::MatFXMaterialExtRead, RpMatFXMaterialSetDualBlendModes, R.s(1), src, dst);
}
next:
    R.set(2, R.s(2) + 1);
    if (R.s(2) < 2) goto top;
    ret(c, R.s(0));
    return R.close();
fail:
    ret(c, 0);
    R.close();
}

// ---- The texture field helpers --------------------------------------------------------------

GAME_FUNC(_rpMatFXStreamWriteTexture, 0x1452F8, 112) {
    enter(c, 0x1452F8);
    u32 stream = arg(c, 0), texture = arg(c, 1);
    // Success is reported as the stream itself, in the manner of the stream callbacks, and failure
    // as 0.
    ret(c, write_field(c, addr_of::_rpMatFXStreamWriteTexture, stream, texture) ? stream : 0u);
}

GAME_FUNC(_rpMatFXStreamReadTexture, 0x145368, 176) {
    enter(c, 0x145368);
    u32 stream = arg(c, 0), word = arg(c, 1);
    // The word keeps its value on the paths that read no texture.
    u32 texture = ld<u32>(c, word);
    // A flag of 0 does set the word to 0. It is an unreadable flag or a missing chunk that leaves
    // the old value to be stored back.
    bool ok = matfx_read_texture_field(c, addr_of::_rpMatFXStreamReadTexture, stream, texture);
    st<u32>(c, word, texture);
    ret(c, ok ? stream : 0u);
}

GAME_FUNC(_rpMatFXStreamSizeTexture, 0x145418, 40) {
    enter(c, 0x145418);
    ret(c, field_size(c, addr_of::_rpMatFXStreamSizeTexture, arg(c, 0)));
}

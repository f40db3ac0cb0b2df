// The per-effect data of a material's passes: the bump map with its bumped
// texture (the base texture with the bump texture's intensity in its
// alpha, shared through the current dictionary under a name made of the
// two names), the environment map, the dual texture and the UV transforms.
// Every setter finds its pass by type; without a record or such a pass the
// setters store nothing and give 0, and the getters give 0.
#include "game/main/rw/matfx/rpmatfx.h"

using P = MatFXEffectPass;

// The names are woven together one character at a time, and when one runs out the rest comes from
// the other: "abc" and "XY" give "aXbYc". The order of the arguments matters, so the lookup and
// the naming of a new texture must both pass the base name first and the bump name second, or the
// lookup misses.
void matfx_bumped_name(EeCtx* c, u32 out, u32 name1, u32 name2) {
    for (u32 k = 0; k < 32; k += 4) st<u32>(c, out + k, 0);
    u32 n = 0, i = 0, j = 0;
    // Names are at most 32 bytes: a name without its terminator ends there.
    while (n < 30) {
        bool more_a = i < 32 && ld<u8>(c, name1 + i) != 0, more_b = j < 32 && ld<u8>(c, name2 + j) != 0;
        if (!more_a && !more_b) break;
        if (more_a) st<u8>(c, out + n++, ld<u8>(c, name1 + i++));
        if (more_b) st<u8>(c, out + n++, ld<u8>(c, name2 + j++));
    }
    // n is at most 30 here: two long names stop after 15 characters each, and a single remaining
    // name adds one character at a time. The terminator therefore stays inside the 32-byte buffer.
    st<u8>(c, out + n, 0);
}

namespace {

// The width of a texture's raster; 0 for a texture without one (a damaged
// stream can give such a texture).
s32 raster_width(EeCtx* c, u32 texture) {
    u32 raster = ld<u32>(c, texture);
    return raster ? ld<s32>(c, raster + 12) : 0;
}
float inverse_width(EeCtx* c, u32 texture) {
    // The raster is tested before the division, so a texture without one gives 0.0. A raster 64
    // wide gives 1/64 = 0.015625.
    return ld<u32>(c, texture) ? fpu_div(1.0f, fpu_cvt_s(raster_width(c, texture))) : 0.0f;
}
// Takes the address of the word rather than the texture, so that it can clear the reference it
// gives up. A word that is already 0 is skipped, so releasing the same word twice drops only one
// reference.
void release(EeCtx* c, u32 from, u32 word) {
    if (u32 t = ld<u32>(c, word)) {
        call(c, from, addr_of::RwTextureDestroy, t);
        st<u32>(c, word, 0);
    }
}

}  // namespace

// ---- Bumped textures ----------------------------------------------------------------

GAME_FUNC(_rpMatFXTextureMaskCreate, 0x143FB0, 1132) {
    enter(c, 0x143FB0);
    u32 base = arg(c, 0), bump = arg(c, 1);
    u32 R = ld<u32>(c, bump);
    s32 rw = ld<s32>(c, R + 12), rh = ld<s32>(c, R + 16);
    auto image = [&](s32 w, s32 h) -> u32 {
        u32 img = call<u32>(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageCreate, w, h, 32u);
        // An image whose pixels could not be allocated is destroyed here, so callers of the lambda
        // only have to test for 0.
        if (img && !call<u32>(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageAllocatePixels, img)) {
            call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageDestroy, img);
            img = 0;
        }
        return img;
    };
    u32 bump_img = image(rw, rh);
    if (!bump_img) return ret(c, 0);
    call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageSetFromRaster, bump_img, R);
    // Without a base texture the bump's own raster gives the size, so no resampling is needed
    // further down.
    u32 B = base ? ld<u32>(c, base) : R;
    s32 W = ld<s32>(c, B + 12), H = ld<s32>(c, B + 16);
    u32 base_img = image(W, H);
    if (!base_img) {
        call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageDestroy, bump_img);
        return ret(c, 0);
    }
    if (base) {
        call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageSetFromRaster, base_img, B);
    } else {
        // With no base colours to copy, every pixel becomes opaque white, and only the alpha taken
        // from the bump will vary. Rows are stepped by the image's stride, which need not equal 4
        // * W.
        u32 stride = ld<u32>(c, base_img + 16), pixels = ld<u32>(c, base_img + 20);
        for (s32 y = 0; y < H; y++) {
            for (s32 x = 0; x < W; x++) st<u32>(c, pixels + (u32)y * stride + 4 * (u32)x, 0xFFFFFFFFu);
            preempt(c);
        }
    }
    // The mask must match the size of the image it is applied to, so a 64x64 bump over a 128x128
    // base is first resampled to 128x128. The base keeps its resolution.
    if (rw != W || rh != H) {
        u32 resized = image(W, H);
        if (!resized) {
            call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageDestroy, bump_img);
            call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageDestroy, base_img);
            return ret(c, 0);
        }
        call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageResample, resized, bump_img);
        call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageDestroy, bump_img);
        // From here bump_img names the resized image, so the single destroy at the end frees the
        // right one; the original is already gone.
        bump_img = resized;
    }
    // The mask has to be made before it is applied: this step turns the intensity of the bump
    // image into alpha, and the next one copies that alpha into the base image, leaving its
    // colours.
    call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageMakeMask, bump_img);
    call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageApplyMask, base_img, bump_img);
    // Four words for the results: width, height, depth and format, in that order. They feed the
    // raster creation below.
    GuestFrame f(c, 16);
    call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageFindRasterFormat, base_img, 4u, f.addr(), f.addr(4),
         f.addr(8), f.addr(12));
    u32 format = ld<u32>(c, f.addr(12));
    // When the top bit of the source raster's byte 35 is set, 0x90 is or-ed into the second byte
    // of the format and the other bytes stay: 0x0504 becomes 0x9504.
    if (ld<u8>(c, B + 35) & 0x80) format = (format & ~0xFF00u) | (((((format >> 8) & 0xFF) | 0x90)) << 8);
    u32 raster = call<u32>(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwRasterCreate, ld<u32>(c, f.addr()),
                           ld<u32>(c, f.addr(4)), ld<u32>(c, f.addr(8)), format);
    u32 texture = 0;
    if (raster) {
        call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwRasterSetFromImage, raster, base_img);
        texture = call<u32>(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwTextureCreate, raster);
    }
    if (texture) {
        // The new texture samples like the base, or like the bump if there is no base.
        u32 src = base ? base : bump;
        u32 word = ld<u32>(c, src + 80);
        u32 u = (word >> 8) & 0xF, v = (word >> 12) & 0xF, filter = word & 0xFF;
        // The two address modes are carried over only when they agree. A low half of 0x1102 has 1
        // and 1 and stays 0x1102, while 0x2102 has 1 and 2 and becomes 0x0002. The upper 16 bits
        // remain those of the new texture.
        u32 address = u == v ? u : 0;
        st<u32>(c, texture + 80, (ld<u32>(c, texture + 80) & 0xFFFF0000u) | address << 12 | address << 8 | filter);
    }
    // Both images are only working copies, so they go whether or not a texture was made.
    call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageDestroy, base_img);
    call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwImageDestroy, bump_img);
    if (!texture) return ret(c, 0);
    GuestFrame nf(c, 32);
    // The name must be formed exactly as in RpMatFXMaterialSetBumpMapTexture, which searches the
    // dictionary for it before asking for a new texture. With no base the bump name is woven with
    // itself: "ab" gives "aabb".
    matfx_bumped_name(c, nf.addr(), (base ? base : bump) + 16, bump + 16);
    call(c, addr_of::_rpMatFXTextureMaskCreate, addr_of::RwTextureSetName, texture, nf.addr());
    ret(c, texture);
}

GAME_FUNC(_rpMatFXSetupBumpMapTexture, 0x145C68, 28) {
    enter(c, 0x145C68);
    ret(c,
        call<u32>(c, addr_of::_rpMatFXSetupBumpMapTexture, addr_of::_rpMatFXTextureMaskCreate, arg(c, 0), arg(c, 1)));
}

// ---- Bump map -------------------------------------------------------------------------

GAME_FUNC(RpMatFXMaterialSetBumpMapTexture, 0x1446B8, 600) {
    enter(c, 0x1446B8);
    u32 material = arg(c, 0), texture = arg(c, 1);
    u32 pass = matfx_pass(c, material, MATFX_BUMP);
    if (!pass) return ret(c, 0);
    release(c, addr_of::RpMatFXMaterialSetBumpMapTexture, P::w8.at(pass));
    if (P::w4.get(c, pass)) {
        release(c, addr_of::RpMatFXMaterialSetBumpMapTexture, P::w4.at(pass));
        P::invWidth.set(c, pass, 0.0f);
    }
    // The first word of the material is its base texture, which may be 0.
    u32 base = ld<u32>(c, material);
    if (!texture) {
        // Without a base texture there is no width to take: 0.0.
        P::invWidth.set(c, pass, base ? inverse_width(c, base) : 0.0f);
        return ret(c, material);
    }
    matfx_add_ref(c, texture);
    P::w8.set(c, pass, texture);
    // A bumped texture needs pixels from both sources. If either has no width, the bump texture
    // stays set, w4 stays 0 and the call still succeeds.
    if (raster_width(c, texture) == 0) return ret(c, material);
    if (base && raster_width(c, base) == 0) return ret(c, material);
    GuestFrame f(c, 32);
    matfx_bumped_name(c, f.addr(), (base ? base : texture) + 16, texture + 16);
    u32 dict = call<u32>(c, addr_of::RpMatFXMaterialSetBumpMapTexture, addr_of::RwTexDictionaryGetCurrent);
    u32 bumped = dict ? call<u32>(c, addr_of::RpMatFXMaterialSetBumpMapTexture,
                                  addr_of::RwTexDictionaryFindNamedTexture, dict, f.addr())
                      : 0;
    P::w4.set(c, pass, bumped);
    if (bumped) {
        // A texture found in the dictionary is shared, so this pass adds its own reference. A new
        // one already comes with the reference from its creation, which the pass keeps.
        matfx_add_ref(c, bumped);
    } else {
        bumped = call<u32>(c, addr_of::RpMatFXMaterialSetBumpMapTexture, addr_of::_rpMatFXSetupBumpMapTexture, base,
                           texture);
        P::w4.set(c, pass, bumped);
        if (!bumped) return ret(c, 0);
        // Adding the new texture lets the next material with the same pair of names reuse it.
        // Without a current dictionary each such call builds its own.
        if (dict) call(c, addr_of::RpMatFXMaterialSetBumpMapTexture, addr_of::RwTexDictionaryAddTexture, dict, bumped);
    }
    P::invWidth.set(c, pass, inverse_width(c, bumped));
    ret(c, material);
}

// Runs the three setters in turn and stops at the first that gives 0. What the earlier ones stored
// stays in the pass.
GAME_FUNC(RpMatFXMaterialSetupBumpMap, 0x144A00, 108) {
    enter(c, 0x144A00);
    u32 material = arg(c, 0), texture = arg(c, 1), frame = arg(c, 2);
    float coef = farg(c, 0);
    if (!call<u32>(c, addr_of::RpMatFXMaterialSetupBumpMap, RpMatFXMaterialSetBumpMapTexture, material, texture))
        return ret(c, 0);
    if (!call<u32>(c, addr_of::RpMatFXMaterialSetupBumpMap, RpMatFXMaterialSetBumpMapFrame, material, frame))
        return ret(c, 0);
    ret(c, call<u32>(c, addr_of::RpMatFXMaterialSetupBumpMap, RpMatFXMaterialSetBumpMapCoefficient, material, coef)
               ? material
               : 0u);
}

namespace {
// A setter of one word of the pass of `type`.
void set_word(EeCtx* c, s32 type, u32 off, u32 value) {
    u32 material = arg(c, 0);
    u32 pass = matfx_pass(c, material, type);
    if (!pass) return ret(c, 0);
    st<u32>(c, pass + off, value);
    ret(c, material);
}
void get_word(EeCtx* c, s32 type, u32 off) {
    u32 pass = matfx_pass(c, arg(c, 0), type);
    ret(c, pass ? ld<u32>(c, pass + off) : 0u);
}
void get_float(EeCtx* c, s32 type, u32 off, bool negate) {
    u32 pass = matfx_pass(c, arg(c, 0), type);
    u32 bits = pass ? ld<u32>(c, pass + off) : 0u;
    // The sign is flipped only when there is a pass, so the value for no pass is plain 0.0 and not
    // -0.0.
    ret(c, bits_float(negate && pass ? bits ^ 0x80000000u : bits));
}
// Texture replacement: the new reference first, then the old one goes; a 0
// texture leaves the word 0 and counts nothing.
void set_texture(EeCtx* c, u32 from, u32 word, u32 texture) {
    // Setting the texture that is already there must not destroy it. With one reference the count
    // goes 1, 2, 1; releasing first would take it to 0.
    if (texture) matfx_add_ref(c, texture);
    release(c, from, word);
    st<u32>(c, word, texture);
}
}  // namespace

GAME_FUNC(RpMatFXMaterialSetBumpMapFrame, 0x144B78, 76) {
    enter(c, 0x144B78);
    set_word(c, MATFX_BUMP, 0, arg(c, 1));
}
GAME_FUNC(RpMatFXMaterialSetBumpMapCoefficient, 0x144BC8, 84) {
    enter(c, 0x144BC8);
    // The bump coefficient is stored with its sign bit flipped: 0.5 (0x3F000000) is kept as -0.5
    // (0xBF000000). The getter flips it back, so code that reads the pass directly sees the
    // negated value.
    set_word(c, MATFX_BUMP, 12, float_bits(farg(c, 0)) ^ 0x80000000u);
}
GAME_FUNC(RpMatFXMaterialGetBumpMapTexture, 0x144C20, 72) {
    enter(c, 0x144C20);
    get_word(c, MATFX_BUMP, 8);
}
GAME_FUNC(RpMatFXMaterialGetBumpMapBumpedTexture, 0x144C68, 72) {
    enter(c, 0x144C68);
    get_word(c, MATFX_BUMP, 4);
}
GAME_FUNC(RpMatFXMaterialGetBumpMapFrame, 0x144CB0, 72) {
    enter(c, 0x144CB0);
    get_word(c, MATFX_BUMP, 0);
}
GAME_FUNC(RpMatFXMaterialGetBumpMapCoefficient, 0x144CF8, 76) {
    enter(c, 0x144CF8);
    get_float(c, MATFX_BUMP, 12, true);
}

// ---- Environment map ----------------------------------------------------------------

GAME_FUNC(RpMatFXMaterialSetupEnvMap, 0x144A70, 136) {
    enter(c, 0x144A70);
    u32 material = arg(c, 0), texture = arg(c, 1), frame = arg(c, 2), flag = arg(c, 3);
    float coef = farg(c, 0);
    if (!call<u32>(c, addr_of::RpMatFXMaterialSetupEnvMap, RpMatFXMaterialSetEnvMapTexture, material, texture))
        return ret(c, 0);
    if (!call<u32>(c, addr_of::RpMatFXMaterialSetupEnvMap, RpMatFXMaterialSetEnvMapFrame, material, frame))
        return ret(c, 0);
    if (!call<u32>(c, addr_of::RpMatFXMaterialSetupEnvMap, RpMatFXMaterialSetEnvMapFrameBufferAlpha, material, flag))
        return ret(c, 0);
    ret(c, call<u32>(c, addr_of::RpMatFXMaterialSetupEnvMap, RpMatFXMaterialSetEnvMapCoefficient, material, coef)
               ? material
               : 0u);
}

GAME_FUNC(RpMatFXMaterialSetEnvMapTexture, 0x144D48, 164) {
    enter(c, 0x144D48);
    u32 material = arg(c, 0), texture = arg(c, 1);
    u32 pass = matfx_pass(c, material, MATFX_ENV);
    if (!pass) return ret(c, 0);
    set_texture(c, addr_of::RpMatFXMaterialSetEnvMapTexture, P::w4.at(pass), texture);
    ret(c, material);
}
GAME_FUNC(RpMatFXMaterialSetEnvMapFrame, 0x144DF0, 76) {
    enter(c, 0x144DF0);
    set_word(c, MATFX_ENV, 0, arg(c, 1));
}
GAME_FUNC(RpMatFXMaterialSetEnvMapFrameBufferAlpha, 0x144E40, 112) {
    enter(c, 0x144E40);
    u32 material = arg(c, 0);
    u32 pass = matfx_pass(c, material, MATFX_ENV);
    if (!pass) return ret(c, 0);
    P::w12.set(c, pass, arg(c, 1));
    // The call gets the material alone, so the new flag can reach it only through the pass, where
    // it has just been stored.
    call(c, addr_of::RpMatFXMaterialSetEnvMapFrameBufferAlpha, _rpMatFXMaterialSkyEnvMapSetBlend, material);
    ret(c, material);
}
GAME_FUNC(RpMatFXMaterialSetEnvMapCoefficient, 0x144EB0, 76) {
    enter(c, 0x144EB0);
    // Stored as given, unlike the bump coefficient, so its getter asks for no negation.
    set_word(c, MATFX_ENV, 8, float_bits(farg(c, 0)));
}
GAME_FUNC(RpMatFXMaterialGetEnvMapTexture, 0x144F00, 72) {
    enter(c, 0x144F00);
    get_word(c, MATFX_ENV, 4);
}
GAME_FUNC(RpMatFXMaterialGetEnvMapFrame, 0x144F48, 72) {
    enter(c, 0x144F48);
    get_word(c, MATFX_ENV, 0);
}
GAME_FUNC(RpMatFXMaterialGetEnvMapFrameBufferAlpha, 0x144F90, 72) {
    enter(c, 0x144F90);
    get_word(c, MATFX_ENV, 12);
}
GAME_FUNC(RpMatFXMaterialGetEnvMapCoefficient, 0x144FD8, 72) {
    enter(c, 0x144FD8);
    get_float(c, MATFX_ENV, 8, false);
}

// ---- Dual texture ---------------------------------------------------------------------

GAME_FUNC(RpMatFXMaterialSetupDualTexture, 0x144AF8, 96) {
    enter(c, 0x144AF8);
    u32 material = arg(c, 0), texture = arg(c, 1), src = arg(c, 2), dst = arg(c, 3);
    if (!call<u32>(c, addr_of::RpMatFXMaterialSetupDualTexture, RpMatFXMaterialSetDualTexture, material, texture))
        return ret(c, 0);
    ret(c, call<u32>(c, addr_of::RpMatFXMaterialSetupDualTexture, RpMatFXMaterialSetDualBlendModes, material, src, dst)
               ? material
               : 0u);
}

GAME_FUNC(RpMatFXMaterialSetDualTexture, 0x145020, 188) {
    enter(c, 0x145020);
    u32 material = arg(c, 0), texture = arg(c, 1);
    u32 pass = matfx_pass(c, material, MATFX_DUAL);
    if (!pass) return ret(c, 0);
    set_texture(c, addr_of::RpMatFXMaterialSetDualTexture, P::w0.at(pass), texture);
    // Both set-up calls receive the pass, so they must follow the change of its texture word.
    call(c, addr_of::RpMatFXMaterialSetDualTexture, _rpMatFXSetupDualRenderState, pass, 2u);
    call(c, addr_of::RpMatFXMaterialSetDualTexture, _rpMatFXSetupDualRenderState, pass, 1u);
    ret(c, material);
}

GAME_FUNC(RpMatFXMaterialSetDualBlendModes, 0x1450E0, 156) {
    enter(c, 0x1450E0);
    u32 material = arg(c, 0);
    u32 pass = matfx_pass(c, material, MATFX_DUAL);
    if (!pass) return ret(c, 0);
    P::w4.set(c, pass, arg(c, 1));
    P::w8.set(c, pass, arg(c, 2));
    // Both modes are in the pass before any of the three calls, so none of them sees one new mode
    // beside one old one.
    call(c, addr_of::RpMatFXMaterialSetDualBlendModes, _rpMatFXSetupDualRenderState, pass, 10u);
    call(c, addr_of::RpMatFXMaterialSetDualBlendModes, _rpMatFXSetupDualRenderState, pass, 11u);
    call(c, addr_of::RpMatFXMaterialSetDualBlendModes, _rpMatFXMaterialSkyDualSetBlend, material);
    ret(c, material);
}

GAME_FUNC(RpMatFXMaterialGetDualTexture, 0x145180, 72) {
    enter(c, 0x145180);
    get_word(c, MATFX_DUAL, 0);
}

GAME_FUNC(RpMatFXMaterialGetDualBlendModes, 0x1451C8, 100) {
    enter(c, 0x1451C8);
    u32 material = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    u32 pass = matfx_pass(c, material, MATFX_DUAL);
    if (!pass) return ret(c, 0);
    // Either output address may be 0 to skip that value. Without a dual pass neither output is
    // written, so callers must test the result first.
    if (a) st<u32>(c, a, P::w4.get(c, pass));
    if (b) st<u32>(c, b, P::w8.get(c, pass));
    ret(c, material);
}

// ---- UV transforms -----------------------------------------------------------------------

GAME_FUNC(RpMatFXMaterialSetUVTransformMatrices, 0x145230, 84) {
    enter(c, 0x145230);
    u32 material = arg(c, 0);
    u32 pass = matfx_pass(c, material, MATFX_UV);
    if (!pass) return ret(c, 0);
    P::w4.set(c, pass, arg(c, 2));
    P::w0.set(c, pass, arg(c, 1));
    ret(c, material);
}

GAME_FUNC(RpMatFXMaterialGetUVTransformMatrices, 0x145288, 108) {
    enter(c, 0x145288);
    u32 material = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    u32 pass = matfx_pass(c, material, MATFX_UV);
    if (!pass) return ret(c, 0);
    // Gives back the stored addresses in the order the setter took them; a 0 output address is
    // skipped.
    if (a) st<u32>(c, a, P::w0.get(c, pass));
    if (b) st<u32>(c, b, P::w4.get(c, pass));
    ret(c, material);
}

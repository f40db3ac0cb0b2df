// The TEXTURE chunk (a texture by reference: its filter and addressing
// word, name and mask name) and the TEXDICTIONARY chunk (every texture in
// the driver's native form, one TEXTURENATIVE chunk each).
#include "game/main/rw/raster/rwraster.h"

namespace {

using T = RwTexture;

// The unsigned subtraction tests both ends at once: a version below RW_VERSION_MIN wraps round to
// a huge value and fails the same compare that rejects one above RW_VERSION_MAX. Both limits
// themselves pass.
bool version_ok(u32 v) { return v - RW_VERSION_MIN <= RW_VERSION_MAX - RW_VERSION_MIN; }

u32 plugin_size(EeCtx* c, u32 from, u32 reg, u32 obj) {
    return call<u32>(c, from, _rwPluginRegistryGetSize, reg, obj);
}
// The size excludes the TEXTURE chunk's own header, since it is the value written into that
// header. The 40 is the STRUCT with its word (12 + 4) and the 12-byte headers of the two string
// chunks; the last 12 is the header of the extension chunk.
u32 texture_size(EeCtx* c, u32 from, u32 tex) {
    return call<u32>(c, from, _rwStringStreamGetSize, tex + T::name) + call<u32>(c, from, _rwStringStreamGetSize, tex + T::mask.off) +
           40 + plugin_size(c, from, rwTextureRegistry, tex) + 12;
}
u32 header(EeCtx* c, u32 from, u32 s, u32 type, u32 size) {
    return call<u32>(c, from, _rwStreamWriteVersionedChunkHeader, s, type, size, RW_VERSION, RW_BUILD);
}
// The STRUCT of a 4-byte payload: a longer one gives its first 4 bytes and
// the rest is skipped. Returns false for no chunk, a bad version or a
// short read.
bool read_word_struct(EeCtx* c, u32 from, u32 s, u32 word) {
    // The first slot receives the chunk's length and the second its version.
    GuestFrame f(c, 8);
    if (call<u32>(c, from, RwStreamFindChunk, s, rwID_STRUCT, f.addr(), f.addr(4)) == 0) return false;
    if (!version_ok(ld<u32>(c, f.addr(4)))) {
        rw_raise(c, from, 0x80000004u);
        return false;
    }
    // The word is cleared before a short read, so missing high bytes come out as zero. A length of
    // 2 reads 2 bytes and leaves the upper half 0; a length of 12 reads 4 and skips 8, leaving the
    // stream at the next chunk.
    u32 len = ld<u32>(c, f.addr()), want = len < 4 ? len : 4;
    st<u32>(c, word, 0);
    if (call<u32>(c, from, RwStreamRead, s, word, want) != want) return false;
    if (len > 4 && call<u32>(c, from, RwStreamSkip, s, len - 4) == 0) return false;
    return true;
}
// The slot is zeroed first and the request's result is not looked at, so a driver that stores
// nothing gives id 0. RwTexDictionaryStreamRead takes 0 as matching any file. The id is the low
// byte, at most 255.
u32 device_id(EeCtx* c, u32 from) {
    GuestFrame f(c, 4);
    st<u16>(c, f.addr(), 0);
    call(c, from, _rwDeviceSystemRequest, RW_DEVICE_COPY, 22, f.addr(), 0u, 0);
    return ld<u8>(c, f.addr());
}
// The two words form the record that _rwTexDictionaryStreamSizeTextureCB updates: a running size
// and a flag it clears on failure. The size starts at 16 for the STRUCT chunk, a 12-byte header
// and a 4-byte payload; the final 12 is the extension's header.
u32 dict_size(EeCtx* c, u32 from, u32 d) {
    GuestFrame f(c, 8);
    st<u32>(c, f.addr(), 16);
    st<u32>(c, f.addr(4), 1);
    call(c, from, RwTexDictionaryForAllTextures, d, addr_of::_rwTexDictionaryStreamSizeTextureCB, f.addr());
    // Zero can stand for failure because even an empty dictionary counts 16 + 12 bytes.
    if (ld<u32>(c, f.addr(4)) == 0) return 0;
    return ld<u32>(c, f.addr()) + plugin_size(c, from, rwTexDictionaryRegistry, d) + 12;
}

}  // namespace

GAME_FUNC(RwTextureStreamGetSize, 0x1B71D8, SIZE_UNKNOWN) {
    enter(c, 0x1B71D8);
    ret(c, texture_size(c, addr_of::RwTextureStreamGetSize, arg(c, 0)));
}

// The chunk is written front to back: TEXTURE header, STRUCT with the word, name, mask name,
// plugin data. RwTextureStreamRead expects that order, and texture_size has to change along with
// it. A failed step returns 0 and leaves what was already written in the stream.
GAME_FUNC(RwTextureStreamWrite, 0x1B69A0, SIZE_UNKNOWN) {
    enter(c, 0x1B69A0);
    u32 tex = arg(c, 0), s = arg(c, 1);
    if (header(c, addr_of::RwTextureStreamWrite, s, rwID_TEXTURE,
               texture_size(c, addr_of::RwTextureStreamWrite, tex)) == 0)
        return ret(c, 0u);
    if (header(c, addr_of::RwTextureStreamWrite, s, rwID_STRUCT, 4) == 0) return ret(c, 0u);
    u32 ras = T::raster.get(c, tex);
    // Bit 16 says that a raster exists and does not generate its own mipmaps. With
    // filterAddressing 0x1106 such a raster gives 0x11106, while an automipmap raster or no raster
    // at all gives 0x1106. The reader turns automatic mipmapping on when the bit is clear.
    u32 word = (T::filterAddressing.get(c, tex) & 0xFFFF) |
               (ras && (RwRaster::cFormat.get(c, ras) & rwRASTERFORMATAUTOMIPMAP) == 0 ? 0x10000u : 0);
    GuestFrame f(c, 4);
    st<u32>(c, f.addr(), word);
    if (call<u32>(c, addr_of::RwTextureStreamWrite, RwStreamWrite, s, f.addr(), 4u) == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RwTextureStreamWrite, _rwStringStreamWrite, tex + T::name, s) == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RwTextureStreamWrite, _rwStringStreamWrite, tex + T::mask.off, s) == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RwTextureStreamWrite, _rwPluginRegistryWriteDataChunks, rwTextureRegistry, s, tex) == 0)
        return ret(c, 0u);
    ret(c, tex);
}

// Names go through the bounded reader (128 bytes with the terminator).
GAME_FUNC(RwTextureStreamRead, 0x1B6AE8, SIZE_UNKNOWN) {
    enter(c, 0x1B6AE8);
    u32 s = arg(c, 0);
    // One guest frame holds the word followed by both name buffers, since the called functions
    // take guest addresses.
    GuestFrame f(c, 4 + 2 * RW_TEXTURE_NAME_CAPACITY);
    u32 wordp = f.addr(), name = f.addr(4), mask = f.addr(4 + RW_TEXTURE_NAME_CAPACITY);
    if (!read_word_struct(c, addr_of::RwTextureStreamRead, s, wordp)) return ret(c, 0u);
    u32 word = ld<u32>(c, wordp);
    // A word whose second addressing nibble is empty takes the first for both directions, so
    // 0x0106 becomes 0x1106. _rwTextureChunkInfoRead reports the nibbles without this step.
    if ((word & 0xF000) == 0) word |= (word & 0xF00) << 4;
    // The mipmapping settings are global and steer how RwTextureRead builds a texture. They are
    // saved here, before either is changed, and each way out after this point has to run restore,
    // or later texture reads would inherit this file's settings.
    s32 mip = call<s32>(c, addr_of::RwTextureStreamRead, RwTextureGetMipmapping),
        autom = call<s32>(c, addr_of::RwTextureStreamRead, RwTextureGetAutoMipmapping);
    u32 filter = word & 0xFF;
    // Filter modes 3 to 6 are the ones that sample mipmaps. For word 0x11106 the filter is 6, so
    // mipmapping goes on and bit 16 keeps the automatic kind off; for 0x1106 both go on.
    bool mipmapped = filter >= 3 && filter <= 6;
    call(c, addr_of::RwTextureStreamRead, RwTextureSetMipmapping, mipmapped ? 1 : 0);
    call(c, addr_of::RwTextureStreamRead, RwTextureSetAutoMipmapping, mipmapped && (word & 0x10000) == 0 ? 1 : 0);
    auto restore = [&] {
        call(c, addr_of::RwTextureStreamRead, RwTextureSetMipmapping, mip);
        call(c, addr_of::RwTextureStreamRead, RwTextureSetAutoMipmapping, autom);
    };
    if (rw_string_stream_find_and_read(c, addr_of::RwTextureStreamRead, name, s, RW_TEXTURE_NAME_CAPACITY) == 0 ||
        rw_string_stream_find_and_read(c, addr_of::RwTextureStreamRead, mask, s, RW_TEXTURE_NAME_CAPACITY) == 0) {
        restore();
        return ret(c, 0u);
    }
    u32 tex = call<u32>(c, addr_of::RwTextureStreamRead, RwTextureRead, name, mask);
    if (tex == 0) {
        // The plugin data is still ahead in the stream when no texture was found. Skipping it
        // leaves the stream behind this texture, so a caller can carry on with the next chunk.
        call(c, addr_of::RwTextureStreamRead, _rwPluginRegistrySkipDataChunks, rwTextureRegistry, s);
        restore();
        return ret(c, 0u);
    }
    // A count of 1 means no one else holds the texture, so the file's filter and addressing may be
    // applied. One that is already shared keeps its own, as a change would show up for its other
    // users.
    if (T::refCount.get(c, tex) == 1) T::filterAddressing.set(c, tex, word & 0xFFFF);
    restore();
    if (call<u32>(c, addr_of::RwTextureStreamRead, _rwPluginRegistryReadDataChunks, rwTextureRegistry, s, tex) == 0)
        return ret(c, 0u);
    ret(c, tex);
}

// Reads the STRUCT alone and stores three words at info: filter, first and second addressing
// nibble. Word 0x1106 gives 6, 1 and 1. The names and plugin data stay unread in the stream, and
// the chunk version is not asked for.
GAME_FUNC(_rwTextureChunkInfoRead, 0x1B7310, SIZE_UNKNOWN) {
    enter(c, 0x1B7310);
    u32 s = arg(c, 0), info = arg(c, 1), consumed = arg(c, 2);
    GuestFrame f(c, 8);
    if (call<u32>(c, addr_of::_rwTextureChunkInfoRead, RwStreamFindChunk, s, rwID_STRUCT, f.addr(), 0u) == 0)
        return ret(c, 0u);
    // A STRUCT too short for the word has no information to give.
    if (ld<u32>(c, f.addr()) < 4) return ret(c, 0u);
    st<u32>(c, f.addr(4), 0);
    if (call<u32>(c, addr_of::_rwTextureChunkInfoRead, RwStreamRead, s, f.addr(4), 4u) != 4) return ret(c, 0u);
    u32 len = ld<u32>(c, f.addr()), word = ld<u32>(c, f.addr(4));
    // The count covers the STRUCT's header as well as its payload. The subtraction in the skip
    // below cannot wrap, because lengths under 4 have already returned.
    st<u32>(c, consumed, len + 12);
    call(c, addr_of::_rwTextureChunkInfoRead, RwStreamSkip, s, len - 4);
    st<u32>(c, info, word & 0xFF);
    st<u32>(c, info + 4, word >> 8 & 0xF);
    st<u32>(c, info + 8, word >> 12 & 0xF);
    ret(c, info);
}

// Standard function 25 puts the native payload size into the slot. The two 12s are the headers of
// the TEXTURENATIVE chunk and of its extension. On failure the flag at rec + 4 is what dict_size
// looks at, so the partial sum is discarded.
GAME_FUNC(_rwTexDictionaryStreamSizeTextureCB, 0x1B73E8, SIZE_UNKNOWN) {
    enter(c, 0x1B73E8);
    u32 tex = arg(c, 0), rec = arg(c, 1);
    GuestFrame f(c, 4);
    if (call<u32>(c, addr_of::_rwTexDictionaryStreamSizeTextureCB, rwStdFn.get(c, 25), f.addr(), tex, 0u) == 0) {
        st<u32>(c, rec + 4, 0);
        return ret(c, 0u);
    }
    st<u32>(c, rec,
            ld<u32>(c, rec) + ld<u32>(c, f.addr()) + 12 +
                plugin_size(c, addr_of::_rwTexDictionaryStreamSizeTextureCB, rwTextureRegistry, tex) + 12);
    ret(c, tex);
}

GAME_FUNC(_rwTexDictionaryCountTexturesCB, 0x1B7478, SIZE_UNKNOWN) {
    enter(c, 0x1B7478);
    u32 tex = arg(c, 0), count = arg(c, 1);
    st<u32>(c, count, ld<u32>(c, count) + 1);
    ret(c, tex);
}

// The record is the stream followed by a success flag. Each step runs only if the one before it
// succeeded, and any failure clears the flag, which RwTexDictionaryStreamWrite reads after the
// walk.
GAME_FUNC(_rwTexDictionaryStreamWriteTextureCB, 0x1B7490, SIZE_UNKNOWN) {
    enter(c, 0x1B7490);
    u32 tex = arg(c, 0), rec = arg(c, 1);
    u32 s = ld<u32>(c, rec);
    GuestFrame f(c, 4);
    bool ok = call<u32>(c, addr_of::_rwTexDictionaryStreamWriteTextureCB, rwStdFn.get(c, 25), f.addr(), tex, 0u) != 0;
    // This leaves out the chunk's own header, which the size callback does count. With 1000 native
    // and 20 plugin bytes the header says 1032, while the dictionary total grows by 1044. The two
    // sums must be kept in step.
    u32 size = ok ? ld<u32>(c, f.addr()) +
                        plugin_size(c, addr_of::_rwTexDictionaryStreamWriteTextureCB, rwTextureRegistry, tex) + 12
                  : 0;
    ok = ok && header(c, addr_of::_rwTexDictionaryStreamWriteTextureCB, s, rwID_TEXTURENATIVE, size) != 0;
    ok = ok && call<u32>(c, addr_of::_rwTexDictionaryStreamWriteTextureCB, rwStdFn.get(c, 27), s, tex, size) != 0;
    ok = ok && call<u32>(c, addr_of::_rwTexDictionaryStreamWriteTextureCB, _rwPluginRegistryWriteDataChunks,
                         rwTextureRegistry, s, tex) != 0;
    if (!ok) {
        st<u32>(c, rec + 4, 0);
        return ret(c, 0u);
    }
    ret(c, tex);
}

// The texture may be gone once RwTextureDestroy returns, so its address is handed back merely as a
// nonzero result. The walk that runs this must cope with its current entry leaving the list.
GAME_FUNC(_rwTexDictionaryDestroyTextureCB, 0x1B7568, SIZE_UNKNOWN) {
    enter(c, 0x1B7568);
    u32 tex = arg(c, 0);
    call(c, addr_of::_rwTexDictionaryDestroyTextureCB, RwTextureDestroy, tex);
    ret(c, tex);
}

GAME_FUNC(RwTexDictionaryStreamGetSize, 0x1B7298, SIZE_UNKNOWN) {
    enter(c, 0x1B7298);
    ret(c, dict_size(c, addr_of::RwTexDictionaryStreamGetSize, arg(c, 0)));
}

GAME_FUNC(RwTexDictionaryStreamWrite, 0x1B6D08, SIZE_UNKNOWN) {
    enter(c, 0x1B6D08);
    u32 d = arg(c, 0), s = arg(c, 1);
    // The size goes into the header ahead of the data, so all textures are measured before the
    // first byte is written. A failed measurement therefore leaves the stream untouched.
    u32 size = dict_size(c, addr_of::RwTexDictionaryStreamWrite, d);
    if (size == 0) return ret(c, 0u);
    if (header(c, addr_of::RwTexDictionaryStreamWrite, s, rwID_TEXDICTIONARY, size) == 0) return ret(c, 0u);
    if (header(c, addr_of::RwTexDictionaryStreamWrite, s, rwID_STRUCT, 4) == 0) return ret(c, 0u);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(), 0);
    call(c, addr_of::RwTexDictionaryStreamWrite, RwTexDictionaryForAllTextures, d,
         addr_of::_rwTexDictionaryCountTexturesCB, f.addr());
    u32 count = ld<u32>(c, f.addr());
    // The count is stored in 16 bits, where 0x10000 textures would read back as 0.
    if (count > 0xFFFF) return ret(c, 0u);
    // Count and device id share the 4-byte payload, count first. The reader picks the halves up
    // again at payload and payload + 2.
    st<u16>(c, f.addr(4), (u16)count);
    st<u16>(c, f.addr(6), (u16)device_id(c, addr_of::RwTexDictionaryStreamWrite));
    if (call<u32>(c, addr_of::RwTexDictionaryStreamWrite, RwStreamWrite, s, f.addr(4), 4u) == 0) return ret(c, 0u);
    // The second half of the frame becomes the write callback's record, apart from the count and
    // payload in the first half.
    st<u32>(c, f.addr(8), s);
    st<u32>(c, f.addr(12), 1);
    call(c, addr_of::RwTexDictionaryStreamWrite, RwTexDictionaryForAllTextures, d,
         addr_of::_rwTexDictionaryStreamWriteTextureCB, f.addr(8));
    if (call<u32>(c, addr_of::RwTexDictionaryStreamWrite, _rwPluginRegistryWriteDataChunks, rwTexDictionaryRegistry, s,
                  d) == 0)
        st<u32>(c, f.addr(12), 0);
    // The flag is still 1 only if neither a texture nor the dictionary's own plugin data failed.
    ret(c, ld<u32>(c, f.addr(12)) ? d : 0u);
}

// A texture the driver delivered whose extension then fails to read is
// destroyed with the rest.
GAME_FUNC(RwTexDictionaryStreamRead, 0x1B6E90, SIZE_UNKNOWN) {
    enter(c, 0x1B6E90);
    u32 s = arg(c, 0);
    GuestFrame f(c, 16);
    u32 payload = f.addr();
    if (!read_word_struct(c, addr_of::RwTexDictionaryStreamRead, s, payload)) return ret(c, 0u);
    u32 count = ld<u16>(c, payload), file_id = ld<u16>(c, payload + 2);
    u32 id = device_id(c, addr_of::RwTexDictionaryStreamRead);
    // An id of 0 on either side matches anything; two different nonzero ids are refused, as the
    // native data belongs to another driver. The test comes before the dictionary is created, so
    // there is nothing to undo.
    if (id != 0 && file_id != 0 && id != file_id) return ret(c, 0u);
    u32 d = call<u32>(c, addr_of::RwTexDictionaryStreamRead, RwTexDictionaryCreate);
    if (d == 0) return ret(c, 0u);
    bool ok = true;
    for (u32 i = 0; i < count && ok; i++) {
        u32 plen = f.addr(4), pver = f.addr(8), ptex = f.addr(12);
        if (call<u32>(c, addr_of::RwTexDictionaryStreamRead, RwStreamFindChunk, s, rwID_TEXTURENATIVE, plen, pver) ==
            0) {
            ok = false;
            break;
        }
        if (!version_ok(ld<u32>(c, pver))) {
            rw_raise(c, addr_of::RwTexDictionaryStreamRead, 0x80000004u);
            ok = false;
            break;
        }
        // The slot is cleared so that a driver call which reports success but delivers no texture
        // is caught by the second half of the test.
        st<u32>(c, ptex, 0);
        if (call<u32>(c, addr_of::RwTexDictionaryStreamRead, rwStdFn.get(c, 26), s, ptex, ld<u32>(c, plen)) == 0 ||
            ld<u32>(c, ptex) == 0) {
            ok = false;
            break;
        }
        u32 tex = ld<u32>(c, ptex);
        if (call<u32>(c, addr_of::RwTexDictionaryStreamRead, _rwPluginRegistryReadDataChunks, rwTextureRegistry, s,
                      tex) == 0) {
            // This texture has not been added to the dictionary yet, so the clean-up walk below
            // would miss it and it has to be destroyed here.
            call(c, addr_of::RwTexDictionaryStreamRead, RwTextureDestroy, tex);
            ok = false;
            break;
        }
        call(c, addr_of::RwTexDictionaryStreamRead, RwTexDictionaryAddTexture, d, tex);
        preempt(c);
    }
    if (ok && call<u32>(c, addr_of::RwTexDictionaryStreamRead, _rwPluginRegistryReadDataChunks, rwTexDictionaryRegistry,
                        s, d))
        return ret(c, d);
    // Reached on any failure after creation. The textures go first, while the dictionary can still
    // be walked, then the dictionary itself.
    call(c, addr_of::RwTexDictionaryStreamRead, RwTexDictionaryForAllTextures, d,
         addr_of::_rwTexDictionaryDestroyTextureCB, 0u);
    call(c, addr_of::RwTexDictionaryStreamRead, RwTexDictionaryDestroy, d);
    ret(c, 0u);
}

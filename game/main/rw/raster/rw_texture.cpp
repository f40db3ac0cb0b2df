// Textures and texture dictionaries: named, reference-counted uses of a
// raster, held in dictionaries; the list of dictionaries and the current
// one; reading by name through the find and read callbacks; and the
// mipmap settings and callbacks of texture reads.
#include "game/main/rw/raster/rwraster.h"

namespace {

using T = RwTexture;
using D = RwTexDictionary;
using G = RwTextureGlobals;

u32 glob(EeCtx* c) { return rw_texture_globals(c); }

// A link is two words, next at +0 and previous at +4, in a ring that includes the list head, so
// neighbours exist even at the ends. The removed link keeps its old words; callers must relink it,
// clear the owner field or free the record.
void unlink(EeCtx* c, u32 link) {
    u32 next = ld<u32>(c, link), prev = ld<u32>(c, link + 4);
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
}
// This also works on an empty list: first is then the head itself, and both of the head's words
// end up pointing at the new link.
void link_front(EeCtx* c, u32 head, u32 link) {
    u32 first = ld<u32>(c, head);
    st<u32>(c, link, first);
    st<u32>(c, link + 4, head);
    st<u32>(c, first + 4, link);
    st<u32>(c, head, link);
}
// An empty list is a head that points at itself both ways. It must be set up like this before
// link_front or a walk touches it, as neither checks for null.
void empty(EeCtx* c, u32 head) {
    st<u32>(c, head, head);
    st<u32>(c, head + 4, head);
}

// Returns 0 with nothing linked when the allocation fails. Otherwise the record is already in the
// global list, with an empty texture list, when the plugin constructors run.
u32 dict_create(EeCtx* c, u32 from) {
    u32 g = glob(c);
    u32 d = call<u32>(c, from, rwFreeListAllocFn.get(c), G::dictFreeList.get(c, g), 0x30016u);
    if (d == 0) return 0;
    RwObject::type.set(c, d, rwTEXDICTIONARY);
    RwObject::subType.set(c, d, 0);
    RwObject::flags.set(c, d, 0);
    RwObject::privateFlags.set(c, d, 0);
    RwObject::parent.set(c, d, 0);
    link_front(c, g + G::dicts, d + D::link);
    empty(c, d + D::textures);
    call(c, from, _rwPluginRegistryInitObject, rwTexDictionaryRegistry, d);
    return d;
}

// Textures that outlive their dictionary are detached from it, so none
// keeps a link into the released record.
void dict_destroy(EeCtx* c, u32 from, u32 d) {
    u32 g = glob(c);
    // The current dictionary is dropped first, so a later RwTextureRead cannot add a texture to a
    // released record.
    if (G::currentDict.get(c, g) == d) G::currentDict.set(c, g, 0);
    u32 head = d + D::textures;
    for (u32 l = ld<u32>(c, head); l != head;) {
        // The next link is read before the call because RwTextureDestroy frees the record that
        // holds this link when its last reference goes. A texture with other references only loses
        // one and stays in the list for the second loop.
        u32 next = ld<u32>(c, l);
        call(c, from, addr_of::RwTextureDestroy, l - RW_TEXTURE_LINK, 0u);
        l = next;
        preempt(c);
    }
    // Each pass removes the first entry, so the walk starts again from the head until the head
    // points at itself. Clearing the owner makes the final RwTextureDestroy skip its unlink.
    for (u32 l = ld<u32>(c, head); l != head; l = ld<u32>(c, head)) {
        T::dict.set(c, l - RW_TEXTURE_LINK, 0);
        unlink(c, l);
    }
    // Plugin destructors run while the record is still linked and allocated; only afterwards is it
    // taken out of the list and freed.
    call(c, from, _rwPluginRegistryDeInitObject, rwTexDictionaryRegistry, d);
    unlink(c, d + D::link);
    call(c, from, rwFreeListFreeFn.get(c), G::dictFreeList.get(c, g), d);
}

// Zeroing the field makes a repeated call do nothing, and lets _rwTextureClose tell from the field
// whether a list exists.
void destroy_list(EeCtx* c, u32 from, u32 g, const Field<u32>& f) {
    if (u32 list = f.get(c, g)) {
        call(c, from, RwFreeListDestroy, list);
        f.set(c, g, 0);
    }
}

u32 set_name(EeCtx* c, u32 from, u32 tex, u32 field, u32 name) {
    call(c, from, rwStringSlot.get(c, RW_STR_NCPY), tex + field, name, RW_TEXTURE_NAME_SIZE);
    // A name of exactly RW_TEXTURE_NAME_SIZE characters is already too long, as the terminator
    // needs a byte, and the bounded copy leaves none. The error is raised, the name is cut to one
    // character less than the field, and the texture is still returned.
    if (call<u32>(c, from, rwStringSlot.get(c, RW_STR_LEN), name) >= RW_TEXTURE_NAME_SIZE) {
        rw_raise(c, from, 0x8000001Eu);
        st<u8>(c, tex + field + RW_TEXTURE_NAME_SIZE - 1, 0);
    }
    return tex;
}

u8 upper(u8 b) { return b >= 'a' && b <= 'z' ? (u8)(b - 32) : b; }
// Compares without regard to ASCII case. Strings of different length differ at the shorter one's
// terminator, so neither is read past its end.
bool same_name(EeCtx* c, u32 a, u32 b) {
    for (u32 i = 0;; i++) {
        u8 x = upper(ld<u8>(c, a + i)), y = upper(ld<u8>(c, b + i));
        if (x != y) return false;
        if (x == 0) return true;
    }
}

// The first match wins, and since link_front adds at the head, that is the most recently added of
// several textures with the same name. "Wall" and "WALL" count as equal.
u32 find_named(EeCtx* c, u32 d, u32 name) {
    u32 head = d + D::textures;
    for (u32 l = ld<u32>(c, head); l != head; l = ld<u32>(c, l))
        if (same_name(c, l - RW_TEXTURE_LINK + T::name, name)) return l - RW_TEXTURE_LINK;
    return 0;
}

// A texture is in at most one dictionary, and a nonzero owner field means its link is in that
// dictionary's list. The old link must be removed before the new one overwrites its words. Adding
// it again to the same dictionary moves it to the front. The reference count is unchanged.
void add_texture(EeCtx* c, u32 d, u32 tex) {
    if (T::dict.get(c, tex)) unlink(c, tex + RW_TEXTURE_LINK);
    link_front(c, d + D::textures, tex + RW_TEXTURE_LINK);
    T::dict.set(c, tex, d);
}

// A walk that reads the next link before each call.
u32 for_all(EeCtx* c, u32 from, u32 head, u32 link_off, u32 cb, u32 data) {
    // A callback result of 0 ends the walk early. The callback may remove or destroy the entry it
    // is given, but not the one after it, whose address is already held in next.
    for (u32 l = ld<u32>(c, head); l != head;) {
        u32 next = ld<u32>(c, l);
        if (call<u32>(c, from, cb, l - link_off, data) == 0) break;
        l = next;
        preempt(c);
    }
    return 0;
}

// Defines a setter and getter pair for one global. The argument takes the field's own type through
// decltype, which does not evaluate the get. Values are stored as given and the setter returns 1;
// for the two mipmap callbacks a stored 0 turns the feature off.
#define RW_TEXTURE_SETTING(set_name_, set_addr, get_name_, get_addr, field)       \
    GAME_FUNC(set_name_, set_addr, SIZE_UNKNOWN) {                                \
        enter(c, set_addr);                                                       \
        G::field.set(c, glob(c), arg<decltype(G::field.get(c, 0))>(c, 0));        \
        ret(c, 1);                                                                \
    }                                                                             \
    GAME_FUNC(get_name_, get_addr, SIZE_UNKNOWN) {                                \
        enter(c, get_addr);                                                       \
        ret(c, G::field.get(c, glob(c)));                                         \
    }

}  // namespace

// The instance count goes down again when the module's own dictionary
// cannot be made.
GAME_FUNC(_rwTextureOpen, 0x1C0EF8, SIZE_UNKNOWN) {
    enter(c, 0x1C0EF8);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwTextureModule, offset);
    u32 g = glob(c);
    // The record size comes from the plugin registry at this moment, so plugins that extend
    // textures or dictionaries must be registered before the module opens.
    u32 tl = call<u32>(c, addr_of::_rwTextureOpen, RwFreeListCreateAndPreallocateSpace,
                       RwPluginRegistry::currentSize.get(c, rwTextureRegistry), rwTextureFreeListParams.get(c, 0), 4,
                       rwTextureFreeListParams.get(c, 1), rwTextureFreeListStatic, 0x40006u);
    G::textureFreeList.set(c, g, tl);
    if (tl == 0) return ret(c, 0u);
    u32 dl = call<u32>(c, addr_of::_rwTextureOpen, RwFreeListCreateAndPreallocateSpace,
                       RwPluginRegistry::currentSize.get(c, rwTexDictionaryRegistry), rwTexDictFreeListParams.get(c, 0),
                       4, rwTexDictFreeListParams.get(c, 1), rwTexDictFreeListStatic, 0x40408u);
    G::dictFreeList.set(c, g, dl);
    if (dl == 0) {
        destroy_list(c, addr_of::_rwTextureOpen, g, G::textureFreeList);
        return ret(c, 0u);
    }
    RwCoreModuleRec::numInstances.set(c, rwTextureModule, add32(RwCoreModuleRec::numInstances.get(c, rwTextureModule), 1));
    // The list head must be valid before dict_create, which links the new dictionary to it at
    // once.
    empty(c, g + G::dicts);
    u32 own = dict_create(c, addr_of::_rwTextureOpen);
    rwTextureOwnDictionary.set(c, own);
    G::currentDict.set(c, g, own);
    // On failure both free lists are destroyed and their fields zeroed, so the globals hold no
    // pointer to a released list. The callbacks and settings below are set only once the
    // dictionary exists.
    if (own == 0) {
        destroy_list(c, addr_of::_rwTextureOpen, g, G::dictFreeList);
        destroy_list(c, addr_of::_rwTextureOpen, g, G::textureFreeList);
        RwCoreModuleRec::numInstances.set(c, rwTextureModule, sub32(RwCoreModuleRec::numInstances.get(c, rwTextureModule), 1));
        return ret(c, 0u);
    }
    G::readCB.set(c, g, addr_of::_rwTextureImageReadCallBack);
    G::findCB.set(c, g, addr_of::_rwTextureDefaultFindCallBack);
    G::mipmapGenCB.set(c, g, addr_of::_rwTextureMipmapGenerationCallBack);
    G::mipmapNameCB.set(c, g, addr_of::_rwTextureDefaultMipmapNameCallBack);
    G::mipmapping.set(c, g, 0);
    G::autoMipmapping.set(c, g, 0);
    G::spareBuffer.set(c, g, 0);
    G::spareCount.set(c, g, 0);
    ret(c, instance);
}

GAME_FUNC(_rwTextureClose, 0x1C0D60, SIZE_UNKNOWN) {
    enter(c, 0x1C0D60);
    u32 instance = arg(c, 0);
    u32 g = glob(c);
    if (u32 spare = G::spareBuffer.get(c, g)) {
        call(c, addr_of::_rwTextureClose, rwFreeFn.get(c), spare);
        G::spareCount.set(c, g, 0);
        G::spareBuffer.set(c, g, 0);
    }
    if (G::textureFreeList.get(c, g)) {
        if (G::dictFreeList.get(c, g)) {
            u32 head = g + G::dicts, own = rwTextureOwnDictionary.get(c);
            // The module's own dictionary is looked up in the list because RwTexDictionaryDestroy
            // may have released it already without clearing rwTextureOwnDictionary. The break is
            // required: after dict_destroy the link l is in a freed record.
            for (u32 l = ld<u32>(c, head); l != head; l = ld<u32>(c, l)) {
                if (l - D::link == own) {
                    dict_destroy(c, addr_of::_rwTextureClose, own);
                    rwTextureOwnDictionary.set(c, 0);
                    break;
                }
            }
        }
        // The free lists go last, since destroying the dictionary returns its own record and those
        // of its textures to them.
        destroy_list(c, addr_of::_rwTextureClose, g, G::textureFreeList);
    }
    destroy_list(c, addr_of::_rwTextureClose, g, G::dictFreeList);
    RwCoreModuleRec::numInstances.set(c, rwTextureModule, sub32(RwCoreModuleRec::numInstances.get(c, rwTextureModule), 1));
    ret(c, instance);
}

// The new texture holds one reference, belongs to no dictionary and has empty names. It takes over
// the raster, which RwTextureDestroy destroys along with it; a raster of 0 is skipped there.
GAME_FUNC(RwTextureCreate, 0x1C15B0, SIZE_UNKNOWN) {
    enter(c, 0x1C15B0);
    u32 ras = arg(c, 0);
    u32 tex =
        call<u32>(c, addr_of::RwTextureCreate, rwFreeListAllocFn.get(c), G::textureFreeList.get(c, glob(c)), 0x30006u);
    if (tex == 0) return ret(c, 0u);
    T::raster.set(c, tex, ras);
    // The link words are not set here. A zero owner is what tells the other functions not to
    // unlink them.
    T::dict.set(c, tex, 0);
    st<u8>(c, tex + T::name, 0);
    st<u8>(c, tex + T::mask.off, 0);
    T::refCount.set(c, tex, 1);
    T::filterAddressing.set(c, tex, 0x1101);
    call(c, addr_of::RwTextureCreate, _rwPluginRegistryInitObject, rwTextureRegistry, tex);
    ret(c, tex);
}

// Gives up one reference and releases the texture only with the last. From a count of 3 it stores
// 2 and returns; from 1 it goes on to tear the texture down.
GAME_FUNC(RwTextureDestroy, 0x1C1638, SIZE_UNKNOWN) {
    enter(c, 0x1C1638);
    u32 tex = arg(c, 0);
    s32 count = T::refCount.get(c, tex);
    T::refCount.set(c, tex, sub32(count, 1));
    if (count - 1 > 0) return ret(c, 1);
    // The old count is put back so that the plugin destructors and the raster's destruction see a
    // texture that is still referenced. The lowered count is stored just before the record is
    // freed.
    T::refCount.set(c, tex, count);
    call(c, addr_of::RwTextureDestroy, _rwPluginRegistryDeInitObject, rwTextureRegistry, tex);
    if (T::dict.get(c, tex)) unlink(c, tex + RW_TEXTURE_LINK);
    if (u32 ras = T::raster.get(c, tex)) {
        call(c, addr_of::RwTextureDestroy, RwRasterDestroy, ras);
        T::raster.set(c, tex, 0);
    }
    T::refCount.set(c, tex, sub32(count, 1));
    call(c, addr_of::RwTextureDestroy, rwFreeListFreeFn.get(c), G::textureFreeList.get(c, glob(c)), tex);
    ret(c, 1);
}

GAME_FUNC(RwTextureSetRaster, 0x1C16E8, SIZE_UNKNOWN) {
    enter(c, 0x1C16E8);
    u32 tex = arg(c, 0), ras = arg(c, 1);
    // Clearing the raster only zeroes the field. The previous raster is not destroyed, so the
    // caller must keep hold of it if it is to be released.
    if (ras == 0) {
        T::raster.set(c, tex, 0);
        return ret(c, tex);
    }
    if (call<u32>(c, addr_of::RwTextureSetRaster, rwStdFn.get(c, 8), tex, ras, 0u) == 0) return ret(c, 0u);
    ret(c, tex);
}

GAME_FUNC(RwTextureSetName, 0x1C12F8, SIZE_UNKNOWN) {
    enter(c, 0x1C12F8);
    ret(c, set_name(c, addr_of::RwTextureSetName, arg(c, 0), T::name, arg(c, 1)));
}

GAME_FUNC(RwTextureSetMaskName, 0x1C1398, SIZE_UNKNOWN) {
    enter(c, 0x1C1398);
    ret(c, set_name(c, addr_of::RwTextureSetMaskName, arg(c, 0), T::mask.off, arg(c, 1)));
}

// Each successful call gives the caller one reference, to be returned with RwTextureDestroy. A
// texture that the find callback returns gains one here; a freshly read one keeps the count the
// read callback gave it.
GAME_FUNC(RwTextureRead, 0x1C0C18, SIZE_UNKNOWN) {
    enter(c, 0x1C0C18);
    u32 name = arg(c, 0), mask = arg(c, 1);
    u32 g = glob(c);
    if (u32 tex = call<u32>(c, addr_of::RwTextureRead, G::findCB.get(c, g), name, mask)) {
        T::refCount.set(c, tex, add32(T::refCount.get(c, tex), 1));
        return ret(c, tex);
    }
    if (u32 tex = call<u32>(c, addr_of::RwTextureRead, G::readCB.get(c, g), name, mask)) {
        // Only a newly read texture is added to the current dictionary; a found one stays where it
        // is. With no current dictionary the new texture has no owner, and the default find
        // callback will not see it on the next read.
        if (u32 d = G::currentDict.get(c, g)) add_texture(c, d, tex);
        return ret(c, tex);
    }
    rw_raise(c, addr_of::RwTextureRead, 0x16, name);
    ret(c, 0u);
}

RW_TEXTURE_SETTING(RwTextureSetMipmapping, 0x1C10F8, RwTextureGetMipmapping, 0x1C1118, mipmapping)
RW_TEXTURE_SETTING(RwTextureSetAutoMipmapping, 0x1C1130, RwTextureGetAutoMipmapping, 0x1C1150, autoMipmapping)
RW_TEXTURE_SETTING(RwTextureSetMipmapGenerationCallBack, 0x1C1168, RwTextureGetMipmapGenerationCallBack, 0x1C1188,
                   mipmapGenCB)
RW_TEXTURE_SETTING(RwTextureSetMipmapNameCallBack, 0x1C11A0, RwTextureGetMipmapNameCallBack, 0x1C11C0, mipmapNameCB)
RW_TEXTURE_SETTING(RwTextureSetReadCallBack, 0x1C12A0, RwTextureGetReadCallBack, 0x1C1288, readCB)
RW_TEXTURE_SETTING(RwTextureSetFindCallBack, 0x1C12D8, RwTextureGetFindCallBack, 0x1C12C0, findCB)

GAME_FUNC(_rwTextureSetAutoMipMapState, 0x1C1250, SIZE_UNKNOWN) {
    enter(c, 0x1C1250);
    s32 flag = arg<s32>(c, 0);
    // Both settings change together here, while the getter below reports only autoMipmapping.
    // Setting either one through its own function can make them differ.
    G::autoMipmapping.set(c, glob(c), flag);
    G::mipmapping.set(c, glob(c), flag);
    ret(c, 1);
}

GAME_FUNC(_rwTextureGetAutoMipMapState, 0x1C1270, SIZE_UNKNOWN) {
    enter(c, 0x1C1270);
    ret(c, G::autoMipmapping.get(c, glob(c)));
}

GAME_FUNC(RwTextureGenerateMipmapName, 0x1C11D8, SIZE_UNKNOWN) {
    enter(c, 0x1C11D8);
    u32 name = arg(c, 0), mask = arg(c, 1);
    u8 level = arg<u8>(c, 2);
    s32 format = arg<s32>(c, 3);
    u32 cb = G::mipmapNameCB.get(c, glob(c));
    if (cb == 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::RwTextureGenerateMipmapName, cb, name, mask, (u32)level, format));
}

// Without a callback there are no mip levels to make.
GAME_FUNC(RwTextureRasterGenerateMipmaps, 0x1C1218, SIZE_UNKNOWN) {
    enter(c, 0x1C1218);
    u32 ras = arg(c, 0), img = arg(c, 1);
    u32 cb = G::mipmapGenCB.get(c, glob(c));
    if (cb == 0) return ret(c, 0);
    ret(c, call<u32>(c, addr_of::RwTextureRasterGenerateMipmaps, cb, ras, img) ? 1 : 0);
}

GAME_FUNC(RwTexDictionaryCreate, 0x1C1448, SIZE_UNKNOWN) {
    enter(c, 0x1C1448);
    ret(c, dict_create(c, addr_of::RwTexDictionaryCreate));
}

GAME_FUNC(RwTexDictionaryDestroy, 0x1C1500, SIZE_UNKNOWN) {
    enter(c, 0x1C1500);
    dict_destroy(c, addr_of::RwTexDictionaryDestroy, arg(c, 0));
    ret(c, 1);
}

GAME_FUNC(RwTexDictionaryAddTexture, 0x1C1738, SIZE_UNKNOWN) {
    enter(c, 0x1C1738);
    u32 d = arg(c, 0), tex = arg(c, 1);
    add_texture(c, d, tex);
    ret(c, tex);
}

GAME_FUNC(RwTexDictionaryRemoveTexture, 0x1C1788, SIZE_UNKNOWN) {
    enter(c, 0x1C1788);
    u32 tex = arg(c, 0);
    // The owner check keeps unlink away from link words that are not in a list, so removing a
    // texture twice does nothing the second time. The reference count stays as it was.
    if (T::dict.get(c, tex)) {
        T::dict.set(c, tex, 0);
        unlink(c, tex + RW_TEXTURE_LINK);
    }
    ret(c, tex);
}

GAME_FUNC(RwTexDictionaryFindNamedTexture, 0x1C17C0, SIZE_UNKNOWN) {
    enter(c, 0x1C17C0);
    ret(c, find_named(c, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(RwTexDictionaryGetCurrent, 0x1C18B0, SIZE_UNKNOWN) {
    enter(c, 0x1C18B0);
    ret(c, G::currentDict.get(c, glob(c)));
}

// Zero is accepted and means no current dictionary: the default find then searches all of them,
// and newly read textures are not added to one.
GAME_FUNC(RwTexDictionarySetCurrent, 0x1C18C8, SIZE_UNKNOWN) {
    enter(c, 0x1C18C8);
    u32 d = arg(c, 0);
    G::currentDict.set(c, glob(c), d);
    ret(c, d);
}

GAME_FUNC(RwTexDictionaryForAllTextures, 0x1C18E8, SIZE_UNKNOWN) {
    enter(c, 0x1C18E8);
    u32 d = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    for_all(c, addr_of::RwTexDictionaryForAllTextures, d + D::textures, RW_TEXTURE_LINK, cb, data);
    ret(c, d);
}

GAME_FUNC(RwTexDictionaryForAllTexDictionaries, 0x1C1958, SIZE_UNKNOWN) {
    enter(c, 0x1C1958);
    u32 cb = arg(c, 0), data = arg(c, 1);
    for_all(c, addr_of::RwTexDictionaryForAllTexDictionaries, glob(c) + G::dicts, D::link, cb, data);
    ret(c, 1);
}

GAME_FUNC(_rwTextureDefaultFindCallBack, 0x1C1BA8, SIZE_UNKNOWN) {
    enter(c, 0x1C1BA8);
    u32 name = arg(c, 0);
    u32 g = glob(c);
    // With a current dictionary a miss there is final. Only when none is set are all dictionaries
    // searched, the newest first. The mask name plays no part.
    if (u32 d = G::currentDict.get(c, g)) return ret(c, find_named(c, d, name));
    u32 head = g + G::dicts;
    for (u32 l = ld<u32>(c, head); l != head; l = ld<u32>(c, l))
        if (u32 tex = find_named(c, l - D::link, name)) return ret(c, tex);
    ret(c, 0u);
}

GAME_FUNC(_rwTextureDefaultMipmapNameCallBack, 0x1C1AC0, SIZE_UNKNOWN) {
    enter(c, 0x1C1AC0);
    u32 name = arg(c, 0), mask = arg(c, 1);
    u8 level = arg<u8>(c, 2);
    // Level 0 keeps its plain name. Levels 1 to 15 get an "m" and one character from the table
    // appended in place, so both buffers need room for two more characters, and each level must
    // start from the base name again.
    if (level >= 1 && level <= 15) {
        GuestFrame f(c, 4);
        st<u8>(c, f.addr(), 'm');
        st<u8>(c, f.addr(1), ld<u8>(c, rwTextureMipLevelChars + level));
        st<u8>(c, f.addr(2), 0);
        call(c, addr_of::_rwTextureDefaultMipmapNameCallBack, rwStringSlot.get(c, RW_STR_CAT), name, f.addr());
        // An empty mask name stays empty, as a suffix would turn "no mask" into the name of one.
        if (mask && ld<u8>(c, mask))
            call(c, addr_of::_rwTextureDefaultMipmapNameCallBack, rwStringSlot.get(c, RW_STR_CAT), mask, f.addr());
    }
    ret(c, 1);
}

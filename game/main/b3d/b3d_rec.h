// Field access for the 3-D layer's hot loops over guest records.
#pragma once
#include "game/guest.h"

// A guest record's fields through one host pointer when all `size` bytes of
// it lie in RAM, and through ld/st per field otherwise (scratchpad or
// hardware addresses): the same bytes are read and written either way, each
// access still goes to guest memory, and only the address translation is
// done once per record instead of once per field.
struct B3DRec {
    EeCtx* c;
    u32 a;
    u8* h;
    B3DRec(EeCtx* ctx, u32 addr, u32 size)
        : c(ctx), a(addr),
          h(rt_is_ram(addr) && (addr & 0x01FFFFFFu) + size <= RT_RAM_SIZE ? rt_ram + (addr & 0x01FFFFFFu)
                                                                           : nullptr) {}
    template <class T>
    T get(Field<T> f) const {
        return h ? rt_load_<T>(h + f.off) : f.get(c, a);
    }
    template <class T>
    void set(Field<T> f, T v) const {
        if (h) rt_store_<T>(h + f.off, v);
        else f.set(c, a, v);
    }
    // The T at byte `off` of the record (off + sizeof(T) within its size).
    template <class T>
    T load(u32 off) const {
        return h ? rt_load_<T>(h + off) : ld<T>(c, a + off);
    }
    template <class T>
    void store(u32 off, T v) const {
        if (h) rt_store_<T>(h + off, v);
        else st<T>(c, a + off, v);
    }
    // A hint that the record `ahead` bytes past this one is read soon: the
    // pools' lists mostly run in slot order, and a walk that waits for
    // each link on its own loses most of its time to the cache. Touches no
    // guest state.
    void prefetch(u32 ahead) const {
        if (h && (a & 0x01FFFFFFu) + (u64)ahead < RT_RAM_SIZE) __builtin_prefetch(h + ahead);
    }
};

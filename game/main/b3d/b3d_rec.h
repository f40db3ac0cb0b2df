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
    // On to the record at `to`, the next on a list. A pool's list mostly
    // links each slot to the one `size` bytes on: then the host pointer
    // steps on by itself and the walk's reads need not wait for the link
    // word to arrive (the link only decides the branch).
    void move(u32 to, u32 size) {
        if (__builtin_expect(h != nullptr && to == a + size && (a & 0x01FFFFFFu) + 2 * (u64)size <= RT_RAM_SIZE, 1)) {
            a = to;
            h += size;
            return;
        }
        retake(to, size);
    }
    [[gnu::noinline]] void retake(u32 to, u32 size) { *this = B3DRec(c, to, size); }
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
};

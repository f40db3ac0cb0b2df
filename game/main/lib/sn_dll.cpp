// The SN overlay loader's stand-in (see sn_dll.h).
#include "game/main/lib/sn_dll.h"

#include <string>

#include "game/main/core/sys_error.h"
#include "runtime/ee/dll.h"

namespace {

SnLinkRegistration* links_head = nullptr;

const SnModuleLink* link_of(const DllModule* m) {
    for (SnLinkRegistration* r = links_head; r; r = r->next)
        if (r->link->module == m) return r->link;
    return nullptr;
}

constexpr u32 JAL = 0x0C000000;
u32 jal_to(u32 addr) { return JAL | ((addr >> 2) & 0x03FFFFFF); }

bool inside(u32 off, u32 size) { return off <= size && size - off >= 4 && (off & 3) == 0; }

// Checks every step against the image before any word changes, so a bad
// record leaves the image as it was read.
bool links_fit(const SnModuleLink& l, u32 size) {
    for (u32 i = 0; i < l.link_count; i++) {
        const SnLink& k = l.links[i];
        switch (k.kind) {
        case SN_WORD:
            if (!inside(k.at, size)) return false;
            break;
        case SN_PAIR:
        case SN_PAIR_ORI:
        case SN_LOW:
        case SN_JAL:
            if (!inside(k.at, size) || !inside(k.at2, size)) return false;
            break;
        case SN_MAIN_CALL:
            if ((k.at & 3) || k.at < 0x100000 || k.at >= 0x2000000 || !inside(k.at2, size)) return false;
            break;
        default:
            return false;
        }
    }
    for (u32 i = 0; i < l.ctor_count; i++)
        if (!inside(l.ctors[i], size)) return false;
    for (u32 i = 0; i < l.dtor_count; i++)
        if (!inside(l.dtors[i], size)) return false;
    return true;
}

void link(EeCtx* c, const SnModuleLink& l, u32 base) {
    for (u32 i = 0; i < l.link_count; i++) {
        const SnLink& k = l.links[i];
        u32 a = base + k.at, b = base + k.at2;
        switch (k.kind) {
        case SN_WORD:
            st<u32>(c, a, ld<u32>(c, a) + base);
            break;
        case SN_PAIR: {
            u32 v = hi_lo(c, a, b) + base;
            st<u16>(c, a, (u16)((v + 0x8000) >> 16));
            st<u16>(c, b, (u16)v);
            break;
        }
        case SN_PAIR_ORI: {
            u32 v = hi_ori(c, a, b) + base;
            st<u16>(c, a, (u16)(v >> 16));
            st<u16>(c, b, (u16)v);
            break;
        }
        case SN_LOW:
            st<u16>(c, b, (u16)(ld<u16>(c, b) + base));
            break;
        case SN_JAL:
            st<u32>(c, a, jal_to(b));
            break;
        case SN_MAIN_CALL:
            st<u32>(c, k.at, jal_to(b));
            break;
        }
    }
}

}  // namespace

SnLinkRegistration::SnLinkRegistration(const SnModuleLink* l) : link(l), next(links_head) { links_head = this; }

void snInitDllSystem(EeCtx* c) { ret(c, 0); }

// snDllLoaded(image, 0): the runtime recognises the image and records its
// range; the link data then relocate it in place and its constructors run.
// A recognised module whose link data are not known cannot be linked: left
// as read, its call words would send the game to the disc's addresses, so
// the range is dropped and the game stops here, naming the module.
void snDllLoaded(EeCtx* c) {
    u32 image = arg(c, 0);
    hle_snDllLoaded(c);
    const DllRange* r = rt_dll_at(image);
    if (!r) return ret(c, SN_NOT_RECOGNISED);
    const DllModule* m = r->module;
    const SnModuleLink* l = link_of(m);
    if (!l) {
        rt_dll_unregister(image);
        sys_host_stop(c, std::string(m->name) + " cannot be linked: its link records are not known", {image});
    }
    if (!links_fit(*l, m->image_size)) {
        rt_log("dll", "snDllLoaded(%08X): the link data of %s do not fit its image", image, m->name);
        rt_dll_unregister(image);
        return ret(c, SN_BAD_LINK);
    }
    link(c, *l, image);
    for (u32 i = 0; i < l->ctor_count; i++) call(c, 0, image + l->ctors[i]);
    ret(c, SN_OK);
}

// snDllUnload(image): the destructors run, then the range is dropped, so a
// later call into the image stops as a call to no known function.
void snDllUnload(EeCtx* c) {
    u32 image = arg(c, 0);
    const DllRange* r = rt_dll_at(image);
    if (!r) {
        rt_log("dll", "snDllUnload(%08X): no overlay is loaded there", image);
        return ret(c, SN_NOT_LOADED);
    }
    const DllModule* m = r->module;
    if (const SnModuleLink* l = link_of(m))
        for (u32 i = 0; i < l->dtor_count; i++) call(c, 0, image + l->dtors[i]);
    rt_dll_unregister(image);
    rt_log("dll", "%s unloaded from %08X", m->name, image);
    ret(c, SN_OK);
}

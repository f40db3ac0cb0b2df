// The SN overlay loader's stand-in (see sn_dll.h).
#include "game/main/lib/sn_dll.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/main/core/sys_error.h"
#include "game/own_addresses.h"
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

bool is_import(const SnLink& k) { return k.kind == SN_IMPORT_JAL || k.kind == SN_IMPORT_WORD; }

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
        case SN_IMPORT_JAL:
        case SN_IMPORT_WORD:
            if (!inside(k.at, size) || !k.name || !*k.name) return false;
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

// ---- The images linked so far, for their imports -------------------------------
//
// Each image the loader linked and has not unloaded, with its records: when
// a module is linked or unloaded, the imports of the others into it are
// bound again. An entry whose range the runtime no longer holds (memory
// reused, a fresh start) is stale and skipped.
struct Linked {
    u32 base;
    const DllModule* module;
    const SnModuleLink* link;
};
Linked linked[DLL_MAX_RANGES];
int nlinked = 0;

bool still_loaded(const Linked& e) {
    const DllRange* r = rt_dll_at(e.base);
    return r && r->module == e.module;
}

// Drops the stale entries and those of images that lay in [base, end).
void forget_linked(u32 base, u32 end) {
    int kept = 0;
    for (int i = 0; i < nlinked; i++) {
        const Linked& e = linked[i];
        const u32 e_end = e.base + e.module->image_size;
        if (still_loaded(e) && (base >= e_end || e.base >= end)) linked[kept++] = e;
    }
    nlinked = kept;
}

// The entry of a function named `name` in a table (labels are no exports).
const FuncTabEntry* exported(const FuncTabEntry* tab, u32 count, const char* name) {
    for (u32 i = 0; i < count; i++)
        if (tab[i].size != 0 && tab[i].fn && tab[i].name && std::strcmp(tab[i].name, name) == 0) return &tab[i];
    return nullptr;
}

// The known modules of a name.
template <class F>
void each_module_named(const char* from, F f) {
    for (DllModuleLink* x = rt_dll_module_list; x; x = x->next)
        if (std::strcmp(x->module->name, from) == 0) f(*x->module);
}

// Where an import binds now: the function's address, the unbound stop
// while its module is known but not loaded, or 0 with the reason.
u32 import_target(const char* from, const char* name, std::string* why) {
    if (!from) {
        const FuncTabEntry* tab = rt_functab;
        if (const FuncTabEntry* e = exported(tab, (u32)(int)rt_functab_count, name)) return e->addr;
        if (why) *why = "the main executable has no function of that name";
        return 0;
    }
    // The newest load of a module of that name.
    const int n = dll_nranges.load(std::memory_order_acquire);
    for (int i = n; i-- > 0;) {
        const DllModule* m = dll_ranges[i].module;
        if (std::strcmp(m->name, from) != 0) continue;
        if (const FuncTabEntry* e = exported(m->functab, m->count, name)) return dll_ranges[i].start + e->addr;
        if (why) *why = std::string("the loaded ") + from + " exports no function of that name";
        return 0;
    }
    // Not loaded: a module of that name exports it when its table, or its
    // registered bodies (which may have entered rows since the table was
    // built), have a function of that name.
    bool known = false, exports = false;
    each_module_named(from, [&](const DllModule& m) {
        known = true;
        if (exports || exported(m.functab, m.count, name)) {
            exports = true;
            return;
        }
        if (!m.registry) return;
        const std::vector<FuncTabEntry> late = dll_registry_entries(m.registry);
        exports = exported(late.data(), (u32)late.size(), name) != nullptr;
    });
    if (exports) return addr_of::snUnboundImport;
    if (why) *why = known ? std::string(from) + " exports no function of that name" : std::string("no module is named ") + from;
    return 0;
}

void bind_import(EeCtx* c, u32 base, const SnLink& k, u32 target) {
    st<u32>(c, base + k.at, k.kind == SN_IMPORT_JAL ? jal_to(target) : target);
}

// The word's current target.
u32 import_bound_to(EeCtx* c, u32 base, const SnLink& k) {
    u32 w = ld<u32>(c, base + k.at);
    return k.kind == SN_IMPORT_JAL ? jal_target(c, base + k.at) : w;
}

// Binds again every import of the other linked images into modules named
// `module`, against what is loaded now.
void rebind_into(EeCtx* c, const char* module, u32 except_base) {
    for (int i = 0; i < nlinked; i++) {
        const Linked& e = linked[i];
        if (e.base == except_base || !still_loaded(e)) continue;
        for (u32 j = 0; j < e.link->link_count; j++) {
            const SnLink& k = e.link->links[j];
            if (!is_import(k) || !k.from || std::strcmp(k.from, module) != 0) continue;
            u32 to = import_target(k.from, k.name, nullptr);
            bind_import(c, e.base, k, to ? to : addr_of::snUnboundImport);
        }
    }
}

// "fmap's link record 12 (EvList_GetStat of tmap)"
std::string import_text(const DllModule* m, u32 row, const SnLink& k) {
    return std::string(m->name) + "'s link record " + std::to_string(row) + " (" + k.name + " of " +
           (k.from ? k.from : "the main executable") + ")";
}

void link(EeCtx* c, const SnModuleLink& l, u32 base, const std::vector<u32>& imports) {
    size_t next_import = 0;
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
        case SN_IMPORT_JAL:
        case SN_IMPORT_WORD:
            bind_import(c, base, k, imports[next_import++]);
            break;
        }
    }
}

}  // namespace

u32 sn_import_target(const char* from, const char* name) { return name ? import_target(from, name, nullptr) : 0; }

// A call through an import whose module is not loaded. The call's return
// address names the word when the call was made through it; otherwise the
// stop names every import bound here now.
GAME_FUNC(snUnboundImport, 0x011660, OWN_ADDR_SIZE) {
    enter(c, 0x011660);
    const u32 word = c->r[R_RA].w[0] - 8;
    std::string which, all;
    for (int i = 0; i < nlinked; i++) {
        const Linked& e = linked[i];
        if (!still_loaded(e)) continue;
        for (u32 j = 0; j < e.link->link_count; j++) {
            const SnLink& k = e.link->links[j];
            if (!is_import(k) || import_bound_to(c, e.base, k) != addr_of::snUnboundImport) continue;
            const std::string t = import_text(e.module, j, k);
            if (e.base + k.at == word) which = t;
            all += (all.empty() ? "" : ", ") + t;
        }
    }
    sys_host_stop(c, "a call through an import whose module is not loaded: " + (which.empty() ? all : which),
                  {word + 8});
}

SnLinkRegistration::SnLinkRegistration(const SnModuleLink* l) : link(l), next(links_head) { links_head = this; }

void snInitDllSystem(EeCtx* c) {
    nlinked = 0;
    ret(c, 0);
}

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
    // Every import is resolved before any word changes: one that nobody
    // exports stops the game with the image as read.
    std::vector<u32> imports;
    for (u32 i = 0; i < l->link_count; i++) {
        const SnLink& k = l->links[i];
        if (!is_import(k)) continue;
        std::string why;
        u32 to = import_target(k.from, k.name, &why);
        if (!to) {
            rt_dll_unregister(image);
            sys_host_stop(c, import_text(m, i, k) + " cannot be bound: " + why, {image, i});
        }
        imports.push_back(to);
    }
    link(c, *l, image, imports);
    forget_linked(image, image + m->image_size);
    if (nlinked < DLL_MAX_RANGES) linked[nlinked++] = Linked{image, m, l};
    // The imports of the images already linked into this module bind here.
    rebind_into(c, m->name, image);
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
    forget_linked(image, image + 1);
    // The imports into it go to another loaded module of its name, or to
    // the stop for unbound imports.
    rebind_into(c, m->name, image);
    rt_log("dll", "%s unloaded from %08X", m->name, image);
    ret(c, SN_OK);
}

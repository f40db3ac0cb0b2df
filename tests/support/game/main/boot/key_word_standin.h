// The stand-in for the map's pad reading, whose code the program does not
// have: it fills the message windows' two key words of the loaded field
// image (support/game/fmap/field_image.h) or battle image (support/game/sento/sento_image.h)
// with the game's pressed keys. A program that carries those images and
// shows their messages includes this once;
// the stand-in runs at each vertical blank (kernel_set_blank_hook), so the
// keys pressed in one frame are in the key words for the next frame's
// windows.
#pragma once
#include "game/fmap/messages/msf_rows.h"
#include "game/main/core/game_pad.h"
#include "runtime/ee/dll.h"
#include "runtime/ee/kernel.h"

namespace key_word_standin {

// The key words of the module whose load-base cell is `base`, when a module
// of registry `reg` is loaded there.
inline void fill(EeCtx* c, const FuncRegistry* reg, u32 base, const MsfLayout& L) {
    const DllRange* r = base ? rt_dll_at(base) : nullptr;
    if (!r || !r->module || r->module->registry != reg) return;
    const u16 keys = SYS_PadTrg.get(c);
    st<u16>(c, base + L.key_a.off, keys);
    st<u16>(c, base + L.key_b.off, keys);
}

inline void at_blank(EeCtx* c) {
    fill(c, &fmap_registry, dll_fmap_base, fmap_msf);
    fill(c, &sento_registry, dll_sento_base, sento_msf);
}

struct Install {
    Install() { kernel_set_blank_hook(at_blank); }
};
inline Install install;

}  // namespace key_word_standin

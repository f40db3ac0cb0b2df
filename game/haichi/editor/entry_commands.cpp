// The entry command menu: the editor task's modes 17, 18. Seven commands on
// the selected entry of the placement table through a one-entry clipboard:
// view, copy, cut, replace, paste, remove and insert. Every command but view
// returns to the placement menu; view goes on to the camera view. The fixed
// record of cut, replace and remove is the editor's blank entry, which each
// of them keeps marked free, so that a replace leaves a whole free entry.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"

namespace {
constexpr u32 PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;
enum Command : s32 { VIEW = 1, COPY, CUT, REPLACE, PASTE, REMOVE, INSERT };

void copy_entry(EeCtx* c, u32 self, u32 to, u32 from) { call(c, self, libc::memcpy, to, from, HaichiEntry::SIZE); }
void mark_free(EeCtx* c, u32 e) { HaichiEntry::status.set(c, e, HaichiEntry::status.get(c, e) | HaichiEntry::EMPTY); }
}  // namespace

HaichiStep haichi_mode_17(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    haichi_call(c, self, L, L.openpanel, L.at(c, L.cmdpanel));
    HaichiWork::mode.set(c, work, 18);
    return HaichiStep::finish;
}

HaichiStep haichi_mode_18(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 panel = L.at(c, L.cmdpanel);
    u32 in = EditPanel::padtrg.get(c, panel);
    s32 cmd = EditPanel::value.get(c, panel);
    // The command's word of the image's table is its code.
    if ((in & PAD_CIRCLE) && cmd >= VIEW && cmd <= INSERT)
        return haichi_jump(c, L, self, work, haichi_table_word(c, L, L.commandjumps, (u32)(cmd - VIEW)));
    if (in & PAD_CROSS) {
        haichi_call(c, self, L, L.closepanel, panel);
        HaichiWork::mode.set(c, work, 6);
    }
    return HaichiStep::finish;
}

HaichiStep haichi_entry_command(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s32 cmd) {
    u32 panel = L.at(c, L.cmdpanel);
    u32 table = L.at(c, L.haichitbl);
    s16 index = (s16)ld<u32>(c, L.at(c, L.haichisel));
    u32 e = HaichiTable::entry(table, (u16)index);
    u32 clip = L.at(c, L.clipboard), blank = L.at(c, L.blankentry);
    u8 next = 6;
    switch (cmd) {
    case VIEW:
        haichi_call(c, self, L, L.closepanel, panel);
        haichi_call(c, self, L, L.closepanel, L.at(c, L.menupanel));
        next = 8;
        break;
    case COPY:
        copy_entry(c, self, clip, e);
        haichi_call(c, self, L, L.closepanel, panel);
        break;
    case CUT:
        copy_entry(c, self, clip, e);
        haichi_call(c, self, L, L.delhaichientry, table, (s32)index);
        copy_entry(c, self, blank, blank);
        mark_free(c, blank);
        haichi_call(c, self, L, L.closepanel, panel);
        break;
    case REPLACE:
        copy_entry(c, self, clip, e);
        mark_free(c, blank);
        copy_entry(c, self, e, blank);
        haichi_call(c, self, L, L.closepanel, panel);
        break;
    case PASTE:
        haichi_call(c, self, L, L.inshaichientry, table, (s32)index);
        copy_entry(c, self, e, clip);
        haichi_call(c, self, L, L.closepanel, panel);
        break;
    case REMOVE:
        copy_entry(c, self, clip, e);
        mark_free(c, blank);
        haichi_call(c, self, L, L.delhaichientry, table, (s32)index);
        haichi_call(c, self, L, L.closepanel, panel);
        break;
    case INSERT:
        haichi_call(c, self, L, L.inshaichientry, table, (s32)index);
        haichi_call(c, self, L, L.closepanel, panel);
        break;
    }
    HaichiWork::mode.set(c, work, next);
    return HaichiStep::return_now;
}

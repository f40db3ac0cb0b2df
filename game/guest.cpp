// The parts of the guest ABI that are not inline: the game's fatal stop and
// guest texts for host messages.
#include "game/guest.h"

#include <cstdio>

GameFatalHook game_fatal_hook = game_fatal_default;

std::string guest_text(u32 addr, u32 max) {
    std::string s;
    for (u32 i = 0; i < max; i++) {
        const u8* p = rt_guest_range(addr + i, 1);
        if (!p || *p == 0) break;
        if (*p < 0x20 || *p == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", *p);
            s += esc;
        } else {
            s += (char)*p;
        }
    }
    return s;
}

void game_fatal_default(EeCtx* c, u32 msg, const u32* values, int count) {
    std::string vals;
    for (int i = 0; i < count; i++) {
        char v[16];
        std::snprintf(v, sizeof v, " %08X", values[i]);
        vals += v;
    }
    rt_fatal(c, "game stop at %08X: \"%s\"%s", msg, guest_text(msg).c_str(), vals.c_str());
}

void game_fatal(EeCtx* c, u32 msg, std::initializer_list<u32> values) {
    game_fatal_hook(c, msg, values.begin(), (int)values.size());
    // A hook must not return; if one does, the stop still happens.
    game_fatal_default(c, msg, values.begin(), (int)values.size());
}

std::vector<FuncTabEntry> dll_layout_entries(const LayoutFunc* rows, int count) {
    std::vector<FuncTabEntry> out;
    for (int i = 0; i < count; i++)
        if (rows[i].at->known()) out.push_back({rows[i].at->off, rows[i].size, rows[i].fn, rows[i].at->name});
    return out;
}

DllLayoutRegistration::DllLayoutRegistration(FuncRegistry* reg, const LayoutFunc* rows, int count) {
    // The records live as long as the program: the registry keeps pointers.
    for (int i = 0; i < count; i++)
        if (rows[i].at->known()) new FuncRecord(reg, rows[i].at->off, rows[i].size, rows[i].fn, rows[i].at->name);
}

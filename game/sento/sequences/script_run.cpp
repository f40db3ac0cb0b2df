// The command loop of the presentation scripts (see script_run.h).
#include "game/sento/sequences/script_run.h"

u8 ScriptCall::operand() {
    u32 p = ptr_addr();
    u32 at = ld<u32>(c, p);
    st<u32>(c, p, at + 1);
    return ld<u8>(c, at);
}
void ScriptCall::retry() {
    // op_addr was taken before the opcode was read, so operands already consumed are given back
    // too: with the opcode at 0x100 and two operands read, the pointer returns from 0x103 to
    // 0x100.
    st<u32>(c, ptr_addr(), op_addr);
    leave = true;
}

void script_clock(ScriptCall& k) {
    u32 clock = k.L.at(k.c, k.L.*k.d.clock), wait = k.L.at(k.c, k.L.*k.d.wait);
    st<float>(k.c, clock, fpu_add(ld<float>(k.c, clock), ld<float>(k.c, k.L.at(k.c, k.L.*k.d.clock_step))));
    float w = ld<float>(k.c, wait);
    // A wait of 0.5 lowered by 1.0 stays at -0.5, which script_commands also takes as run out.
    if (w > 0.0f) st<float>(k.c, wait, fpu_sub(w, ld<float>(k.c, k.L.at(k.c, k.L.*k.d.wait_step))));
}

void script_commands(ScriptCall& k, void (*command)(ScriptCall& k, u32 opcode)) {
    static bool unknown_logged = false;
    u32 wait = k.L.at(k.c, k.L.*k.d.wait);
    while (!(ld<float>(k.c, wait) > 0.0f) && !k.end && !k.leave) {
        // Comes before the opcode is read, so retried and unknown opcodes consume random draws
        // too; moving it shifts the numbers later draws get.
        seq_unit_orders(k.c, k.self, k.L, k.orders);
        k.op_addr = ld<u32>(k.c, k.ptr_addr());
        u32 op = k.operand();
        if (op < k.d.opcodes) {
            command(k, op);
            continue;
        }
        if (!unknown_logged)
            rt_log("sento", "%s: opcode %u at 0x%08X is no command%s", k.d.what, op, k.op_addr,
                   k.d.end_on_unknown ? ": the script ends" : ": skipped");
        unknown_logged = true;
        if (k.d.end_on_unknown) k.end = true;
    }
}

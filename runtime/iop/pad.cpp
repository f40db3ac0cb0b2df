// The pad records the game's pad library reads from EE memory: once a port's
// pad area is opened through the pad server, every vertical blank writes a
// 128-byte record into one of the area's two halves, alternating by frame,
// so the library always finds the newer frame in one half.
#include "runtime/iop/pad.h"

#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/ee/kernel.h"

std::atomic<u16> pad_buttons[2] = {0, 0};
std::atomic<u8> pad_sticks[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
std::atomic<int> pad_second{0};
std::atomic<void (*)(u32)> pad_script{nullptr};

namespace {

u32 area[2];   // EE addresses of the ports' pad areas, 0 = not opened
u32 frame;     // pad frame counter
int pad2_env = -1;  // QORVEL_PAD2, read on first use

bool pad2_forced() {
    if (pad2_env < 0) {
        const char* v = std::getenv("QORVEL_PAD2");
        pad2_env = v && std::atoi(v) != 0;
    }
    return pad2_env == 1;
}

void build(int port, bool present, u8* rec) {
    std::memset(rec, 0, PAD_RECORD_SIZE);
    rt_store_<u32>(rec + 88, frame);
    if (!present) {
        rec[0] = 0xFF;
        return;
    }
    rec[0] = 0;
    rec[1] = 0x73;
    rt_store_<u16>(rec + 2, (u16)~pad_buttons[port].load(std::memory_order_relaxed));
    for (int i = 0; i < 4; i++) rec[4 + i] = pad_sticks[4 * port + i].load(std::memory_order_relaxed);
    rec[80] = 0x41;
    rec[82] = 0x73;
    rec[96] = 0x08;
    static const u8 b100[] = {0x01, 0x73, 0x03, 0x01, 0x02, 0x01, 0x02};
    std::memcpy(rec + 100, b100, sizeof b100);
    rec[112] = 6;
    rec[114] = 1;
}

}  // namespace

void pad_open(u32 port, u32 slot, u32 addr) {
    if (port > 1 || slot != 0) return;
    area[port] = addr;
    rt_log("pad", "port %u opened, buffer %08X", port, addr);
}

void pad_reset() {
    area[0] = area[1] = 0;
    frame = 0;
    pad2_env = -1;
}

void pad_vblank(EeCtx*) {
    frame++;
    if (void (*script)(u32) = pad_script.load()) script(kernel_vblank_count());
    for (int port = 0; port < 2; port++) {
        if (!area[port]) continue;
        bool present = port == 0 || pad2_forced() || pad_second.load() == 1;
        u8 rec[PAD_RECORD_SIZE];
        build(port, present, rec);
        // The area is the game's; a record that would leave EE memory is not written.
        rt_copy_to_guest(area[port] + PAD_RECORD_SIZE * (frame % 2), rec, PAD_RECORD_SIZE);
    }
}

// The fixture of the two text files' tests: host files on in a temporary
// settings folder, the image's call words leading to the real host file
// calls, the FIFO block under its key at a fixed place, texts and 8-byte
// row tables in guest memory, and the format texts of the image's data.
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/text_files_funcs.h"
#include "game/main/lib/sce.h"
#include "runtime/iop/hostfs.h"
#include "support/game/haichi/haichi_fixture.h"
#include "support/tools/tools.h"

class TextFiles : public HaichiFixture {
protected:
    static constexpr u32 TEXTS = 0x1A00000, WORK = 0x1B00000, NAMES = 0x1B00100;
    static constexpr u32 BLOCK = 0x1C00000, BLOCK_ID = 9;
    // Where the image's call words lead, and the two FIFO calls without an address.
    static constexpr u32 OPEN = 0x3F0000, READ = 0x3F0010, WRITE = 0x3F0020, CLOSE = 0x3F0030, FIFO_GET = 0x3F0040,
                         FIFO_HOLD = 0x3F0050;
    TempDir dir;
    u32 next_text = TEXTS;

    void SetUp() override {
        HaichiFixture::SetUp();
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        setenv("QORVEL_HOSTFS", "1", 1);
        mkdir((dir / "hostfs").c_str(), 0755);
        struct W {
            const Off& row;
            u32 to;
            void (*fn)(EeCtx*);
            const char* name;
        };
        for (const W& w : {W{L.jal_sceOpen, OPEN, sceOpen, "sceOpen"}, W{L.jal_sceRead, READ, sceRead, "sceRead"},
                           W{L.jal_sceWrite, WRITE, sceWrite, "sceWrite"}, W{L.jal_sceClose, CLOSE, sceClose, "sceClose"}}) {
            put_jal(at(w.row), w.to);
            fake(w.to, w.fn, w.name);
        }
        dll_main_calls.FIFO_GetMemory = FIFO_GET;
        dll_main_calls.FIFO_CloseMemory = FIFO_HOLD;
        fake(FIFO_GET, [](EeCtx* c) { ret(c, BLOCK_ID); }, "FIFO_GetMemory");
        fake(FIFO_HOLD, [](EeCtx* c) { ret(c, 1); }, "FIFO_CloseMemory");
        fake(
            addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0) == haichi_text::FIFO_KEY ? BLOCK_ID : 0u); },
            "FIFO_GetHandle");
        fake(
            addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, arg(c, 0) == BLOCK_ID ? BLOCK : 0u); }, "FIFO_GetAddress");
        fake(
            addr_of::FIFO_OpenMemory, [](EeCtx* c) { ret(c, 0); }, "FIFO_OpenMemory");
        st<u32>(c, at(L.haichiwork), WORK);
        // The six bodies at their rows: the image's fixture leaves them
        // logging fakes, as the editor's own tests expect them.
        struct B {
            const Off& row;
            void (*body)(EeCtx*, const HaichiLayout&);
        };
        for (const B& b : {B{L.writehaichitxt, writehaichitxt_body}, B{L.readhaichitxt, readhaichitxt_body},
                           B{L.getnum2mapname, getnum2mapname_body}, B{L.getmapname2num, getmapname2num_body},
                           B{L.writemaptbltxt, writemaptbltxt_body}, B{L.readmaptbltxt, readmaptbltxt_body}}) {
            auto body = b.body;
            answer(b.row, [body](EeCtx* c) { body(c, L); });
        }
    }
    void TearDown() override {
        hostfs_reset();
        unsetenv("QORVEL_HOSTFS");
        unsetenv("QORVEL_DATA");
        dll_main_calls = dll_main_call_defaults;
        HaichiFixture::TearDown();
    }

    u32 text_at(const std::string& s) {
        u32 a = next_text;
        put_text(a, s);
        next_text += ((u32)s.size() + 16) & ~7u;
        return a;
    }
    // 8-byte rows {text, s16 number} at `tbl`, then the end row.
    void rows(u32 tbl, std::initializer_list<std::pair<std::string, s16>> r) {
        u32 i = 0;
        for (auto& [t, n] : r) {
            st<u32>(c, tbl + 8 * i, text_at(t));
            st<s16>(c, tbl + 8 * i + 4, n);
            i++;
        }
        st<u32>(c, tbl + 8 * i, 0u);
    }
    std::string host(const std::string& name) const { return dir / ("hostfs/" + name); }
    bool exists(const std::string& name) const {
        struct stat s;
        return stat(host(name).c_str(), &s) == 0;
    }
    // The FIFO calls of the last read, by name, with their first argument.
    std::vector<std::pair<std::string, u32>> fifo_calls() const {
        std::vector<std::pair<std::string, u32>> out;
        for (const FakeCall& k : calls) {
            const char* n = k.addr == FIFO_GET                   ? "get"
                            : k.addr == addr_of::FIFO_GetHandle  ? "handle"
                            : k.addr == FIFO_HOLD                ? "hold"
                            : k.addr == addr_of::FIFO_GetAddress ? "address"
                            : k.addr == addr_of::FIFO_OpenMemory ? "release"
                                                                 : nullptr;
            if (n) out.push_back({n, (u32)k.a[0]});
        }
        return out;
    }

    // The ways a write of the host file `name` fails, each brought about by
    // `on` and undone by `off`, with the reason the export's log gives: the
    // open (a folder where slot 0's new file would go), a write (more than
    // the host takes at once), the close (the file written anew dropped),
    // and, with `with_off`, the host files turned off.
    struct WriteFailure {
        const char* what;
        const char* why;
        std::function<void()> on, off;
    };
    std::vector<WriteFailure> write_failures(const std::string& name, bool with_off) {
        const std::string busy = host(name + ".hostfs-new0");
        std::vector<WriteFailure> out = {
            {"open", "it did not open", [busy] { mkdir(busy.c_str(), 0755); }, [busy] { rmdir(busy.c_str()); }},
            {"write", "a write failed",
             [this] {
                 fake(WRITE, [](EeCtx* c) {
                     c->r[R_A0 + 2].d[0] = (1u << 20) + 1;  // more than the host takes at once
                     sceWrite(c);
                 });
             },
             [this] { fake(WRITE, sceWrite); }},
            {"close", "its close failed",
             [this] {
                 fake(CLOSE, [](EeCtx* c) {
                     hostfs_reset();  // the file written anew is dropped
                     ret(c, -1);
                 });
             },
             [this] { fake(CLOSE, sceClose); }},
        };
        if (with_off)
            out.push_back({"host files off", "it did not open", [] { unsetenv("QORVEL_HOSTFS"); },
                           [] { setenv("QORVEL_HOSTFS", "1", 1); }});
        return out;
    }
};

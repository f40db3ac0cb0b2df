#include "support/game/overlay_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace overlay_fixture {

bool function_like(const Off& o) { return std::strchr(o.name, ' ') == nullptr && std::strchr(o.name, '+') == nullptr; }

void number_unknown(Off* rows, size_t n) {
    u32 next_fn = FUNCS, next_data = DATA;
    // A name is one row of the image, whichever subsystems' rows repeat it:
    // a row whose name a known row or an earlier numbered one has takes
    // that offset. It still uses up its place, so the numbering of the
    // other rows stays as it is.
    std::map<std::string, u32> by_name;
    for (size_t i = 0; i < n; i++)
        if (rows[i].known()) by_name.emplace(rows[i].name, rows[i].off);
    for (size_t i = 0; i < n; i++) {
        Off& o = rows[i];
        if (o.known()) continue;
        auto same = by_name.find(o.name);
        const char* plus = std::strstr(o.name, "+0x");
        if (plus) {
            // A label at a known distance from its function.
            std::string fn(o.name, (size_t)(plus - o.name));
            for (size_t j = 0; j < n; j++)
                if (fn == rows[j].name && rows[j].known()) o.off = rows[j].off + (u32)std::stoul(plus + 3, nullptr, 16);
            if (o.known()) continue;
        }
        if (function_like(o) && std::strncmp(o.name, "jal ", 4) != 0) {
            o.off = next_fn - BASE;
            next_fn += FUNC_STEP;
        } else {
            o.off = next_data - BASE;
            next_data += DATA_STEP;
        }
        if (same != by_name.end()) o.off = same->second;
        else by_name.emplace(o.name, o.off);
    }
    if (next_fn > DATA || next_data > END) {
        std::fprintf(stderr, "overlay fixture: the layout's unknown rows overflow the fixture regions\n");
        std::abort();
    }
}

}  // namespace overlay_fixture

using namespace overlay_fixture;

void OverlayFixture::load_overlay(const char* name, u32 bytes, std::vector<FuncTabEntry> table, const Off* rows,
                                size_t n, const u32** layout_base, u32* module_base) {
    std::set<u32> entered;
    for (const FuncTabEntry& e : table) entered.insert(e.addr);
    image = &fake_module(name, bytes, table);
    load_module(*image, BASE);
    // A body whose row the image does not know sits at its fixture offset
    // past the image's end, where the module's table does not reach: a fake
    // there runs it.
    for (const FuncTabEntry& e : table)
        if (e.addr >= bytes) fake(BASE + e.addr, e.fn, e.name);
    *layout_base = &image->base;
    module_base_ = module_base;
    saved_base_ = *module_base;
    *module_base = BASE;
    names_.clear();
    for (size_t i = 0; i < n; i++) {
        const Off& o = rows[i];
        if (!function_like(o) || !o.known() || entered.count(o.off)) continue;
        u32 addr = BASE + o.off;
        names_[addr] = o.name;
        fake(addr, [](EeCtx* c) { ret(c, 0); }, o.name);
    }
}

void OverlayFixture::TearDown() {
    if (module_base_) *module_base_ = saved_base_;
    module_base_ = nullptr;
    GameFixture::TearDown();
}

void OverlayFixture::answer(const Off& row, std::function<void(EeCtx*)> fn) {
    auto it = names_.find(at(row));
    fake(at(row), std::move(fn), it == names_.end() ? row.name : it->second.c_str());
}

std::vector<std::string> OverlayFixture::called(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < calls.size(); i++) {
        auto it = names_.find(calls[i].addr);
        if (it != names_.end()) out.push_back(it->second);
    }
    return out;
}

// The parts of the guest ABI that are not inline: the game's fatal stop and
// guest texts for host messages.
#include "game/guest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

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

namespace {
// Every layout registration, the latest first.
DllLayoutRegistration* registrations = nullptr;

std::string hex(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}
}  // namespace

DllLayoutRegistration::DllLayoutRegistration(FuncRegistry* reg, const char* body, const char* module,
                                             std::vector<Off> rows, const LayoutFunc* funcs, int count)
    : reg_(reg), body_(body), module_(module), rows_(std::move(rows)), next_(registrations) {
    registrations = this;
    // Either all of the body's rows are known or none is.
    const Off* known = nullptr;
    const Off* unknown = nullptr;
    for (const Off& o : rows_) {
        if (o.known() && !known) known = &o;
        if (!o.known() && !unknown) unknown = &o;
    }
    if (known && unknown) {
        refused_ = std::string("the ") + module_ + " layout of " + body_ + " is half known: it has " + known->name +
                   " but lacks " + unknown->name;
        return;
    }
    // A label row ("F+0x1e8") lies at its distance from its function's row.
    for (const Off& label : rows_) {
        const char* plus = std::strstr(label.name, "+0x");
        if (!plus || !label.known()) continue;
        for (const Off& fn : rows_) {
            size_t n = (size_t)(plus - label.name);
            if (!fn.known() || std::strlen(fn.name) != n || std::strncmp(fn.name, label.name, n) != 0) continue;
            u32 want = fn.off + (u32)std::strtoul(plus + 3, nullptr, 16);
            if (label.off != want)
                refused_ = std::string("the ") + module_ + " layout of " + body_ + " disagrees with itself: " +
                           label.name + " is " + hex(label.off) + " but " + fn.name + " " + hex(fn.off) +
                           " puts it at " + hex(want);
        }
        if (!refused_.empty()) return;
    }
    // A row another body of the module names too has the same offset there
    // (rows looked up by name: a module's bodies share hundreds of rows).
    std::unordered_map<std::string_view, size_t> mine;
    for (size_t i = rows_.size(); i-- > 0;) mine[rows_[i].name] = i;
    for (const DllLayoutRegistration* r = next_; r && refused_.empty(); r = r->next_) {
        if (r->reg_ != reg_ || !r->refused_.empty()) continue;
        // The first of this body's rows that the other body gives another offset.
        size_t first = rows_.size();
        const Off* theirs = nullptr;
        for (const Off& p : r->rows_) {
            auto it = mine.find(p.name);
            if (it == mine.end() || rows_[it->second].off == p.off || it->second >= first) continue;
            first = it->second, theirs = &p;
        }
        if (!theirs) continue;
        const Off& o = rows_[first];
        auto show = [](const Off& x) { return x.known() ? hex(x.off) : std::string("unknown"); };
        refused_ = std::string("the ") + module_ + " layouts disagree on " + o.name + ": " + show(*theirs) +
                   " in the layout of " + r->body_ + ", " + show(o) + " in the layout of " + body_;
    }
    if (!refused_.empty()) return;
    // The records live as long as the registration: the registry keeps pointers.
    for (int i = 0; i < count; i++)
        if (funcs[i].at->known())
            records_.push_back(new FuncRecord(reg_, funcs[i].at->off, funcs[i].size, funcs[i].fn, funcs[i].at->name));
}

DllLayoutRegistration::~DllLayoutRegistration() {
    for (DllLayoutRegistration** p = &registrations; *p; p = &(*p)->next_)
        if (*p == this) {
            *p = next_;
            break;
        }
    for (FuncRecord* rec : records_) {
        for (FuncRecord** p = &reg_->head; *p; p = &(*p)->next)
            if (*p == rec) {
                *p = rec->next;
                reg_->count--;
                break;
            }
        delete rec;
    }
}

std::vector<std::string> dll_layout_refusals() {
    std::vector<std::string> out;
    for (const DllLayoutRegistration* r = registrations; r; r = r->next_)
        if (!r->refused_.empty()) out.insert(out.begin(), r->refused_);
    return out;
}

// A refused body stops the start with its message, once the executable is
// loaded and before any game code runs.
static bool check_layouts(char* err, size_t n) {
    std::vector<std::string> refused = dll_layout_refusals();
    if (refused.empty()) return true;
    std::snprintf(err, n, "%s", refused[0].c_str());
    return false;
}
RT_LOAD_BINDER(check_layouts);

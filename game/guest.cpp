// The parts of the guest ABI that are not inline: the game's fatal stop and
// guest texts for host messages.
#include "game/guest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// Each module's rows as its accepted bodies give them, by name, with the
// body that gave a row first: a new body is checked against it in one pass
// over its own rows (a module's bodies share hundreds of rows). Dropped
// when a registration goes away and built again from the list on the next.
struct RowOwner {
    u32 off;
    const char* body;
};
using RowIndex = std::unordered_map<std::string_view, RowOwner>;
std::unordered_map<const FuncRegistry*, RowIndex>& row_index() {
    static std::unordered_map<const FuncRegistry*, RowIndex> index;
    return index;
}
bool row_index_stale = false;

void index_rows(RowIndex& index, const std::vector<Off>& rows, const char* body) {
    for (const Off& o : rows) index.emplace(o.name, RowOwner{o.off, body});
}

// A layout object's rows as one registration saw them: the object and a
// digest of its offsets (a test may change a layout variable's rows between
// two registrations over it).
struct LayoutSeen {
    const void* layout;
    u64 digest;
    bool operator==(const LayoutSeen&) const = default;
};
struct LayoutSeenHash {
    size_t operator()(const LayoutSeen& k) const { return std::hash<const void*>()(k.layout) ^ (size_t)k.digest; }
};
u64 offsets_digest(const std::vector<Off>& rows) {
    u64 h = 0xcbf29ce484222325ull;
    for (const Off& o : rows) h = (h ^ o.off) * 0x100000001b3ull;
    return h;
}
// The layouts whose labels were found consistent, and per registry the
// layouts whose rows are in its index already.
std::unordered_set<LayoutSeen, LayoutSeenHash>& labels_checked() {
    static std::unordered_set<LayoutSeen, LayoutSeenHash> seen;
    return seen;
}
std::unordered_map<const FuncRegistry*, std::unordered_set<LayoutSeen, LayoutSeenHash>>& rows_indexed() {
    static std::unordered_map<const FuncRegistry*, std::unordered_set<LayoutSeen, LayoutSeenHash>> seen;
    return seen;
}
}  // namespace

DllLayoutRegistration::DllLayoutRegistration(FuncRegistry* reg, const char* body, const char* module,
                                             std::vector<Off> rows, const LayoutFunc* funcs, int count,
                                             const void* layout)
    : reg_(reg), body_(body), module_(module), rows_(std::move(rows)), funcs_(funcs), count_(count),
      next_(registrations) {
    registrations = this;
    const LayoutSeen seen{layout, layout ? offsets_digest(rows_) : 0};
    if (!layout || !labels_checked().count(seen)) check_labels();
    if (!refused_.empty()) return;
    if (layout) labels_checked().insert(seen);
    // A row another body of the module names too has the same offset there.
    auto& all = row_index();
    if (row_index_stale) {
        all.clear();
        rows_indexed().clear();
        std::vector<const DllLayoutRegistration*> older;
        for (const DllLayoutRegistration* r = next_; r; r = r->next_) older.push_back(r);
        for (size_t i = older.size(); i-- > 0;)
            if (older[i]->refused_.empty()) index_rows(all[older[i]->reg_], older[i]->rows_, older[i]->body_);
        row_index_stale = false;
    }
    // Rows of a layout this registry has indexed already agree with it.
    if (!layout || !rows_indexed()[reg_].count(seen)) {
        RowIndex& index = all[reg_];
        for (const Off& o : rows_) {
            auto it = index.find(o.name);
            if (it == index.end() || it->second.off == o.off) continue;
            auto show = [](u32 off) { return off != OFF_UNKNOWN ? hex(off) : std::string("unknown"); };
            refused_ = std::string("the ") + module_ + " layouts disagree on " + o.name + ": " +
                       show(it->second.off) + " in the layout of " + it->second.body + ", " + show(o.off) +
                       " in the layout of " + body_;
            return;
        }
        index_rows(index, rows_, body_);
        if (layout) rows_indexed()[reg_].insert(seen);
    }
    // The records live as long as the registration: the registry keeps pointers.
    for (int i = 0; i < count; i++)
        if (funcs[i].at->known())
            records_.push_back(new FuncRecord(reg_, funcs[i].at->off, funcs[i].size, funcs[i].fn, funcs[i].at->name));
}

void DllLayoutRegistration::check_labels() {
    std::unordered_map<std::string_view, const Off*> by_name;
    // A name is one row: rows are matched by name across a module's
    // layouts, so two rows of one name at two offsets would pass for each
    // other there.
    for (const Off& o : rows_) {
        auto [it, fresh] = by_name.emplace(o.name, &o);
        if (fresh || it->second->off == o.off) continue;
        auto show = [](u32 off) { return off != OFF_UNKNOWN ? hex(off) : std::string("unknown"); };
        refused_ = std::string("the ") + module_ + " layout of " + body_ + " names two rows " + o.name + ": " +
                   show(it->second->off) + " and " + show(o.off);
        return;
    }
    by_name.clear();
    for (size_t i = rows_.size(); i-- > 0;) by_name[rows_[i].name] = &rows_[i];
    // A label row ("F+0x1e8") is known exactly when its function's row is,
    // and lies at the distance its name says. Other rows may be known or
    // not one by one: a body runs once its functions are known, and stops
    // naming a row it reads whose offset is not.
    for (const Off& label : rows_) {
        const char* plus = std::strstr(label.name, "+0x");
        if (!plus) continue;
        auto it = by_name.find(std::string_view(label.name, (size_t)(plus - label.name)));
        if (it == by_name.end()) continue;
        const Off& fn = *it->second;
        if (fn.known() != label.known()) {
            const Off& has = fn.known() ? fn : label;
            const Off& lacks = fn.known() ? label : fn;
            refused_ = std::string("the ") + module_ + " layout of " + body_ + " is half known: it has " + has.name +
                       " but lacks " + lacks.name;
            return;
        }
        if (!fn.known()) continue;
        u32 want = fn.off + (u32)std::strtoul(plus + 3, nullptr, 16);
        if (label.off != want) {
            refused_ = std::string("the ") + module_ + " layout of " + body_ + " disagrees with itself: " +
                       label.name + " is " + hex(label.off) + " but " + fn.name + " " + hex(fn.off) +
                       " puts it at " + hex(want);
            return;
        }
    }
}

DllLayoutRegistration::~DllLayoutRegistration() {
    row_index_stale = true;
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

std::vector<FuncTabEntry> dll_registry_entries(const FuncRegistry* reg) {
    std::vector<const DllLayoutRegistration*> order;
    for (const DllLayoutRegistration* r = registrations; r; r = r->next_)
        if (r->reg_ == reg && r->refused_.empty()) order.insert(order.begin(), r);
    std::vector<FuncTabEntry> out;
    for (const DllLayoutRegistration* r : order) {
        std::vector<FuncTabEntry> e = dll_layout_entries(r->funcs_, r->count_);
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

std::vector<const Off*> dll_registry_rows(const FuncRegistry* reg) {
    std::vector<const DllLayoutRegistration*> order;
    for (const DllLayoutRegistration* r = registrations; r; r = r->next_)
        if (r->reg_ == reg && r->refused_.empty()) order.insert(order.begin(), r);
    std::vector<const Off*> out;
    for (const DllLayoutRegistration* r : order)
        for (int i = 0; i < r->count_; i++) out.push_back(r->funcs_[i].at);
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

/*
 * Compares two guest memory dumps byte by byte over the global work area and turns the differences
 * into a gtest result. changes_in does the scan and groups changed bytes into runs, leaving out
 * the stretches the caller expects to change; unchanged makes a failure message of those runs
 * through describe. The kept_ checks differ mainly in the stretches they pass. The check for the
 * load also compares the restored fields with a third dump, since a field that is allowed to
 * change must still end with the right value.
 */
#include "support/game/main/boot/glb_area_compare.h"

#include <cstdio>

#include "game/main/core/glb_data.h"
#include "runtime/ee/memory.h"
#include "support/game/common/save/save_image_data.h"

namespace glb_area {

namespace {

// A template because the stretches come as an initializer_list from the fixed checks and as a
// vector from the load's check. The end is exclusive, so a stretch {a, a + 1} covers one byte.
template <class List>
bool expected_at(u32 a, const List& expected) {
    for (const Expected& e : expected)
        if (a >= e.start && a < e.end) return true;
    return false;
}

std::string hex(const std::string& b) {
    std::string out;
    char two[4];
    // Read as unsigned char so that 0xFF prints as FF without sign extension. Two digits, a space
    // and the closing zero fill the four bytes of `two` exactly.
    for (unsigned char ch : b) {
        std::snprintf(two, sizeof two, "%02X ", ch);
        out += two;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace

template <class List>
static std::vector<Change> changes_in(const std::string& before, const std::string& after, const List& expected) {
    std::vector<Change> runs;
    // A short dump comes back as a made-up run, so it cannot pass for an area without changes, and
    // the indexing below stays inside both strings.
    if (before.size() < RT_RAM_SIZE || after.size() < RT_RAM_SIZE) {
        runs.push_back({GLB_WORK_AREA, "a dump", "cut short"});
        return runs;
    }
    for (u32 a = GLB_WORK_AREA; a < GLB_WORK_AREA_END; a++) {
        if (before[a] == after[a] || expected_at(a, expected)) continue;
        // A run goes on over up to three equal bytes between changed ones.
        if (!runs.empty() && a - (runs.back().at + (u32)runs.back().before.size()) <= 3) {
            Change& r = runs.back();
            // The first address past the run. With changes at 0x100 and 0x104 this is 0x101, the
            // gap is 3 and the run grows to five bytes; a change at 0x105 instead would start a
            // new run. The gap's bytes are copied too, so an offset in the run stays an offset
            // from r.at.
            const u32 from = r.at + (u32)r.before.size();
            r.before += before.substr(from, a + 1 - from);
            r.after += after.substr(from, a + 1 - from);
            continue;
        }
        runs.push_back({a, std::string(1, before[a]), std::string(1, after[a])});
    }
    return runs;
}

// Takes the vector that kept_over_the_load fills at run time, which an initializer_list cannot
// hold.
static std::vector<Change> changes_outside(const std::string& before, const std::string& after,
                                    const std::vector<Expected>& expected) {
    return changes_in(before, after, expected);
}

std::vector<Change> changes(const std::string& before, const std::string& after,
                            std::initializer_list<Expected> expected) {
    return changes_in(before, after, expected);
}

std::string describe(const std::vector<Change>& runs, size_t limit) {
    std::string out;
    char line[96];
    for (size_t i = 0; i < runs.size() && i < limit; i++) {
        const Change& r = runs[i];
        if (r.at >= GLB_DATA && r.at < GLB_DATA + GLB_DATA_SIZE)
            std::snprintf(line, sizeof line, "%08X (game data +0x%X): ", r.at, r.at - GLB_DATA);
        else
            std::snprintf(line, sizeof line, "%08X (work area +0x%X): ", r.at, r.at - GLB_WORK_AREA);
        out += line + hex(r.before) + " -> " + hex(r.after) + "\n";
    }
    if (runs.size() > limit) out += "... " + std::to_string(runs.size() - limit) + " runs more\n";
    return out;
}

::testing::AssertionResult unchanged(const std::string& before, const std::string& after,
                                     std::initializer_list<Expected> expected) {
    const std::vector<Change> runs = changes(before, after, expected);
    if (runs.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << runs.size() << " runs of the global work area changed:\n"
                                         << describe(runs);
}

namespace {

// Reaches from the hour cell through the byte at the seconds cell, with whatever lies between
// them.
constexpr Expected PLAY_TIME{GlbPlayHour.addr, GlbPlaySec.addr + 1, "the play time"};
constexpr Expected SAVE_IDENT{GLB_SaveIdent.addr, GlbSaveClock.addr + 6, "the save identity"};

}  // namespace

::testing::AssertionResult kept_across_frames(const std::string& before, const std::string& after) {
    return unchanged(before, after, {PLAY_TIME});
}

::testing::AssertionResult kept_over_the_save(const std::string& at_save, const std::string& after_save) {
    return unchanged(at_save, after_save, {PLAY_TIME, SAVE_IDENT});
}

::testing::AssertionResult kept_over_the_load(const std::string& before_load, const std::string& loaded,
                                              const std::string& saved, u8 slot) {
    // Where the load may write: the kept fields, the mode it resumes, the
    // identity, the restore's own fields.
    std::vector<Expected> written;
    // Kept fields are counted in 4-byte words: 3 words allow 12 bytes to change. This only permits
    // the change; the value is checked below.
    for (const save_image_data::Kept& k : save_image_data::KEPT) written.push_back({k.at, k.at + 4 * k.words, k.what});
    written.push_back({GAME_ModeNow.addr, GAME_ModeNow.addr + 1, "the mode the save was made in"});
    written.push_back(SAVE_IDENT);
    written.push_back(PLAY_TIME);
    written.push_back({GAME_ModeNext.addr, GAME_ModeNext.addr + 1, "the next mode, the map, set after the restore"});
    written.push_back({GlbMapEntryNo.addr, GlbMapEntryNo.addr + 2, "the entry point, set after the restore"});
    written.push_back({GlbCollisionOff.addr, GlbCollisionOff.addr + 1, "the collision reset, set after the restore"});
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    std::string what;
    // Gathers the mismatches in `what` instead of stopping at the first. Each failure replaces r
    // with a fresh result, which would drop text already streamed into it, so the text is added
    // once at the end.
    const auto check = [&](const std::string& a, const std::string& b, u32 start, u32 end, const char* name) {
        if (bytes(a, start, end) == bytes(b, start, end)) return;
        r = ::testing::AssertionFailure();
        what += std::string(name) + " differs from the save's: " + hex(bytes(a, start, end).substr(0, 32)) +
                " where the save has " + hex(bytes(b, start, end).substr(0, 32)) + "\n";
    };
    for (const save_image_data::Kept& k : save_image_data::KEPT)
        check(loaded, saved, k.at, k.at + 4 * k.words, k.what);
    if (bytes(loaded, GLB_SaveIdent.addr, GLB_SaveIdent.addr + 1) != std::string(1, (char)slot)) {
        r = ::testing::AssertionFailure();
        what += "the save identity names slot " + hex(bytes(loaded, GLB_SaveIdent.addr, GLB_SaveIdent.addr + 1)) +
                ", not the loaded one\n";
    }
    const std::vector<Change> runs = changes_outside(before_load, loaded, written);
    if (!runs.empty()) {
        r = ::testing::AssertionFailure();
        what += std::to_string(runs.size()) + " runs changed that the load does not write:\n" + describe(runs);
    }
    if (!r) r << what;
    return r;
}

::testing::AssertionResult kept_over_the_map_start(const std::string& loaded, const std::string& walking) {
    return unchanged(loaded, walking,
                     {PLAY_TIME, {GlbEventWords.addr, GlbEventWords.addr + 4 * GLB_EVENT_WORDS, "the event words"}});
}

// A reversed range, or one past the dump's end, gives an empty string; substr alone would throw or
// silently return fewer bytes.
std::string bytes(const std::string& dump, u32 start, u32 end) {
    if (end < start || end > dump.size()) return {};
    return dump.substr(start, end - start);
}

}  // namespace glb_area

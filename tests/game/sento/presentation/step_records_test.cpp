// The step records a turn's results become: an oracle table of result
// record fixtures and the step list, item boundaries and count the real
// conversion makes of them. Every case starts from a dirty step table and
// a byte past it, so each also shows the reset of the records it leaves
// unused and that nothing is written past the 100 records.
#include <functional>
#include <string>

#include "support/game/sento/presentation/stage_conversion_fixture.h"

namespace {
class StepRecordsTest : public ConversionFixture {};

struct Step {
    u16 kind;
    u8 unit, target;
    bool operator==(const Step&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Step& s) {
    return o << "{" << s.kind << " " << int(s.unit) << "/" << int(s.target) << "}";
}
std::vector<Step> repeat(std::vector<Step> head, Step s, u32 n) {
    for (u32 i = 0; i < n; i++) head.push_back(s);
    return head;
}

TEST_F(StepRecordsTest, ResultRecordsToSteps) {
    struct Case {
        std::string name;
        std::function<void()> records;
        s32 items;
        std::vector<u16> starts;  // the first-step table, entries 0..items
        std::vector<Step> steps;
    };
    std::vector<Step> nine_actors;
    for (u8 a = 0; a < 8; a++) nine_actors.push_back({0, a, a});
    std::vector<Step> eleven_targets;
    for (u8 t = 0; t < 11; t++) eleven_targets.push_back({14, t, t});
    const std::vector<Case> cases = {
        {"the first actor is 0xFF", [] {}, 0, {0}, {}},
        {"nine records: eight items",
         [this] {
             for (u8 n = 0; n < 9; n++) action(n, n, {}, {}, CMD_NONE, 0);
         },
         8, {0, 1, 2, 3, 4, 5, 6, 7, 8}, nine_actors},
        {"kind 9: an empty item",
         [this] {
             action(0, 2, {6}, {1}, 9, 0);
             action(1, 3, {}, {}, CMD_NONE, 0);
         },
         2, {0, 0, 1}, {{0, 3, 3}}},
        {"kind 9 with the end effect at hit 1: one kind-110 step",
         [this] { code(action(0, 2, {6}, {1}, 9, 0), 2, 1, 32); }, 1, {0, 1}, {{110, 2, 2}}},
        {"twelve targets: eleven taken",
         [this] { action(0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 6}, {}, CMD_ESCAPE, 0); }, 1,
         {0, 11}, eleven_targets},
        {"101 steps: the first 100 kept",
         [this] {
             GlbItemRec::index.set(c, GlbItemRec::at(884), 7);
             GlbUseItemRec::itemKind.set(c, GlbUseItemRec::at(7), 4);
             action(0, 1, {6}, {100}, CMD_ITEM, 884);
         },
         1, {0, 100}, repeat({{12, 1, 6}}, {100, 6, 6}, 99)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset();
        for (u32 b = 0; b < 101 * SesStepRec::SIZE; b++) wr8(c, step(0) + b, 0xAA);
        k.records();
        EXPECT_EQ(convert(), k.items);
        for (u32 n = 0; n < k.starts.size(); n++) EXPECT_EQ(start(n), k.starts[n]) << n;
        std::vector<Step> got;
        for (u32 i = 0; i < start((u32)k.items); i++)
            got.push_back({SesStepRec::kind.get(c, step(i)), who(i)[0], who(i)[1]});
        EXPECT_EQ(got, k.steps);
        // The records left over hold the defaults: 0, and -1 at +36.
        for (u32 i = (u32)k.steps.size(); i < SesStepRec::COUNT; i++) {
            for (u32 b = 0; b < 36; b++) {
                if (b == 10 || b == 11 || b == 19 || b == 27) continue;  // never written
                ASSERT_EQ(rd8(c, step(i) + b), 0) << i << " +" << b;
            }
            ASSERT_EQ(SesStepRec::unitWord.get(c, step(i)), 0xFFFFFFFFu) << i;
        }
        for (u32 b = 0; b < SesStepRec::SIZE; b++) ASSERT_EQ(rd8(c, step(100) + b), 0xAA) << b;
    }
}
}  // namespace

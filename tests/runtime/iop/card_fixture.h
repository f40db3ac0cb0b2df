// A guest machine over a host card folder of its own (QORVEL_MEMCARD in a
// temporary folder), with guest copies of the texts a test passes.
#pragma once
#include <cstdlib>
#include <string>

#include "runtime/iop/memcard.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"

class CardTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        card = tmp / "card";
        setenv("QORVEL_MEMCARD", card.c_str(), 1);
        mc_reset();
        strings = 0x10000;
    }
    void TearDown() override {
        mc_reset();
        unsetenv("QORVEL_MEMCARD");
    }
    // A guest copy of `s`.
    u32 str(const std::string& s) {
        u32 at = strings;
        rt_copy_to_guest(at, s.c_str(), (u32)s.size() + 1);
        strings += ((u32)s.size() + 16) & ~15u;
        return at;
    }
    TempDir tmp;
    std::string card;
    u32 strings = 0;
};

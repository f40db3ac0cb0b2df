#pragma once

extern int fixture_counter;
int fixture_count();
// Inline: each program that calls it keeps a weak definition of its own.
inline int fixture_twice() { return 2 * fixture_count(); }

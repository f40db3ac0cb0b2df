// Globals of each kind the runtime's check tells apart: it reports the
// exported writable ones without an area prefix, and only those.
#include <atomic>

int tp;                                   // reported: no prefix
int gs_frames_seen = 1;                   // an area's own
thread_local int depth;                   // reported: thread-local data too
std::atomic<int> pending{0};              // reported
const int table[4] = {1, 2, 3, 4};        // read-only
static int file_local;                    // not exported
namespace {
int also_local;
}
int* uses_locals() { return file_local ? &also_local : nullptr; }
extern const char* const names[2];
const char* const names[2] = {"a", "b"};  // read-only (relocated)

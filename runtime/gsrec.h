// GS recording and replay.
#pragma once

// Replays a recording into pictures (--gs-replay FILE [COUNT]): exit code.
int gsrec_replay(const char* path, int count);

// The deepest stack use of each guest thread, which the program logs at its
// end ("deepest stack use of thread 1: 0x850 of 0x10000 bytes"), read from
// a run's log.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Success when the log has thread 1's line and every such line stays
// within its stack; the lines themselves in the message either way.
inline ::testing::AssertionResult stack_use_logged(const std::string& log) {
    const std::string head = "deepest stack use of ";
    std::string lines;
    bool thread_1 = false, within = true;
    for (size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        const std::string line = log.substr(at, log.find('\n', at) - at);
        unsigned used = 0, size = 0;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos || std::sscanf(line.c_str() + colon, ": 0x%X of 0x%X bytes", &used, &size) != 2)
            within = false;
        if (used >= size) within = false;
        if (line.compare(0, colon, head + "thread 1") == 0) thread_1 = true;
        lines += line + "\n";
    }
    if (thread_1 && within) return ::testing::AssertionSuccess() << lines;
    return ::testing::AssertionFailure() << (thread_1 ? "a stack used past its size:\n" : "no line for thread 1:\n")
                                         << lines;
}

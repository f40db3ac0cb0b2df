// A private X server for the tests that need a display (GPU tests): Xvfb on
// a free display chosen by the server itself, ended by the test program.
#pragma once
#include <string>

// Starts Xvfb and points DISPLAY at it; false (with the reason) when the
// server is not installed or does not come up within 10 s.
bool xvfb_start(std::string* why);
// Ends the server started by xvfb_start (nothing when none runs).
void xvfb_stop();

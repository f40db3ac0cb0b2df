// run_program, the tests' way of starting the real program, on a child that
// shows what it was started with: the command line word for word, the
// clean environment, the working folder, standard error where asked, the
// exit code and the time bound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tools/program_run.h"
#include "support/tools/tools.h"

namespace {

const char* const CHILD = QORVEL_RUN_CHILD_PROGRAM;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ProgramRun : public ::testing::Test {
protected:
    Result run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
               Err err = Err::pipe, const std::string& err_file = "", unsigned limit = 60) {
        return run_program(args, env, dir.path, err, err_file, limit, CHILD);
    }
    TempDir dir;
};

// Words the command line must carry through its quoting: blanks, quotes,
// backslashes before a quote and at the end, an empty word.
TEST_F(ProgramRun, EachArgumentArrivesAsGiven) {
    const std::vector<std::string> words = {"plain",   "two words", "",          "a\"quote",   "\"",
                                            "trail\\", "a b\\",     "\\\\\"x\\", "dir\\sub\\", "tab\there",
                                            "C:/with spaces/f.iso"};
    std::vector<std::string> args = {"--args"};
    std::string want;
    for (const std::string& w : words) args.push_back(w), want += "[" + w + "]\n";
    Result r = run(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, want);
}

// The parent's variables but the program's own and SDL's; SDL's dummy
// drivers and no file dialog; then the run's own, over those (an empty
// value sets the variable to "").
TEST_F(ProgramRun, TheEnvironmentIsTheParentsCleanedThenTheRunsOwn) {
    setenv("QORVEL_RUN_PARENT", "1", 1);
    setenv("SDL_RUN_PARENT", "1", 1);
    setenv("RUN_KEPT", "kept", 1);
    Result r = run({"--env", "QORVEL_RUN_PARENT", "--env", "SDL_RUN_PARENT", "--env", "RUN_KEPT", "--env",
                    "QORVEL_RUN_GIVEN", "--env", "SDL_VIDEO_DRIVER", "--env", "SDL_AUDIO_DRIVER", "--env",
                    "SDL_FILE_DIALOG_DRIVER", "--env", "QORVEL_RUN_EMPTY"},
                   {{"QORVEL_RUN_GIVEN", "given"}, {"SDL_AUDIO_DRIVER", "disk"}, {"QORVEL_RUN_EMPTY", ""}});
    unsetenv("QORVEL_RUN_PARENT");
    unsetenv("SDL_RUN_PARENT");
    unsetenv("RUN_KEPT");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "QORVEL_RUN_PARENT unset\n"
              "SDL_RUN_PARENT unset\n"
              "RUN_KEPT=[kept]\n"
              "QORVEL_RUN_GIVEN=[given]\n"
              "SDL_VIDEO_DRIVER=[dummy]\n"
              "SDL_AUDIO_DRIVER=[disk]\n"
              "SDL_FILE_DIALOG_DRIVER=[none]\n"
              "QORVEL_RUN_EMPTY=[]\n");
}

// The working folder, and the codes of a start that fails: 126 when the
// folder is not there, 127 when the program is not.
TEST_F(ProgramRun, TheWorkingFolderAndTheExitCode) {
    std::filesystem::create_directories(dir / "a folder");
    Result r = run_program({"--cwd", "--exit", "7"}, {}, dir / "a folder", Err::pipe, "", 60, CHILD);
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.out, "cwd [a folder]\n");
    EXPECT_EQ(run_program({"--cwd"}, {}, dir / "missing", Err::pipe, "", 60, CHILD).code, 126);
    const std::string none = dir / "none.exe";
    EXPECT_EQ(run_program({"--cwd"}, {}, dir.path, Err::pipe, "", 60, none.c_str()).code, 127);
}

// Standard error into the pipe with the output, to the null device, closed
// (a write to it fails and the child goes on) or to a file.
TEST_F(ProgramRun, StandardErrorGoesWhereAsked) {
    struct Case {
        Err err;
        bool in_out, in_file;
    };
    const Case cases[] = {{Err::pipe, true, false}, {Err::null, false, false}, {Err::closed, false, false},
                          {Err::file, false, true}};
    for (const Case& c : cases) {
        const std::string file = dir / "err.txt";
        std::filesystem::remove(file);
        Result r = run({"--err", "on standard error", "--args", "done"}, {}, c.err, file);
        SCOPED_TRACE((int)c.err);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(has(r.out, "[done]\n")) << r.out;
        EXPECT_EQ(has(r.out, "on standard error"), c.in_out) << r.out;
        EXPECT_EQ(has(read_file(file), "on standard error"), c.in_file);
    }
}

// A child that does not end by the bound is ended, with the code of a
// POSIX child killed by its alarm (128 + SIGALRM).
TEST_F(ProgramRun, AChildPastTheTimeBoundIsEnded) {
    Result r = run({"--sleep"}, {}, Err::pipe, "", 1);
    EXPECT_EQ(r.code, 142) << r.out;
}

}  // namespace

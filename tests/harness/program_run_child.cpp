// The child that run_program's own test starts: it shows on its standard
// output what it was started with, each word of the command line in turn:
//   --args A B ...  each following argument in brackets, a line each
//   --env NAME      the variable's value in brackets, or "unset"
//   --cwd           the working folder's own name in brackets
//   --err TEXT      TEXT on standard error
//   --exit N        ends at once with exit code N
//   --sleep         waits until it is ended
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        const char* w = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (!std::strcmp(w, "--args")) {
            for (i++; i < argc; i++) std::printf("[%s]\n", argv[i]);
        } else if (!std::strcmp(w, "--env")) {
            const char* v = std::getenv(next);
            if (v) std::printf("%s=[%s]\n", next, v);
            else std::printf("%s unset\n", next);
            i++;
        } else if (!std::strcmp(w, "--cwd")) {
            std::printf("cwd [%s]\n", std::filesystem::current_path().filename().string().c_str());
        } else if (!std::strcmp(w, "--err")) {
            std::fprintf(stderr, "%s\n", next);
            i++;
        } else if (!std::strcmp(w, "--exit")) {
            std::fflush(stdout);
            return std::atoi(next);
        } else if (!std::strcmp(w, "--sleep")) {
            std::printf("sleeping\n");
            std::fflush(stdout);
            for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
    return 0;
}

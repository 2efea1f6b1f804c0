// A program for the launch tests: it writes the arguments it was given and
// the folder it was started in, one per line, to the file named by
// ZORVEL_RECORD (a temporary file renamed into place, so a reader never sees
// half a record), and ends.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* record = std::getenv("ZORVEL_RECORD");
    if (!record || !*record) return 2;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder)) return 3;
    const std::string temporary = std::string(record) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return 4;
    std::fprintf(out, "cwd %s\n", folder);
    for (int i = 1; i < argc; ++i) std::fprintf(out, "arg %s\n", argv[i]);
    if (std::fclose(out) != 0) return 5;
    return std::rename(temporary.c_str(), record) == 0 ? 0 : 6;
}

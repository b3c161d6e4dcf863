// Feeds arbitrary bytes to the project file reader as a file: the reader must
// answer every input with an error or a project, in bounded time and memory,
// never with a crash. Project files arrive by e-mail and from shared folders.
#include "storage/headless_project.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// One program's worth of objects, built once: creating 250 system analyses per
// input would measure allocation, not the reader.
struct Program {
    Program()
        : file((std::filesystem::temp_directory_path() /
                ("pennarow-fuzz-" + std::to_string(getpid()) + ".PRWProj"))
                   .string()) {}
    ~Program() { std::remove(file.c_str()); }

    THeadlessProject project;
    std::string file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Program program;
    {
        std::ofstream out(program.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    program.project.Messages.Messages.clear();
    TProjectFileContext context = program.project.Context();
    if (ReadProjectFile(context, program.file, TReadMode::Check))
        ReadProjectFile(context, program.file, TReadMode::Load);
    return 0;
}

// Feeds arbitrary bytes to the project file reader as a file: the reader must
// answer every input with an error or a project, in bounded time and memory,
// never with a crash. Project files arrive by e-mail and from shared folders.
// The same bytes read from memory (as the writer checks its text before a
// save) must get the same verdict as the file.
#include "storage/headless_project.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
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
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(program.file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    program.project.Messages.Messages.clear();
    TProjectFileContext context = program.project.Context();
    const TReadResult fromFile = ReadProjectFileQuietly(context, program.file, TReadMode::Check);
    const TReadResult fromText = CheckProjectText(context, bytes, program.file);
    if (fromFile.Error.Message != fromText.Error.Message ||
        fromFile.ReadAsZeroCount != fromText.ReadAsZeroCount)
        __builtin_trap();
    if (fromFile.Accepted())
        ReadProjectFile(context, program.file, TReadMode::Load);
    return 0;
}

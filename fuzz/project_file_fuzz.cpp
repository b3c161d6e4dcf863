// Feeds arbitrary bytes to the project file reader as a file: the reader must
// answer every input with an error or a project, in bounded time and memory,
// never with a crash. Project files arrive by e-mail and from shared folders.
// The same bytes read from memory (as the writer checks its text before a
// save) must get the same verdict as the file, and a file that opens must
// save and read back as the same project.
#include "fuzz/project_round_trip.h"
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
    ~Program() {
        std::remove(file.c_str());
        std::remove(saved.c_str());
    }

    THeadlessProject project;
    std::string file;
    std::string saved = file + ".saved.PRWProj";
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
        fromFile.ReadAsZeroCount != fromText.ReadAsZeroCount ||
        fromFile.MissingCount != fromText.MissingCount)
        __builtin_trap();
    if (fromFile.Accepted()) {
        const std::string fault =
            project_round_trip::RoundTripFault(program.project, program.file, program.saved);
        if (!fault.empty()) {
            std::fprintf(stderr, "%s\n", fault.c_str());
            __builtin_trap();
        }
    }
    return 0;
}

// Every example project and every fuzzer seed the reader accepts saves, and
// its saved file reads back as the same project; the seeds that are damaged
// files are refused.
#include "fuzz/project_round_trip.h"
#include "tests/support/example_projects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const std::string& Folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
        files.push_back(entry.path());
    return files;
}

TEST(ProjectRoundTrip, EveryFileThatOpensSavesAndReadsBackTheSame) {
    const fs::path saved =
        fs::temp_directory_path() /
        ("pennarow-round-trip-" + std::to_string(std::random_device{}()) + ".PRWProj");
    std::vector<fs::path> files = FilesIn(examplesFolder());
    const std::vector<fs::path> seeds = FilesIn(PENNAROW_FUZZ_SEEDS_DIR);
    files.insert(files.end(), seeds.begin(), seeds.end());
    ASSERT_GE(files.size(), 10u);
    // The seeds the reader refuses: damaged item ends, an older duty cycle above 100 %.
    const std::vector<std::string> refused = {"item without its end.PRWProj",
                                              "stray item ends.PRWProj",
                                              "older kind with a duty cycle above 100.PRW"};
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        THeadlessProject project;
        const std::string fault =
            project_round_trip::RoundTripFault(project, file.string(), saved.string());
        if (std::find(refused.begin(), refused.end(), file.filename().string()) != refused.end())
            EXPECT_TRUE(fault.starts_with("refused: ")) << fault;
        else
            EXPECT_EQ(fault, "");
    }
    std::error_code ignored;
    fs::remove(saved, ignored);
}

} // namespace

// A program without windows for file tests: engine, parameter registry,
// application state, estimator fields and recorded messages, plus a private
// temporary folder.
#pragma once

#include "storage/headless_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// Test base that gives each test a fresh headless project and its own temporary folder, named with
// a random number under the system temp directory and removed with its contents by the destructor,
// which ignores any error. The reference members are declared after project, so they bind to an
// object that is already built and let tests reach its engine, registry, state, values and
// recorded messages directly. Any message the project passes to its callback fails the test at
// once through FAIL().
class ProjectFileFixture : public ::testing::Test {
protected:
    ProjectFileFixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("pennarow-files-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    ~ProjectFileFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    TProjectFileContext Context() { return project.Context(); }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    THeadlessProject project{[](const std::string& m) { FAIL() << m; }};
    EngineState& engine = project.Engine;
    TParameterRegistry& registry = project.Registry;
    TApplicationState& state = project.State;
    TProjectValues& values = project.Values;
    RecordedMessages& messages = project.Messages;
    std::filesystem::path folder;
};

// Saving over files that links, modes, limits and earlier failed saves make
// hostile: the project goes where the user meant, or nowhere, and says why.
#include "storage/safe_file_save.h"

#include "tests/storage/project_file_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#ifndef _WIN32
#include "tests/storage/child_process.h"

#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

class SafeFileSaveTest : public ProjectFileFixture {
protected:
    ~SafeFileSaveTest() override {
        std::error_code ignored; // a read-only file in a folder of its own can go
        fs::permissions(target, fs::perms::owner_all, ignored);
    }

    static std::string Read(const fs::path& Path) { return ReadBytes(Path.string()); }
    static void Write(const fs::path& Path, const std::string& Content) {
        WriteBytes(Path.string(), Content);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
#ifndef _WIN32
    static unsigned Mode(const fs::path& Path) {
        struct stat info {};
        EXPECT_EQ(::stat(Path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
#endif

    const std::string target = PathOf("p.PRWProj");
};

TEST_F(SafeFileSaveTest, NewFileIsWrittenAndNothingElseStays) {
    EXPECT_EQ(SaveFileSafely(target, "new"), std::nullopt);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Names(), std::set<std::string>{"p.PRWProj"});
#ifndef _WIN32
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Mode(target), 0666u & ~mask);
#endif
}

// The old content is replaced whole, however much longer it was.
TEST_F(SafeFileSaveTest, ExistingFileIsReplaced) {
    Write(target, std::string(100000, 'o'));
    EXPECT_EQ(SaveFileSafely(target, "new"), std::nullopt);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(SaveFileSafely(target, ""), std::nullopt);
    EXPECT_EQ(Read(target), "");
    EXPECT_EQ(Names(), std::set<std::string>{"p.PRWProj"});
}

TEST_F(SafeFileSaveTest, ReadOnlyFileOrFolderIsRefusedAndKept) {
    Write(target, "old");
    fs::permissions(target,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(SaveFileSafely(target, "new"),
              "File Error: " + target + " is read-only; the project was not saved.");
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"p.PRWProj"});

    const std::string sub = PathOf("sub.PRWProj");
    fs::create_directory(sub);
    EXPECT_EQ(SaveFileSafely(sub, "new"), "File Error: " + sub + " is a folder.");
}

#ifndef _WIN32

// A link planted where the temporary file used to be made the save overwrite
// another file and left the project file a link.
TEST_F(SafeFileSaveTest, LinkPlantedAtTheTemporaryNameIsNotFollowed) {
    Write(folder / "victim", "keep");
    Write(target, "old");
    fs::create_symlink(folder / "victim", PathOf("p.PRWProj.saving"));
    EXPECT_EQ(SaveFileSafely(target, "new"), std::nullopt);
    EXPECT_EQ(Read(folder / "victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Read(target), "new");
    EXPECT_TRUE(fs::is_symlink(PathOf("p.PRWProj.saving"))); // not ours: left alone
}

// The project file is a link (to a shared folder, say): the file it names is saved.
TEST_F(SafeFileSaveTest, SavingThroughLinksWritesTheirTarget) {
    fs::create_directory(folder / "shared");
    Write(folder / "shared" / "real.PRWProj", "old");
    fs::create_symlink("shared/real.PRWProj", target);
    fs::create_symlink("p.PRWProj", PathOf("link to link.PRWProj"));
    EXPECT_EQ(SaveFileSafely(PathOf("link to link.PRWProj"), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(PathOf("link to link.PRWProj")));
    EXPECT_EQ(Read(folder / "shared" / "real.PRWProj"), "new");
    EXPECT_EQ(Names(), (std::set<std::string>{"link to link.PRWProj", "p.PRWProj", "shared"}));

    // A link whose target is gone makes that target.
    fs::create_symlink("shared/later.PRWProj", PathOf("dangling.PRWProj"));
    EXPECT_EQ(SaveFileSafely(PathOf("dangling.PRWProj"), "made"), std::nullopt);
    EXPECT_EQ(Read(folder / "shared" / "later.PRWProj"), "made");
    EXPECT_TRUE(fs::is_symlink(PathOf("dangling.PRWProj")));
}

TEST_F(SafeFileSaveTest, LinkLoopIsRefused) {
    fs::create_symlink(PathOf("b"), target);
    fs::create_symlink(target, PathOf("b"));
    EXPECT_EQ(SaveFileSafely(target, "new"),
              "File Error: " + target + " could not be saved: a loop of symbolic links.");
}

// Private customer data stays private: the file keeps the mode it had.
TEST_F(SafeFileSaveTest, TheFileKeepsItsMode) {
    for (const unsigned mode : {0600u, 0640u, 0664u, 0700u}) {
        SCOPED_TRACE(mode);
        Write(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        EXPECT_EQ(SaveFileSafely(target, "new"), std::nullopt);
        EXPECT_EQ(Mode(target), mode);
    }
}

TEST_F(SafeFileSaveTest, ReadOnlyFileIsRefusedAndKept) {
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(SaveFileSafely(target, "new"),
              "File Error: " + target + " is read-only; the project was not saved.");
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"p.PRWProj"});

    fs::create_symlink(target, PathOf("link.PRWProj"));
    EXPECT_EQ(SaveFileSafely(PathOf("link.PRWProj"), "new"),
              "File Error: " + PathOf("link.PRWProj") + " (a link to " + target +
                  ") is read-only; the project was not saved.");
}

TEST_F(SafeFileSaveTest, FolderOrDeviceIsNoFileToSave) {
    fs::create_directory(target);
    EXPECT_EQ(SaveFileSafely(target, "new"), "File Error: " + target + " is a folder.");
    EXPECT_EQ(SaveFileSafely("/dev/null", "new"),
              std::string("File Error: /dev/null is not a regular file."));
    EXPECT_EQ(SaveFileSafely(PathOf("no folder/p.PRWProj"), "new"),
              "File Error: " + PathOf("no folder/p.PRWProj") +
                  " could not be saved: no such file or folder.");
}

// A file-size limit ended the program by its signal with unsaved work. Run in
// a child process: the limit and the signal's handling are the whole process's.
TEST_F(SafeFileSaveTest, FileSizeLimitIsAFailedWriteNotTheEnd) {
    Write(target, "old");
    const ChildResult child = RunInChild([&] {
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return SaveFileSafely(target, std::string(1000, 'x')).value_or("saved");
    });
    ASSERT_TRUE(child.EndedNormally) << "ended by a signal";
    const std::string& message = child.Text;
    EXPECT_EQ(message, "File Error: " + target + " could not be saved: file too large.");
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"p.PRWProj"});
}

// A save the program could not finish (it was killed) left its temporary file:
// the next save removes it, and only what is certainly ours.
TEST_F(SafeFileSaveTest, StaleTemporaryFilesOfOursAreRemoved) {
    Write(target, "old");
    Write(folder / "victim", "keep");
    Write(PathOf("p.PRWProj.saving-Ab12Cd"), "half");
    Write(PathOf("p.PRWProj.saving"), "half, by the earlier program");
    Write(PathOf("p.PRWProj.saving-notours"), "someone's");
    Write(PathOf("other.PRWProj.saving-Ab12Cd"), "another project's");
    fs::create_symlink(folder / "victim", PathOf("p.PRWProj.saving-Zz99Zz"));
    EXPECT_EQ(SaveFileSafely(target, "new"), std::nullopt);
    EXPECT_EQ(Names(), (std::set<std::string>{"other.PRWProj.saving-Ab12Cd", "p.PRWProj",
                                              "p.PRWProj.saving-Zz99Zz", "p.PRWProj.saving-notours",
                                              "victim"}));
    EXPECT_EQ(Read(folder / "victim"), "keep");
}

#endif

} // namespace

#include "storage/safe_file_save.h"

#include "storage/file_error_text.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <algorithm>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::size_t RandomSuffixLength = 6;
constexpr int MaxNameAttempts = 100;

std::string RandomSuffix() {
    static constexpr std::string_view Characters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, Characters.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < RandomSuffixLength; ++i)
        suffix += Characters[pick(random)];
    return suffix;
}

std::string CannotSave(const std::string& Shown, std::error_code Error) {
    return "File Error: " + Shown + " could not be saved: " + FileErrorText(Error) + ".";
}

std::string ReadOnly(const std::string& Shown, std::string_view NotSaved) {
    return "File Error: " + Shown + " is read-only; " + std::string(NotSaved) + ".";
}

} // namespace

std::optional<std::string> NotReplaceableReason(const fs::file_status& Status) {
    if (!fs::exists(Status) || fs::is_regular_file(Status))
        return std::nullopt;
    if (fs::is_directory(Status))
        return "is a folder";
    return "is not a regular file";
}

void KeepRunningPastFileSizeLimit() {
#ifdef SIGXFSZ
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
#endif
}

#ifndef _WIN32

namespace {

constexpr int MaxLinkHops = 40;

std::string PathText(const fs::path& Path) {
    const std::u8string text = Path.u8string();
    return {text.begin(), text.end()};
}

// A name our own saves give their temporary file: the earlier one, without a
// random part, included.
bool IsOurTemporaryName(const std::string& Name, const std::string& TargetName) {
    const std::string prefix = TargetName + std::string(SaveTemporaryMarker);
    if (Name == TargetName + ".saving")
        return true;
    if (Name.size() != prefix.size() + RandomSuffixLength || Name.compare(0, prefix.size(), prefix))
        return false;
    for (std::size_t i = prefix.size(); i < Name.size(); ++i) {
        const char c = Name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The file a name stands for: every link followed to its end, a dangling one
// included (saving then creates its target).
std::error_code ResolveLinks(fs::path& Path) {
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(Path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return {};
        std::error_code error;
        const fs::path next = fs::read_symlink(Path, error);
        if (error)
            return error;
        Path = next.is_absolute() ? next : Path.parent_path() / next;
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

fs::path FolderOf(const fs::path& Target) {
    return Target.has_parent_path() ? Target.parent_path() : fs::path(".");
}

// Temporary files of our own that an earlier save of this file left behind
// (the program was ended in the middle): regular files of this user only, so a
// link or someone else's file of that name is left alone.
void RemoveStaleTemporaries(const fs::path& Target) {
    const std::string targetName = PathText(Target.filename());
    std::error_code error;
    for (fs::directory_iterator entry(FolderOf(Target), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsOurTemporaryName(PathText(entry->path().filename()), targetName))
            continue;
        struct stat info {};
        if (::lstat(entry->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlink(entry->path().c_str());
    }
}

// After the rename, so that the new name survives a power cut. Some file
// systems cannot sync a folder; the file itself is synced already.
void SyncFolder(const fs::path& Folder) {
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteAll(int Fd, std::string_view Content) {
    while (!Content.empty()) {
        const ssize_t n = ::write(Fd, Content.data(), Content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        Content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> SaveFileSafely(const std::string& FileName, std::string_view Content,
                                          std::string_view NotSaved) {
    KeepRunningPastFileSizeLimit();
    fs::path target(FileName);
    if (const std::error_code error = ResolveLinks(target))
        return CannotSave(FileName, error);
    const std::string shown = target == fs::path(FileName)
                                  ? FileName
                                  : FileName + " (a link to " + PathText(target) + ")";

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return CannotSave(shown, LastError());
    if (exists) {
        std::error_code ignored;
        if (const auto reason = NotReplaceableReason(fs::status(target, ignored)))
            return "File Error: " + shown + " " + *reason + ".";
        // Marked read-only, or not writable for this user: the save would
        // replace a file its owner protected.
        if ((existing.st_mode & 0222) == 0 ||
            (::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)))
            return ReadOnly(shown, NotSaved);
    }
    RemoveStaleTemporaries(target);

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < MaxNameAttempts && fd < 0; ++attempt) {
        temporary = target.string() + std::string(SaveTemporaryMarker) + RandomSuffix();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return CannotSave(shown, LastError());

    const auto fail = [&](std::error_code Error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.c_str());
        return CannotSave(shown, Error);
    };
    if (exists) {
        // Owner first: a change of owner may clear mode bits.
        [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
        if (::fchmod(fd, existing.st_mode & 07777) != 0)
            return fail(LastError());
    }
    if (!WriteAll(fd, Content) || ::fsync(fd) != 0)
        return fail(LastError());
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 || ::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(LastError());
    SyncFolder(FolderOf(target));
    return std::nullopt;
}

#else // _WIN32: the file system has no planted links to fear in the same way

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

bool WriteAll(int Fd, std::string_view Content) {
    constexpr std::size_t Chunk = 1 << 20;
    while (!Content.empty()) {
        const auto size = static_cast<unsigned>(std::min(Content.size(), Chunk));
        const int n = ::_write(Fd, Content.data(), size);
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        Content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::optional<std::string> SaveFileSafely(const std::string& FileName, std::string_view Content,
                                          std::string_view NotSaved) {
    const fs::path target(std::u8string(FileName.begin(), FileName.end()));
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status)) {
        if (const auto reason = NotReplaceableReason(status))
            return "File Error: " + FileName + " " + *reason + ".";
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return ReadOnly(FileName, NotSaved);
    }
    // Created exclusively, so an existing file of that name is never written
    // into; the system's error (a missing folder, a full disk) is what the
    // user reads.
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < MaxNameAttempts && fd < 0; ++attempt) {
        temporary = target;
        temporary += std::string(SaveTemporaryMarker) + RandomSuffix();
        fd = ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                      _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return CannotSave(FileName, LastError());
    // On the disk before it takes the old file's place.
    if (!WriteAll(fd, Content) || ::_commit(fd) != 0) {
        const std::error_code failed = LastError();
        ::_close(fd);
        fs::remove(temporary, error);
        return CannotSave(FileName, failed);
    }
    if (::_close(fd) != 0) {
        const std::error_code failed = LastError();
        fs::remove(temporary, error);
        return CannotSave(FileName, failed);
    }
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return CannotSave(FileName, error);
    }
    return std::nullopt;
}

#endif

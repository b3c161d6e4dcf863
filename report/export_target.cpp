#include "report/export_target.h"

#include "engine/text_routines.h"
#include "storage/safe_file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kWorkPrefix = ".report-";
constexpr int kRandomLength = 6;
constexpr int kNameAttempts = 100;
// The record inside a work folder (and inside the pictures' folder it becomes).
constexpr const char* kRecordName = ".pennarow-report";
// The first line of every record; what follows is one file name a line (a
// page record adds a tab and the page's size in bytes).
constexpr const char* kRecordSignature = "Pennarow report export";

std::string RandomPart() {
    static constexpr std::string_view characters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::string part;
    for (int i = 0; i < kRandomLength; ++i)
        part += characters[pick(random)];
    return part;
}

std::string Native(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

QString Shown(const QString& Path) {
    return QDir::toNativeSeparators(Path);
}

// A file name a record may list: a plain name in its folder, never a path.
bool IsPlainName(const std::string& Name) {
    return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string::npos &&
           Name.find('\0') == std::string::npos;
}

struct RecordEntry {
    std::string Name;
    long long Size = -1; // -1 where the record gives none
};

// The entries of a record's text; false when it is not a record of ours.
bool ParseRecord(const std::string& Text, std::vector<RecordEntry>& Entries) {
    std::size_t start = 0;
    bool first = true;
    while (start < Text.size()) {
        std::size_t end = Text.find('\n', start);
        if (end == std::string::npos)
            end = Text.size(); // a line cut short by a killed export
        const std::string line = Text.substr(start, end - start);
        start = end + 1;
        if (first) {
            if (line != kRecordSignature)
                return false;
            first = false;
            continue;
        }
        RecordEntry entry;
        const std::size_t tab = line.find('\t');
        entry.Name = line.substr(0, tab);
        if (tab != std::string::npos) {
            try {
                entry.Size = std::stoll(line.substr(tab + 1));
            } catch (...) {
                return false;
            }
        }
        if (!IsPlainName(entry.Name))
            return false;
        Entries.push_back(entry);
    }
    return !first;
}

#ifdef Q_OS_UNIX

QString FromNative(const std::string& Path) {
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

// A name a work folder of ours may have: the prefix and six letters or digits.
bool IsWorkFolderName(std::string_view Name) {
    const std::string_view prefix(kWorkPrefix);
    if (Name.size() != prefix.size() + kRandomLength || Name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : Name.substr(prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::string ReadAll(int Fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(Fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The record of the folder Dir, when it is a regular file of this user and
// reads as a record. Lock asks for it to be locked by no one else (it stays
// locked, by RecordFd, until that is closed).
bool ReadFolderRecord(int Dir, std::vector<RecordEntry>& Entries, bool Lock, int& RecordFd) {
    RecordFd = ::openat(Dir, kRecordName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (RecordFd < 0)
        return false;
    struct stat info {};
    if (::fstat(RecordFd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (Lock && ::flock(RecordFd, LOCK_EX | LOCK_NB) != 0)) {
        ::close(RecordFd);
        RecordFd = -1;
        return false;
    }
    return ParseRecord(ReadAll(RecordFd), Entries);
}

// True when the folder Dir, of this user, holds its record and nothing but
// regular files the record lists: everything in it was put there by an export.
bool HoldsOnlyRecorded(int Dir, const std::vector<RecordEntry>& Entries) {
    struct stat folder {};
    if (::fstat(Dir, &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid())
        return false;
    std::set<std::string> listed;
    for (const RecordEntry& e : Entries)
        listed.insert(e.Name);
    const int listing = ::dup(Dir);
    if (listing < 0)
        return false;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return false;
    }
    ::rewinddir(dir);
    bool onlyOurs = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if ((name != kRecordName && !listed.contains(name)) ||
            ::fstatat(Dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            onlyOurs = false;
            break;
        }
    }
    ::closedir(dir);
    return onlyOurs;
}

// Removes what the record lists and the record from the folder Dir, then the
// folder itself, Name in Parent (which fails, harmlessly, if anything else is
// in it, or if the name no longer is a folder).
void RemoveRecorded(int Dir, const std::vector<RecordEntry>& Entries, int Parent,
                    const char* Name) {
    for (const RecordEntry& e : Entries)
        ::unlinkat(Dir, e.Name.c_str(), 0);
    ::unlinkat(Dir, kRecordName, 0);
    ::unlinkat(Parent, Name, AT_REMOVEDIR);
}

bool Before(const timespec& A, const timespec& B) {
    return A.tv_sec < B.tv_sec || (A.tv_sec == B.tv_sec && A.tv_nsec < B.tv_nsec);
}

// Work folders of killed exports in Folder: ours by their record, held by no
// running export (a running one keeps its record locked) and last changed
// before Start.
void RemoveStaleWorkFolders(const std::string& Folder, const timespec& Start) {
    DIR* parent = ::opendir(Folder.c_str());
    if (parent == nullptr)
        return;
    const int parentFd = ::dirfd(parent);
    while (const dirent* entry = ::readdir(parent)) {
        if (!IsWorkFolderName(entry->d_name))
            continue;
        const int dir =
            ::openat(parentFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0)
            continue;
        struct stat info {};
        std::vector<RecordEntry> entries;
        int record = -1;
        if (::fstat(dir, &info) == 0 && Before(info.st_mtim, Start) &&
            ReadFolderRecord(dir, entries, true, record) && HoldsOnlyRecorded(dir, entries))
            RemoveRecorded(dir, entries, parentFd, entry->d_name);
        if (record >= 0)
            ::close(record);
        ::close(dir);
    }
    ::closedir(parent);
}

#endif

} // namespace

QString ReportErrorText(std::error_code Error) {
    return QString::fromStdString(Error.message());
}

QString ReportErrorText(int Errno) {
    return ReportErrorText(std::error_code(Errno, std::generic_category()));
}

QString ReportWriteFailure(QFileDevice& File) {
    const bool named = File.error() != QFileDevice::NoError &&
                       File.errorString() != QFile().errorString(); // "Unknown error"
    if (named)
        return File.errorString();
#ifdef Q_OS_UNIX
    KeepRunningPastFileSizeLimit();
    if (const int fd = File.handle(); fd >= 0) {
        const off_t end = ::lseek(fd, 0, SEEK_END);
        if (end >= 0 && ::pwrite(fd, "", 1, end) < 0)
            return ReportErrorText(errno);
    }
#endif
    return File.errorString();
}

std::optional<QString> ReportTargetRefusal(const QString& FileName) {
    std::error_code error;
    const fs::file_status status = fs::status(fs::path(Native(FileName)), error);
    if (const std::optional<std::string> reason = NotReplaceableReason(status))
        return QString::fromStdString(*reason);
    return std::nullopt;
}

void RemoveKilledReportWork(const QString& Target) {
#ifdef Q_OS_UNIX
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    RemoveStaleWorkFolders(Native(QFileInfo(Target).absolutePath()), start);
#else
    Q_UNUSED(Target);
#endif
}

// ---- the work folder ----

struct ReportWorkFolder::State {
    QString Path;
    QString Error;
    bool Placed = false; // it became the target's folder and stays
#ifdef Q_OS_UNIX
    int Dir = -1;    // the folder itself: work in it never goes through a link
    int Record = -1; // locked while the export runs
#endif
    std::vector<RecordEntry> Entries;
};

ReportWorkFolder::ReportWorkFolder(const QString& Target) : m_state(std::make_unique<State>()) {
    KeepRunningPastFileSizeLimit();
    const QString folder = QFileInfo(Target).absolutePath();
#ifdef Q_OS_UNIX
    std::string path;
    int made = -1;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path = Native(folder) + "/" + kWorkPrefix + RandomPart();
        made = ::mkdir(path.c_str(), 0700);
        if (made == 0 || errno != EEXIST)
            break;
    }
    if (made != 0) {
        m_state->Error = ReportErrorText(errno);
        return;
    }
    m_state->Path = FromNative(path);
    m_state->Dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_state->Dir < 0) {
        m_state->Error = ReportErrorText(errno);
        ::rmdir(path.c_str());
        return;
    }
    // Its record is locked for as long as the export runs, so that no other
    // export takes the folder for one left by a killed export.
    m_state->Record = ::openat(m_state->Dir, kRecordName,
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_state->Record < 0 || ::flock(m_state->Record, LOCK_EX) != 0 ||
        !WriteAll(m_state->Record, std::string(kRecordSignature) + "\n"))
        m_state->Error = ReportErrorText(errno); // the destructor removes the folder
#else
    for (int attempt = 0; attempt < kNameAttempts && m_state->Path.isEmpty(); ++attempt) {
        const QString path = folder + QLatin1String("/") + QLatin1String(kWorkPrefix) +
                             QString::fromStdString(RandomPart());
        std::error_code error;
        if (fs::create_directory(fs::path(Native(path)), error)) {
            m_state->Path = path;
        } else if (error) {
            m_state->Error = ReportErrorText(error);
            return;
        }
    }
    QFile record(m_state->Path + QLatin1Char('/') + QLatin1String(kRecordName));
    if (!record.open(QIODevice::WriteOnly) ||
        record.write(QByteArray(kRecordSignature) + '\n') < 0) {
        m_state->Error = record.errorString();
        return;
    }
#endif
}

ReportWorkFolder::~ReportWorkFolder() {
#ifdef Q_OS_UNIX
    if (!m_state->Placed && m_state->Dir >= 0)
        RemoveRecorded(m_state->Dir, m_state->Entries, AT_FDCWD, Native(m_state->Path).c_str());
    if (m_state->Record >= 0)
        ::close(m_state->Record);
    if (m_state->Dir >= 0)
        ::close(m_state->Dir);
#else
    if (!m_state->Placed && !m_state->Path.isEmpty()) {
        std::error_code ignored;
        for (const RecordEntry& e : m_state->Entries)
            fs::remove(fs::path(Native(m_state->Path)) / e.Name, ignored);
        fs::remove(fs::path(Native(m_state->Path)) / kRecordName, ignored);
        fs::remove(fs::path(Native(m_state->Path)), ignored);
    }
#endif
}

bool ReportWorkFolder::IsValid() const {
    return m_state->Error.isEmpty() && !m_state->Path.isEmpty();
}

QString ReportWorkFolder::Error() const {
    return m_state->Error;
}

QString ReportWorkFolder::Path() const {
    return m_state->Path;
}

QString ReportWorkFolder::Add(const QString& Name, QString& Error) {
    const std::string name = Native(Name);
    if (!IsPlainName(name) || name == kRecordName) {
        Error = QStringLiteral("%1 is no name for a file of the report.").arg(Name);
        return {};
    }
#ifdef Q_OS_UNIX
    if (!WriteAll(m_state->Record, name + "\n")) {
        Error = ReportErrorText(errno);
        return {};
    }
#else
    QFile record(m_state->Path + QLatin1Char('/') + QLatin1String(kRecordName));
    if (!record.open(QIODevice::Append) ||
        record.write(QByteArray::fromStdString(name + "\n")) < 0) {
        Error = record.errorString();
        return {};
    }
#endif
    m_state->Entries.push_back({name, -1});
    return m_state->Path + QLatin1Char('/') + Name;
}

bool ReportWorkFolder::MoveOut(const QString& Name, const QString& Target, QString& Error) {
    if (const std::optional<QString> refusal = ReportTargetRefusal(Target)) {
        Error = QStringLiteral("%1 %2.").arg(Shown(Target), *refusal);
        return false;
    }
    std::error_code error;
    fs::rename(fs::path(Native(m_state->Path + QLatin1Char('/') + Name)), fs::path(Native(Target)),
               error);
    if (error) {
        Error = ReportErrorText(error);
        return false;
    }
    return true;
}

namespace {

QString LeftAlone(const QString& Folder, const QString& What) {
    return QStringLiteral("%1 %2; it was left as it is. Move it away or choose another name for "
                          "the report.")
        .arg(Shown(Folder), What);
}

#ifdef Q_OS_UNIX
// What an export may do with the name Folder: take it (Free), replace the
// earlier export's folder there (Ours: Dir is that folder, open, and Entries
// its record), or nothing (Refused, with Error set).
enum class FolderUse { Free, Ours, Refused };
FolderUse UseOfFolder(const QString& Folder, int& Dir, std::vector<RecordEntry>& Entries,
                      QString& Error) {
    const std::string target = Native(Folder);
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return FolderUse::Free;
        Error = ReportErrorText(errno);
        return FolderUse::Refused;
    }
    if (S_ISLNK(info.st_mode)) {
        Error = LeftAlone(Folder, QStringLiteral("is a link"));
        return FolderUse::Refused;
    }
    if (!S_ISDIR(info.st_mode)) {
        Error = LeftAlone(Folder, QStringLiteral("is not a folder"));
        return FolderUse::Refused;
    }
    // An earlier export's pictures: replaced when its record lists everything in it.
    Dir = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Dir < 0) {
        Error =
            LeftAlone(Folder, QStringLiteral("cannot be read (%1)").arg(ReportErrorText(errno)));
        return FolderUse::Refused;
    }
    int record = -1;
    const bool ours =
        ReadFolderRecord(Dir, Entries, false, record) && HoldsOnlyRecorded(Dir, Entries);
    if (record >= 0)
        ::close(record);
    if (!ours) {
        ::close(Dir);
        Dir = -1;
        Error = LeftAlone(Folder, QStringLiteral("holds files this program did not write"));
        return FolderUse::Refused;
    }
    return FolderUse::Ours;
}
#endif

} // namespace

std::optional<QString> ReportFolderRefusal(const QString& Folder) {
#ifdef Q_OS_UNIX
    int dir = -1;
    std::vector<RecordEntry> entries;
    QString error;
    const FolderUse use = UseOfFolder(Folder, dir, entries, error);
    if (dir >= 0)
        ::close(dir);
    if (use == FolderUse::Refused)
        return error;
#else
    Q_UNUSED(Folder);
#endif
    return std::nullopt;
}

bool ReportWorkFolder::BecomeFolder(const QString& Folder, QString& Error) {
    const std::string target = Native(Folder);
#ifdef Q_OS_UNIX
    int old = -1;
    std::vector<RecordEntry> entries;
    switch (UseOfFolder(Folder, old, entries, Error)) {
    case FolderUse::Refused:
        return false;
    case FolderUse::Free:
        if (::rename(Native(m_state->Path).c_str(), target.c_str()) != 0) {
            Error = ReportErrorText(errno);
            return false;
        }
        m_state->Placed = true;
        m_state->Path = Folder;
        return true;
    case FolderUse::Ours:
        break;
    }
    // Set aside under a work folder's name, so that if the program is ended
    // before it is removed, the next export removes it.
    const std::string parent = Native(QFileInfo(Folder).absolutePath());
    std::string aside;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        aside = parent + "/" + kWorkPrefix + RandomPart();
        struct stat taken {};
        if (::lstat(aside.c_str(), &taken) != 0 && errno == ENOENT)
            break;
    }
    if (::rename(target.c_str(), aside.c_str()) != 0) {
        Error = ReportErrorText(errno);
        ::close(old);
        return false;
    }
    if (::rename(Native(m_state->Path).c_str(), target.c_str()) != 0) {
        Error = ReportErrorText(errno);
        ::rename(aside.c_str(), target.c_str());
        ::close(old);
        return false;
    }
    RemoveRecorded(old, entries, AT_FDCWD, aside.c_str());
    ::close(old);
    m_state->Placed = true;
    m_state->Path = Folder;
    return true;
#else
    std::error_code error;
    const fs::file_status status = fs::symlink_status(fs::path(target), error);
    if (fs::exists(status)) {
        if (fs::is_symlink(status)) {
            Error = LeftAlone(Folder, QStringLiteral("is a link"));
            return false;
        }
        QFile record(Folder + QLatin1Char('/') + QLatin1String(kRecordName));
        std::vector<RecordEntry> entries;
        if (!record.open(QIODevice::ReadOnly) ||
            !ParseRecord(record.readAll().toStdString(), entries)) {
            Error = LeftAlone(Folder, QStringLiteral("holds files this program did not write"));
            return false;
        }
        record.close();
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(target), error)) {
            const std::string name = e.path().filename().string();
            bool listed = name == kRecordName;
            for (const RecordEntry& r : entries)
                listed = listed || r.Name == name;
            if (!listed || !e.is_regular_file()) {
                Error = LeftAlone(Folder, QStringLiteral("holds files this program did not write"));
                return false;
            }
        }
        for (const RecordEntry& r : entries)
            fs::remove(fs::path(target) / r.Name, error);
        fs::remove(fs::path(target) / kRecordName, error);
        fs::remove(fs::path(target), error);
    }
    fs::rename(fs::path(Native(m_state->Path)), fs::path(target), error);
    if (error) {
        Error = ReportErrorText(error);
        return false;
    }
    m_state->Placed = true;
    m_state->Path = Folder;
    return true;
#endif
}

// ---- the pages of a picture export ----

QString ReportPageRecord(const QString& Target) {
    const QFileInfo info(Target);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".pages");
}

bool ReplaceEarlierPages(const QString& Target, const QStringList& Pages, ReportWorkFolder& Work,
                         QString& Error) {
    const QString folder = QFileInfo(Target).path();
    const QString recordName = ReportPageRecord(Target);
    std::set<std::string> kept;
    for (const QString& page : Pages)
        kept.insert(Native(QFileInfo(page).fileName()));
    // The earlier pages: only those the record lists, of this user, untouched since.
    QFile earlier(recordName);
    std::vector<RecordEntry> entries;
    if (QFileInfo(recordName).isFile() && !QFileInfo(recordName).isSymLink() &&
        earlier.open(QIODevice::ReadOnly) &&
        ParseRecord(earlier.read(1 << 20).toStdString(), entries)) {
        for (const RecordEntry& e : entries) {
            if (kept.contains(e.Name) || e.Size < 0)
                continue;
            const std::string path = Native(folder) + "/" + e.Name;
#ifdef Q_OS_UNIX
            struct stat info {};
            if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                info.st_uid == ::geteuid() && info.st_size == e.Size)
                ::unlink(path.c_str());
#else
            std::error_code error;
            const fs::file_status status = fs::symlink_status(fs::path(path), error);
            if (fs::is_regular_file(status) &&
                static_cast<long long>(fs::file_size(fs::path(path), error)) == e.Size)
                fs::remove(fs::path(path), error);
#endif
        }
    }
    earlier.close();
    // The new record takes the old one's place in one step.
    std::string text = std::string(kRecordSignature) + "\n";
    for (const QString& page : Pages)
        text += Native(QFileInfo(page).fileName()) + "\t" + std::to_string(QFileInfo(page).size()) +
                "\n";
    const QString written = Work.Add(QStringLiteral("pages"), Error);
    if (written.isEmpty())
        return false;
    QFile record(written);
    if (!record.open(QIODevice::WriteOnly) ||
        record.write(QByteArray::fromStdString(text)) != static_cast<qint64>(text.size()) ||
        !record.flush()) {
        Error = record.errorString();
        return false;
    }
    record.close();
    return Work.MoveOut(QStringLiteral("pages"), recordName, Error);
}

// ---- the window's choice ----

ReportExportChoice ChooseReportExport(const QString& Typed, ReportFormat Chooser) {
    if (const std::optional<ReportFormat> typed = ReportFormatFromName(Typed))
        return {*typed, Typed};
    QString name = Typed;
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return {Chooser, name + QLatin1Char('.') + QLatin1String(ReportFormatOf(Chooser).Extension)};
}

// ---- texts ----

QString ReportShownText(const QString& Text) {
    bool plain = true;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\n' && u != '\t' && u != '\r') || (u >= 0x7F && u <= 0x9F)) {
            plain = false;
            break;
        }
    }
    if (plain)
        return Text;
    // Carriage returns stay: project files end lines with them, and neither
    // format shows them.
    return QString::fromStdString(EscapeControlCharacters(Text.toStdString(), "\n\t\r"));
}

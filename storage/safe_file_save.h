// Replaces a file's content so that a failure at any moment leaves either the
// old file or the new one, never a mix, and never writes anywhere else.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The temporary file beside the target is "<target>" + this + six random characters.
inline constexpr std::string_view SaveTemporaryMarker = ".saving-";

// Writes Content to FileName:
// - a name that is a symbolic link is saved through the link into its target;
// - the new text goes to a temporary file created exclusively, with a name no
//   one can guess, beside the target, and never through a link planted there;
// - it takes over the target's mode (and, where allowed, its owner), is flushed
//   to the disk and then renamed over the target; the folder is synced too;
// - a read-only target is refused, a temporary file of ours left behind by an
//   earlier save that failed is removed, and a file-size limit is a failed
//   write rather than the end of the program.
// Nothing when the file was saved, otherwise the message for the user, naming
// the file and the cause ("disk full", "permission denied").
// NotSaved ends the message of a read-only target.
std::optional<std::string> SaveFileSafely(const std::string& FileName, std::string_view Content,
                                          std::string_view NotSaved = "the project was not saved");

// What a save, or any other output that replaces a file, may write to: a
// regular file or a name not taken yet. Status is the name's, links followed.
// The reason another thing is refused ("is a folder", "is not a regular file"
// for a device, a FIFO or a socket), or nothing when it may be written.
std::optional<std::string> NotReplaceableReason(const std::filesystem::file_status& Status);

// Past a file-size limit a write fails with "File too large" and is reported
// like any other, rather than ending the program. Safe to call many times.
void KeepRunningPastFileSizeLimit();

#ifndef _WIN32
// Writes all of Content to the open file Fd, going on after a write that
// stopped short or was interrupted; false with errno set when it failed.
bool WriteAll(int Fd, std::string_view Content);
#endif

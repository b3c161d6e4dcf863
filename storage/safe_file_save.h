// Replaces a file's content so that a failure at any moment leaves either the
// old file or the new one, never a mix, and never writes anywhere else.
#pragma once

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

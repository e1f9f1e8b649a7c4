#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

/// Replaces `file` with `bytes` so that whoever reads it, even after a crash or a power cut,
/// finds the old file or the new one whole, never a part: the bytes go to a temporary file
/// of this save's own in the same folder ("<file>.tmp.<pid>.<16 hex digits>", made with
/// O_EXCL, so two processes saving at once never write into one another's), are flushed to
/// the disk, and the temporary is renamed over the file, then the folder is flushed. The
/// folder is made when missing. Temporaries that crashed saves of this file left behind are
/// removed first: only regular files of that name form whose process is gone or which are
/// older than any save takes, and the plain "<file>.tmp" of older builds; links, folders
/// and other names are left alone and nothing is followed.
/// Empty on success; else what failed, for a log line, and `file` is unchanged.
std::string ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

/// Renames an unusable `file` out of the way, to "<file><tag><UTC time as YYYYmmdd-HHMMSS>"
/// (with "-2", "-3", ... when that name is taken), so that it is never lost: a parent can
/// still send it in. The new name, or none when the rename failed (`error` says why).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view tag,
                                               std::error_code& error);

}  // namespace engine

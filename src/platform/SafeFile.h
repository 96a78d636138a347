// Replacing a file only once its new content is complete, and reading a whole file.
// The new bytes go to a temporary file in the target's folder that is renamed over
// the target: on Linux an unnamed one, linked under a hidden name no other writer
// holds just before the rename, so a crash leaves nothing behind; elsewhere, or where
// the unnamed file cannot be linked (no /proc), a hidden file of such a name from the
// start. Writers of one target at once never disturb each other: the last complete
// file wins. POSIX systems only.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kv {

// Writes Bytes to Path. A symbolic link keeps pointing where it did: the file it
// points to is replaced; a link that points nowhere or into a loop is refused. A
// replaced file keeps its permission bits; a new one gets the usual ones (0666 less
// the umask). On failure (also past the file size limit, when its signal is ignored)
// returns false with a Croatian Error and leaves any existing file at Path untouched.
[[nodiscard]] bool ReplaceFileContent(const std::string& Path, std::string_view Bytes, std::string& Error);

// No bound on the size of a file read.
inline constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

// The whole content of a regular file of at most MaxBytes; false with a Croatian Error
// naming the file when it cannot be read (missing, no permission, a folder, a device,
// pipe or socket, larger than MaxBytes). Never blocks on a pipe or device: it is
// recognised before it is opened and is not read.
[[nodiscard]] bool ReadFileContent(const std::string& Path, std::string& Bytes, std::string& Error,
                                   std::size_t MaxBytes = kAnySize);

// What tells one file from another under any of its names: its device and inode.
struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  auto operator<=>(const TFileIdentity&) const = default;
};

// The identity of the file Path names, symbolic links followed; false when it names none.
bool FileIdentity(const std::string& Path, TFileIdentity& Identity);

}  // namespace kv

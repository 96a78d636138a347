// Replacing a file only once its new content is complete, and reading a whole file.
// The new bytes go to a temporary file in the target's folder that is renamed over
// the target: on Linux an unnamed one, so a crash leaves nothing behind; elsewhere
// a fixed hidden name per target that the next write reuses. POSIX systems only.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// Writes Bytes to Path. A symbolic link keeps pointing where it did: the file it
// points to is replaced. A replaced file keeps its permission bits; a new one gets
// the usual ones (0666 less the umask). On failure returns false with a Croatian
// Error and leaves any existing file at Path untouched.
bool ReplaceFileContent(const std::string& Path, std::string_view Bytes, std::string& Error);

// The whole content of a file; false with a Croatian Error when it cannot be read
// (missing, no permission, a folder).
bool ReadFileContent(const std::string& Path, std::string& Bytes, std::string& Error);

}  // namespace kv

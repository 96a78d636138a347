// Replacing a file only once its new content is complete: the bytes go to a
// temporary file in the target's folder, which is then renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// Writes `bytes` to `path`. On failure returns false with a Croatian `error`
// and leaves any existing file at `path` untouched.
bool ReplaceFileContent(const std::string& path, std::string_view bytes, std::string& error);

// The whole content of a file; false when it cannot be read.
bool ReadFileContent(const std::string& path, std::string& bytes);

}  // namespace kv

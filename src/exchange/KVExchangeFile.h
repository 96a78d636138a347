// Saving an exchange file in one piece: the whole content replaces the target
// through a temporary file, so a failed save leaves a good file as it was.
#pragma once

#include <functional>
#include <string>

namespace kv {

// Builds the content and writes it to FileName; false with a Croatian Error when the
// content cannot be built (out of memory) or the file cannot be written. No exception
// leaves this function.
[[nodiscard]] bool SaveExchangeFile(const std::string& FileName,
                                    const std::function<std::string()>& MakeContent, std::string& Error);

}  // namespace kv

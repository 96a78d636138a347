// Saving an exchange file in one piece: the whole content replaces the target
// through a temporary file, so a failed save leaves a good file as it was.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// False on any failure; no exception leaves this function.
bool SaveExchangeFile(const std::string& FileName, std::string_view Content);

}  // namespace kv

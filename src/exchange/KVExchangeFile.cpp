#include "exchange/KVExchangeFile.h"

#include <exception>

#include "platform/SafeFile.h"

namespace kv {

bool SaveExchangeFile(const std::string& FileName, std::string_view Content) {
  try {
    std::string error;  // the writers report only the boolean
    return ReplaceFileContent(FileName, Content, error);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kv

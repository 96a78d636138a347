/*
 * Builds the content inside the try, so an exception while building it or writing it becomes a
 * false return with a Croatian message naming the file.
 */
#include "exchange/KVExchangeFile.h"

#include <exception>

#include "platform/SafeFile.h"
#include "platform/SystemError.h"

namespace kv {

bool SaveExchangeFile(const std::string& FileName, const std::function<std::string()>& MakeContent,
                      std::string& Error) {
  try {
    return ReplaceFileContent(FileName, MakeContent(), Error);
  } catch (const std::exception& e) {
    Error = "Datoteka nije spremljena: " + FileName + " (" + ExceptionText(e) + ").";
    return false;
  }
}

}  // namespace kv

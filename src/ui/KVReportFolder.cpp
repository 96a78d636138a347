// The copies of the report pictures beside a page.

#include "ui/KVReportFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/SafeFile.h"

namespace kv {

namespace {

// Copies one picture, unless it is the target itself; false when it could not.
bool CopyPicture(const std::string& From, const std::string& To) {
  std::error_code ec;
  if (std::filesystem::equivalent(From, To, ec)) return true;
  std::string bytes, error;
  return ReadFileContent(From, bytes, error) && ReplaceFileContent(To, bytes, error);
}

}  // namespace

TReportImages CopyPicturesInto(const TReportImages& Pictures, const std::string& Folder) {
  TReportImages copies;
  const auto copy = [&](const std::string& From, std::string& To) {
    To = (std::filesystem::path(Folder) / std::filesystem::path(From).filename()).string();
    // The page still names a picture that could not be copied; it shows without it.
    CopyPicture(From, To);
  };
  copy(Pictures.Logo, copies.Logo);
  copy(Pictures.Geometry, copies.Geometry);
  copy(Pictures.StmModel, copies.StmModel);
  copy(Pictures.Reinforcement, copies.Reinforcement);
  return copies;
}

}  // namespace kv

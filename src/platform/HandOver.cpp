/*
 * Keeps every live THandOver's entry in one process-wide list behind a mutex. The constructor
 * appends the entry and the destructor removes it. The lookups search from the newest entry back,
 * so a later hand-over shadows an earlier one under the same name. Each entry is immutable and
 * held by shared_ptr, and file contents are handed out as shared pointers.
 */
#include "platform/HandOver.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kv {

struct THandOverEntry {
  std::string Document;
  TDocumentProperties Properties;
  TFileContents Files;
};

namespace {

// The open hand-overs, oldest first; projects written side by side open and close
// theirs from several threads.
struct TOpenHandOvers {
  std::mutex Mutex;
  std::vector<std::shared_ptr<const THandOverEntry>> Entries;
};

TOpenHandOvers& Open() {
  static TOpenHandOvers open;
  return open;
}

}  // namespace

THandOver::THandOver(std::string Document, TDocumentProperties Properties, TFileContents Files)
    : Entry(std::make_shared<const THandOverEntry>(
          THandOverEntry{std::move(Document), std::move(Properties), std::move(Files)})) {
  std::lock_guard<std::mutex> lock(Open().Mutex);
  // The object keeps its own pointer, so the destructor can find exactly this entry again.
  Open().Entries.push_back(Entry);
}

THandOver::~THandOver() {
  std::lock_guard<std::mutex> lock(Open().Mutex);
  auto& entries = Open().Entries;
  // The entry is matched by pointer identity, so two hand-overs with the same document name never
  // remove each other's entry.
  entries.erase(std::find(entries.begin(), entries.end(), Entry));
}

std::shared_ptr<const std::string> HandedOverFile(const std::string& Path) {
  std::lock_guard<std::mutex> lock(Open().Mutex);
  const auto& entries = Open().Entries;
  // Searching from the back makes the latest open hand-over win.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    if (const auto file = (*e)->Files.find(Path); file != (*e)->Files.end()) return file->second;
  return nullptr;
}

bool HandedOverProperties(const std::string& Document, TDocumentProperties& Properties) {
  std::lock_guard<std::mutex> lock(Open().Mutex);
  const auto& entries = Open().Entries;
  for (auto e = entries.rbegin(); e != entries.rend(); ++e)
    if ((*e)->Document == Document) {
      Properties = (*e)->Properties;
      return true;
    }
  return false;
}

}  // namespace kv

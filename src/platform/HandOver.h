// What the program hands an automation server in memory beside the calls that make a
// document: the content of files the calls name (a report's pictures, just painted)
// and the properties of the document saved under a name. The built-in word processor
// looks here before it reads a file, so a picture never comes from a file that another
// step wrote or failed to write. Several hand-overs may be open at once (projects
// written side by side), each under its own names; one lasts as long as its object.
// The hand-overs are process-wide by necessity: the word processor is reached only by its
// name and its members' calls, as another program would be, so what goes beside the
// calls cannot travel in them.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace kv {

// Files' contents by path, shared rather than copied (a painted bitmap is megabytes).
using TFileContents = std::map<std::string, std::shared_ptr<const std::string>>;

struct TDocumentProperties {
  std::string Title;
  std::string Creator;  // the program that made the document, with its version
};

struct THandOverEntry;

class THandOver {
 public:
  // Files by their paths, Properties for the document saved under Document.
  THandOver(std::string Document, TDocumentProperties Properties, TFileContents Files);
  ~THandOver();
  THandOver(const THandOver&) = delete;
  THandOver& operator=(const THandOver&) = delete;

 private:
  std::shared_ptr<const THandOverEntry> Entry;
};

// The content handed over under Path (by the latest open hand-over that has it), or
// null when none has.
std::shared_ptr<const std::string> HandedOverFile(const std::string& Path);
// The properties handed over for the document saved under Document; false when none were.
bool HandedOverProperties(const std::string& Document, TDocumentProperties& Properties);

}  // namespace kv

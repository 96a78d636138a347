// System services the program asks of the operating system: how many CPUs this
// process may really use, no death by the file size limit, the temporary folder,
// creating folders, the temporary files to remove at the end, and opening a document with the program the
// desktop has for it. POSIX systems (Linux, the BSDs, macOS).
#pragma once

#include <functional>
#include <string>

namespace kv {

// CPUs this process may run on: its affinity mask, cut down by a cgroup CPU quota
// when one is set (a container limited to 2.5 CPUs gives 3). At least 1.
int UsableCpuCount();

// A write past the file size limit (ulimit -f) then fails with its error, which the
// program reports like a full disk, instead of ending the program by its signal.
void IgnoreFileSizeLimitSignal();

// The system's temporary folder (TMPDIR when set), without a trailing separator.
std::string TempFolder();
// The program's own folder under the temporary folder: "KorvanSTM" in it.
std::string ProgramTempFolder();

// A file the program made in its temporary folder, to be removed when it ends.
void NoteProgramTempFile(const std::string& Path);
// Removes the noted files that still exist, then the program's temporary folder when
// that leaves it empty (another instance's files keep it). Called as the program ends.
void RemoveProgramTempFiles();

// Creates Folder with its missing parents; an existing folder is fine. False with a
// Croatian Error when Folder is no folder afterwards.
[[nodiscard]] bool MakeFolder(const std::string& Folder, std::string& Error);

// Opens the document at Path with the desktop's default program for it and returns
// without waiting for that program. No shell sees the path. False with a Croatian
// Error when the opener cannot be started.
[[nodiscard]] bool OpenDocument(const std::string& Path, std::string& Error);

// What OpenDocument does; tests put a recorder in its place. Returns the one it replaces.
using TDocumentOpener = std::function<bool(const std::string& Path, std::string& Error)>;
TDocumentOpener SetDocumentOpener(TDocumentOpener Opener);

}  // namespace kv

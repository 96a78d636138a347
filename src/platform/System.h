// System services the program asks of the operating system: how many CPUs this
// process may really use, no death by the file size limit, the temporary folder and the
// program's private folder in it, creating folders, and opening a document with the
// program the desktop has for it. POSIX systems (Linux, the BSDs, macOS).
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

// The user's runtime folder, XDG_RUNTIME_DIR without a trailing separator, when it is a
// folder of the user's own that no one else may enter and not a symbolic link; else empty.
std::string UserRuntimeFolder();

// The program's own temporary folder for this run, which only the user can reach: made
// on first use by mkdtemp as "KorvanSTM-XXXXXX", mode 0700, in the user's runtime folder
// when there is one, else in the temporary folder. Every later call of the run, from any
// thread, gets the same folder. When it cannot be made: false with a Croatian Error, and
// no folder that others can write in is used in its place.
[[nodiscard]] bool ProgramTempFolder(std::string& Folder, std::string& Error);

// Removes the program's temporary folder with all that is in it (nothing else is put
// there), when it is still the folder that was made: a symbolic link or another folder
// in its place is left alone, and no link inside it is followed. A later
// ProgramTempFolder makes a new one. Called as the program ends, and at exit in any case.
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

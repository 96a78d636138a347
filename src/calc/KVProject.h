// Project files (.kvs): the input record in millimetres and kN/m and the analysis
// method, as a profile file of sections and keys in Windows-1250. Results are never
// stored. Reading is tolerant of missing and garbled keys, but a file that is no
// project at all is reported.
#pragma once

#include <string>

#include "analysis/KVTruss.h"
#include "design/KVTypes.h"
#include "platform/Profile.h"

namespace kv {

// The extension of project files, without its dot.
inline constexpr char kProjectExtension[] = "kvs";

// Writes every project key in its fixed order; keys already present are replaced,
// other sections and keys stay.
void WriteProject(TProfileFile& Profile, const TKVInput& Input, TMethod Method);
// The defaults, overridden by every key present. Numbers take either decimal mark and
// fall back to their default on an empty or garbled value; a method other than the
// three known ones is read as layout optimisation.
void ReadProject(const TProfileFile& Profile, TKVInput& Input, TMethod& Method);

// The project file on disk: WriteProject over the existing file (if any), saved in one
// replace; false with a Croatian Error, the old file then stays as it was.
bool WriteProjectFile(const std::string& Path, const TKVInput& Input, TMethod Method, std::string& Error);
// ReadProject of the file on disk. False with a Croatian Error, Input and Method then
// at their defaults, when the file cannot be read at all: missing, unreadable, a
// folder, not text (UTF-16, binary), or without a single key of a project.
bool ReadProjectFile(const std::string& Path, TKVInput& Input, TMethod& Method, std::string& Error);

}  // namespace kv

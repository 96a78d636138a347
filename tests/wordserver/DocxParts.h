// The parts of a saved .docx package read back through libzip, for the tests of the
// word processor and of the files written through it (link libzip).
#pragma once

#include <zip.h>

#include <map>
#include <string>

namespace kv::test {

// Every part of a package by name, with its content; empty when Docx is no ZIP archive.
inline std::map<std::string, std::string> DocxParts(const std::string& Docx) {
  std::map<std::string, std::string> parts;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(Docx.data(), Docx.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  const zip_int64_t count = archive ? zip_get_num_entries(archive, 0) : 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_file_t* file = zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0
                           ? zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)
                           : nullptr;
    if (!file) continue;
    std::string bytes(stat.size, '\0');
    if (zip_fread(file, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
      parts[stat.name] = std::move(bytes);
    zip_fclose(file);
  }
  if (archive)
    zip_discard(archive);
  else if (source)
    zip_source_free(source);
  zip_error_fini(&error);
  return parts;
}

// One part of a package; empty when it is missing.
inline std::string DocxPart(const std::string& Docx, const std::string& Name) {
  const std::map<std::string, std::string> parts = DocxParts(Docx);
  const auto part = parts.find(Name);
  return part == parts.end() ? std::string() : part->second;
}

}  // namespace kv::test

// IFC 2x3 export of the designed beam as a STEP physical file: the beam as an
// extruded solid with its opening as a void, every bar of the schedule as a swept
// disk solid, the two materials and the property set "Pset_KorvanSTM".
// Lengths mm, areas m2, volumes m3, masses kg; plain ASCII text, CR LF lines.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reinforcement/KVReinf.h"

namespace kv {

// The line list and entity counter of one file being written, with the routines
// that add entities to it. Entities are numbered #1, #2, ... in writing order.
class TIfcWriter {
 public:
  // Seed of the identifier generator: the clock for an export, fixed in tests.
  explicit TIfcWriter(std::uint64_t Seed);

  std::vector<std::string> Lines;
  int Counter = 0;

  // Adds "#n=Text;" with the next number n and returns n.
  int AddEntity(const std::string& Text);
  static std::string IfcRef(int N);
  // ASCII text in single quotes: Croatian letters reduced, "'" and "\" doubled,
  // "@" (the diameter sign) as "D".
  static std::string IfcString(std::string_view S);
  // Four decimals and a decimal point; a "." is appended when the text has none.
  static std::string IfcNumber(double X);
  // 22 characters of the compressed GlobalId alphabet, the first one "0" to "3".
  std::string IfcGuid();
  int AddPoint2D(double X, double Y);
  int AddPoint3D(double X, double Y, double Z);
  int AddDirection(double X, double Y, double Z);
  // Four corner points and the closed polyline through them; returns the polyline.
  int AddRectangle(double X1, double Y1, double X2, double Y2);
  // Value is the measure already written, e.g. "IFCREAL(1.0000)".
  int AddProperty(const std::string& Name, const std::string& Value);
  // Bar role by the position's description: ".MAIN.", ".LIGATURE.", ".EDGE." or ".USERDEFINED.".
  static std::string BarRole(const std::string& Description);

 private:
  std::mt19937_64 Random;
};

// The complete file as it goes to disk (CR LF after every line). FileName gives
// the name in the header (its folder is dropped); Seed fixes the identifiers.
std::string IfcContent(const std::string& FileName, const TReinfDesign& Design, std::uint64_t Seed);

// Writes IfcContent with a seed from the clock in one replace; false with a Croatian
// Error when the file cannot be written, and then any existing file is left as it was.
[[nodiscard]] bool WriteIfc(const std::string& FileName, const TReinfDesign& Design, std::string& Error);

}  // namespace kv

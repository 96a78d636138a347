/*
 * Writes an IFC 2x3 STEP file for one designed beam as a list of text lines held by a TIfcWriter.
 * IfcContent runs the steps in a fixed order: the header, then the project frame whose entity
 * numbers later steps refer to, then the beam solid with its materials, the property set, one
 * reinforcing bar per bar instance, and last the material and containment relations over the beam
 * and bars. AddEntity numbers entities in writing order, and every reference is to a number an
 * earlier call returned. WriteIfc seeds the identifiers from the clock and saves through
 * SaveExchangeFile.
 */
#include "exchange/KVIfc.h"

#include <chrono>
#include <exception>

#include "exchange/KVExchangeFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"

namespace kv {
namespace {

// Used by IfcNumber for every coordinate, length and property value.
constexpr int kNumberDecimals = 4;
// A bar's area in m2 is small (2.8e-5 for 6 mm): twelve decimals keep eight
// significant digits, where the four decimals of other numbers would keep none.
constexpr int kAreaDecimals = 12;
// Bar areas come in mm2 but the file declares square metres as its area unit, so they are scaled
// by this factor.
constexpr double kMm2ToM2 = 1e-6;
// Sixty-four characters, so an index from 0 to 63 picks one.
constexpr const char* kGuidAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
// Two bits from the first character plus 21 × 6 bits from the rest make 128.
constexpr int kGuidLength = 22;
// Already in single quotes, so it is pasted into the STEP text without IfcString.
constexpr const char* kSteelGrade = "'B500B'";

std::string TwoDigits(int V) {
  // Pads to two digits for the timestamp: 5 gives "05", 12 gives "12".
  return (V < 10 ? "0" : "") + std::to_string(V);
}

// Local date and time as 2024-03-05T14:07:09.
std::string TimeStamp(const TLocalTime& T) {
  return std::to_string(T.Year) + "-" + TwoDigits(T.Month) + "-" + TwoDigits(T.Day) + "T" +
         TwoDigits(T.Hour) + ":" + TwoDigits(T.Minute) + ":" + TwoDigits(T.Second);
}

// The chosen file name without its folder; both separators of the desktop platform count.
std::string BareFileName(const std::string& FileName) {
  // For "C:\proj\greda.ifc" the last separator is the backslash before "greda", so the header gets
  // "greda.ifc"; a name without a separator is kept whole.
  const std::size_t slash = FileName.find_last_of("/\\");
  return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

// Comma-separated references, e.g. {3, 5} gives "#3,#5"; an empty list gives an empty string.
std::string RefList(const std::vector<int>& Numbers) {
  std::string out;
  for (int n : Numbers) {
    if (!out.empty()) out += ',';
    out += TIfcWriter::IfcRef(n);
  }
  return out;
}

// Entity numbers later entities refer to.
struct TIfcFrame {
  // Every rooted entity written after the project refers to this owner history.
  int OwnerHistory = 0;
  // Reused by WriteBeam for the extrusion direction and the placement's X axis.
  int ZAxis = 0, XAxis = 0;
  int World = 0;    // the world placement, used by every local placement
  int Context = 0;  // geometric representation context
  int Storey = 0;
  // The parent of the beam's placement and of each bar's placement.
  int BeamPlacement = 0;
  // Zero until WriteBeam fills it; the property set and containment relations refer to it, so they
  // must come after WriteBeam.
  int Beam = 0;
  // Zero until WriteBeam fills it; WriteContainment associates the bars with it.
  int Steel = 0;  // the reinforcing steel's material
};

// Writes the STEP header and opens the DATA section, which IfcContent later closes with ENDSEC.
void WriteHeaderSection(TIfcWriter& W, const std::string& FileName, const TLocalTime& Now) {
  const std::string program = TIfcWriter::IfcString(kProgramName);
  W.Lines.push_back("ISO-10303-21;");
  W.Lines.push_back("HEADER;");
  W.Lines.push_back("FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');");
  // The timestamp uses the same Now as the owner history, so both record the same moment.
  W.Lines.push_back("FILE_NAME(" + TIfcWriter::IfcString(BareFileName(FileName)) + ",'" + TimeStamp(Now) +
                    "',(''),(" + program + ")," + program + "," + TIfcWriter::IfcString(ProgramTitle()) +
                    ",'');");
  W.Lines.push_back("FILE_SCHEMA(('IFC2X3'));");
  W.Lines.push_back("ENDSEC;");
  W.Lines.push_back("DATA;");
}

// Owner, units, world placement, context, project, site, building and storey.
TIfcFrame WriteProject(TIfcWriter& W, const TKVInput& In, const TLocalTime& Now) {
  const auto ref = TIfcWriter::IfcRef;
  // Each call draws a new identifier from the writer's generator and quotes it.
  const auto guid = [&W] { return "'" + W.IfcGuid() + "'"; };
  const std::string program = TIfcWriter::IfcString(kProgramName);
  const std::string project = TIfcWriter::IfcString(In.Project);
  TIfcFrame f;

  const int person = W.AddEntity("IFCPERSON($,'',$,$,$,$,$,$)");
  const int organisation = W.AddEntity("IFCORGANIZATION($," + program + ",$,$,$)");
  const int owner = W.AddEntity("IFCPERSONANDORGANIZATION(" + ref(person) + "," + ref(organisation) + ",$)");
  const int application =
      W.AddEntity("IFCAPPLICATION(" + ref(organisation) + "," + TIfcWriter::IfcString(kProgramVersion) + "," +
                  program + ",'KorvanSTM')");
  f.OwnerHistory = W.AddEntity("IFCOWNERHISTORY(" + ref(owner) + "," + ref(application) +
                               ",$,.ADDED.,$,$,$," + std::to_string(SecondsSince1970(Now)) + ")");
  const std::string history = ref(f.OwnerHistory);

  std::vector<int> units;
  // Lengths in millimetres match the model dimensions and bar points; areas, volumes and masses
  // use m2, m3 and kg for the property and bar values.
  units.push_back(W.AddEntity("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)"));
  units.push_back(W.AddEntity("IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.)"));
  units.push_back(W.AddEntity("IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.)"));
  units.push_back(W.AddEntity("IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.)"));
  units.push_back(W.AddEntity("IFCSIUNIT(*,.MASSUNIT.,.KILO.,.GRAM.)"));
  const int unitAssignment = W.AddEntity("IFCUNITASSIGNMENT((" + RefList(units) + "))");

  const int origin = W.AddPoint3D(0, 0, 0);
  f.ZAxis = W.AddDirection(0, 0, 1);
  f.XAxis = W.AddDirection(1, 0, 0);
  // The world placement sits at the origin with global Z and X axes, and every local placement
  // below reuses it.
  f.World = W.AddEntity("IFCAXIS2PLACEMENT3D(" + ref(origin) + "," + ref(f.ZAxis) + "," + ref(f.XAxis) + ")");
  const std::string world = ref(f.World);
  // A three-dimensional model context with precision 1.E-05, set in the world placement.
  f.Context = W.AddEntity("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," + world + ",$)");
  const int projectEntity = W.AddEntity("IFCPROJECT(" + guid() + "," + history + "," + project +
                                        ",$,$,$,$,(" + ref(f.Context) + ")," + ref(unitAssignment) + ")");

  const int sitePlacement = W.AddEntity("IFCLOCALPLACEMENT($," + world + ")");
  const int site = W.AddEntity("IFCSITE(" + guid() + "," + history + ",'Lokacija',$,$," + ref(sitePlacement) +
                               ",$,$,.ELEMENT.,$,$,$,$,$)");
  const int buildingPlacement = W.AddEntity("IFCLOCALPLACEMENT(" + ref(sitePlacement) + "," + world + ")");
  const int building = W.AddEntity("IFCBUILDING(" + guid() + "," + history + "," + project + ",$,$," +
                                   ref(buildingPlacement) + ",$,$,.ELEMENT.,$,$,$)");
  const int storeyPlacement = W.AddEntity("IFCLOCALPLACEMENT(" + ref(buildingPlacement) + "," + world + ")");
  f.Storey = W.AddEntity("IFCBUILDINGSTOREY(" + guid() + "," + history + ",'Etaza',$,$," +
                         ref(storeyPlacement) + ",$,$,.ELEMENT.,0.)");
  // Three aggregation relations chain project to site, site to building, and building to storey.
  for (const auto& [whole, part] :
       {std::pair{projectEntity, site}, std::pair{site, building}, std::pair{building, f.Storey}})
    W.AddEntity("IFCRELAGGREGATES(" + guid() + "," + history + ",$,$," + ref(whole) + ",(" + ref(part) +
                "))");
  // Every placement in the chain reuses the world axes at the origin, so it adds no offset: a bar
  // point (100, 0, 50) ends at global (100, 0, 50).
  f.BeamPlacement = W.AddEntity("IFCLOCALPLACEMENT(" + ref(storeyPlacement) + "," + world + ")");
  return f;
}

// The elevation with its opening as a void, extruded across the thickness so that
// it fills -b/2 <= Y <= b/2 in the frame of the bar points; then the materials.
void WriteBeam(TIfcWriter& W, const TKVInput& In, const TReinfDesign& Design, TIfcFrame& F) {
  const auto ref = TIfcWriter::IfcRef;
  const std::string element = TIfcWriter::IfcString(In.Element);
  // The profile is the full elevation from (0, 0) to (L, H).
  const int outline = W.AddRectangle(0, 0, In.L, In.H);
  int profile;
  if (In.HasOpening) {
    const int opening = W.AddRectangle(In.OpX, In.OpY, In.OpX + In.OpW, In.OpY + In.OpH);
    profile = W.AddEntity("IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.," + element + "," + ref(outline) + ",(" +
                          ref(opening) + "))");
  } else {
    profile = W.AddEntity("IFCARBITRARYCLOSEDPROFILEDEF(.AREA.," + element + "," + ref(outline) + ")");
  }
  // The extrusion starts on the face at Y = b/2.
  const int face = W.AddPoint3D(0, In.b / 2, 0);
  // With local Z along -Y and local X along global X, local Y is Z × X = global Z, so the
  // profile's height runs up global Z and extruding b along local Z reaches Y = -b/2.
  const int normal = W.AddDirection(0, -1, 0);
  const int position =
      W.AddEntity("IFCAXIS2PLACEMENT3D(" + ref(face) + "," + ref(normal) + "," + ref(F.XAxis) + ")");
  const int solid = W.AddEntity("IFCEXTRUDEDAREASOLID(" + ref(profile) + "," + ref(position) + "," +
                                ref(F.ZAxis) + "," + TIfcWriter::IfcNumber(In.b) + ")");
  const int shape =
      W.AddEntity("IFCSHAPEREPRESENTATION(" + ref(F.Context) + ",'Body','SweptSolid',(" + ref(solid) + "))");
  const int product = W.AddEntity("IFCPRODUCTDEFINITIONSHAPE($,$,(" + ref(shape) + "))");
  // Plain ASCII text is written directly as a quoted string.
  const char* const description = In.HasOpening ? "'Zidni nosac s otvorom'" : "'Zidni nosac'";
  F.Beam =
      W.AddEntity("IFCBEAM('" + W.IfcGuid() + "'," + ref(F.OwnerHistory) + "," + element + "," + description +
                  ",'DeepBeam'," + ref(F.BeamPlacement) + "," + ref(product) + "," + element + ")");
  // Only the concrete material is associated with the beam here; the steel is associated with the
  // bars in WriteContainment.
  const int concrete = W.AddEntity("IFCMATERIAL(" + TIfcWriter::IfcString(Design.Material.Name) + ")");
  F.Steel = W.AddEntity("IFCMATERIAL(" + std::string(kSteelGrade) + ")");
  W.AddEntity("IFCRELASSOCIATESMATERIAL('" + W.IfcGuid() + "'," + ref(F.OwnerHistory) + ",$,$,(" +
              ref(F.Beam) + ")," + ref(concrete) + ")");
}

// Attaches design results to the beam as single-value properties gathered in one property set.
void WritePropertySet(TIfcWriter& W, const TReinfDesign& Design, const TIfcFrame& F) {
  const auto r = TIfcWriter::IfcNumber;
  const auto label = [](const std::string& Text) { return "IFCLABEL(" + TIfcWriter::IfcString(Text) + ")"; };
  std::vector<int> properties;
  properties.push_back(W.AddProperty("ConcreteClass", label(Design.Material.Name)));
  properties.push_back(W.AddProperty("ConcreteVolume", "IFCVOLUMEMEASURE(" + r(Design.ConcreteVolume) + ")"));
  properties.push_back(W.AddProperty("ReinforcementMass", "IFCMASSMEASURE(" + r(Design.TotalMass) + ")"));
  properties.push_back(W.AddProperty("ReinforcementRatio_kg_m3", "IFCREAL(" + r(Design.SteelPerM3) + ")"));
  // Four 16 mm bars format as "4@16", which IfcString turns into "'4D16'".
  properties.push_back(
      W.AddProperty("MainTie", label(Format("%d@%.0f", {Design.MainTie.Count, Design.MainTie.Diameter}))));
  properties.push_back(
      W.AddProperty("TotalDesignLoad_kN", "IFCREAL(" + r(Design.Model.Loads.TotalLoadEd) + ")"));
  // K1 carries every load; the struts' utilisation is the largest of every combination.
  properties.push_back(
      W.AddProperty("MaxStrutUtilisation", "IFCREAL(" + r(Design.Check(TCheckKind::Strut).Util) + ")"));
  // An already quoted ASCII label, so it bypasses IfcString.
  properties.push_back(W.AddProperty("DesignMethod", "IFCLABEL('Strut-and-tie, HRN EN 1992-1-1')"));
  const int set = W.AddEntity("IFCPROPERTYSET('" + W.IfcGuid() + "'," + TIfcWriter::IfcRef(F.OwnerHistory) +
                              ",'Pset_KorvanSTM',$,(" + RefList(properties) + "))");
  W.AddEntity("IFCRELDEFINESBYPROPERTIES('" + W.IfcGuid() + "'," + TIfcWriter::IfcRef(F.OwnerHistory) +
              ",$,$,(" + TIfcWriter::IfcRef(F.Beam) + ")," + TIfcWriter::IfcRef(set) + ")");
}

// Every bar as a swept disk along its polyline (n points take n + 6 entities);
// returns the numbers of the bar entities in writing order.
std::vector<int> WriteBars(TIfcWriter& W, const TReinfDesign& Design, const TIfcFrame& F) {
  const auto ref = TIfcWriter::IfcRef;
  const auto r = TIfcWriter::IfcNumber;
  const std::string history = ref(F.OwnerHistory);
  // The placement text is built once; each bar still gets its own placement entity from it.
  const std::string beamPlacement = "IFCLOCALPLACEMENT(" + ref(F.BeamPlacement) + "," + ref(F.World) + ")";
  const std::string shapeHead = "IFCSHAPEREPRESENTATION(" + ref(F.Context) + ",'Body','AdvancedSweptSolid',(";
  std::vector<int> bars;
  for (const TPosition& pos : Design.Positions) {
    // Data every bar of the position carries, from the name to the bar role.
    const std::string name = TIfcWriter::IfcString(Format("Poz %d", {pos.Number}));
    // Fills the bar's Description and ObjectType: the position text and the bar shape name.
    const std::string data =
        TIfcWriter::IfcString(Format("%s - D%.0f L=%.0f", {pos.Description, pos.Diameter, pos.Length})) +
        "," + TIfcWriter::IfcString(BarShapeName(pos.Shape));
    // Tag, steel grade, nominal diameter, cross-section area, bar length, role and surface, shared
    // by all bars of the position.
    const std::string tail = TIfcWriter::IfcString(std::to_string(pos.Number)) + "," + kSteelGrade + "," +
                             r(pos.Diameter) + "," +
                             FloatToTextPoint(BarArea(pos.Diameter) * kMm2ToM2, kAreaDecimals) + "," +
                             r(pos.Length) + "," + TIfcWriter::BarRole(pos.Description) + ",.TEXTURED.)";
    // A swept disk's radius is half the diameter: 12 mm gives "6.0000".
    const std::string radius = r(pos.Diameter / 2);
    for (const TBarInst& bar : pos.Bars) {
      std::vector<int> points;
      points.reserve(bar.Pts.size());
      for (const TBarPoint& p : bar.Pts)
        points.push_back(W.AddPoint3D(p.X, p.Y, p.Z));
      const int polyline = W.AddEntity("IFCPOLYLINE((" + RefList(points) + "))");
      // A polyline's parameter runs one unit per segment, so the sweep ends at the segment count:
      // four points give 3; no points give 0.
      const double segments = points.empty() ? 0.0 : static_cast<double>(points.size() - 1);
      const int solid =
          W.AddEntity("IFCSWEPTDISKSOLID(" + ref(polyline) + "," + radius + ",$,0.," + r(segments) + ")");
      const int shape = W.AddEntity(shapeHead + ref(solid) + "))");
      const int product = W.AddEntity("IFCPRODUCTDEFINITIONSHAPE($,$,(" + ref(shape) + "))");
      const int placement = W.AddEntity(beamPlacement);
      bars.push_back(W.AddEntity("IFCREINFORCINGBAR('" + W.IfcGuid() + "'," + history + "," + name + "," +
                                 data + "," + ref(placement) + "," + ref(product) + "," + tail));
    }
  }
  return bars;
}

void WriteContainment(TIfcWriter& W, const std::vector<int>& Bars, const TIfcFrame& F) {
  const std::string history = TIfcWriter::IfcRef(F.OwnerHistory);
  // Skipped without bars, so no material relation with an empty object list is written.
  if (!Bars.empty())
    W.AddEntity("IFCRELASSOCIATESMATERIAL('" + W.IfcGuid() + "'," + history + ",$,$,(" + RefList(Bars) +
                ")," + TIfcWriter::IfcRef(F.Steel) + ")");
  // The beam is always contained in the storey, with the bars after it.
  std::vector<int> contents{F.Beam};
  contents.insert(contents.end(), Bars.begin(), Bars.end());
  W.AddEntity("IFCRELCONTAINEDINSPATIALSTRUCTURE('" + W.IfcGuid() + "'," + history + ",$,$,(" +
              RefList(contents) + ")," + TIfcWriter::IfcRef(F.Storey) + ")");
}

}  // namespace

// The same seed gives the same identifiers, so output from a fixed seed can be compared byte for
// byte.
TIfcWriter::TIfcWriter(std::uint64_t Seed) : Random(Seed) {}

// Counter starts at 0, so the first entity is #1, and numbers are never reused.
int TIfcWriter::AddEntity(const std::string& Text) {
  ++Counter;
  Lines.push_back(IfcRef(Counter) + "=" + Text + ";");
  return Counter;
}

std::string TIfcWriter::IfcRef(int N) {
  return "#" + std::to_string(N);
}

// STEP strings double the apostrophe and the backslash: Kat 'A' becomes 'Kat ''A'''.
std::string TIfcWriter::IfcString(std::string_view S) {
  std::string out = "'";
  for (char ch : AsciiText(S)) {
    if (ch == '@')
      out += 'D';
    else if (ch == '\'')
      out += "''";
    else if (ch == '\\')
      out += "\\\\";
    else
      out += ch;
  }
  return out + "'";
}

// STEP reads a number without a decimal point as an integer, so 5 is written "5.".
std::string TIfcWriter::IfcNumber(double X) {
  std::string text = FloatToTextPoint(X, kNumberDecimals);
  if (text.find('.') == std::string::npos) text += '.';
  return text;
}

std::string TIfcWriter::IfcGuid() {
  constexpr unsigned kFirstChoices = 4;  // "0" to "3": the top two bits of 128
  constexpr unsigned kChoices = 64;      // divides 2^64, so the remainder is unbiased
  std::string guid;
  guid.reserve(kGuidLength);
  // Only the first four alphabet characters, so the 22 characters carry exactly 128 bits.
  guid += kGuidAlphabet[Random() % kFirstChoices];
  for (int i = 1; i < kGuidLength; ++i)
    guid += kGuidAlphabet[Random() % kChoices];
  return guid;
}

int TIfcWriter::AddPoint2D(double X, double Y) {
  return AddEntity("IFCCARTESIANPOINT((" + IfcNumber(X) + "," + IfcNumber(Y) + "))");
}

int TIfcWriter::AddPoint3D(double X, double Y, double Z) {
  return AddEntity("IFCCARTESIANPOINT((" + IfcNumber(X) + "," + IfcNumber(Y) + "," + IfcNumber(Z) + "))");
}

int TIfcWriter::AddDirection(double X, double Y, double Z) {
  return AddEntity("IFCDIRECTION((" + IfcNumber(X) + "," + IfcNumber(Y) + "," + IfcNumber(Z) + "))");
}

int TIfcWriter::AddRectangle(double X1, double Y1, double X2, double Y2) {
  // The corners run (X1,Y1), (X2,Y1), (X2,Y2), (X1,Y2); repeating the first closes the polyline
  // with five references over four points.
  std::vector<int> corners{AddPoint2D(X1, Y1), AddPoint2D(X2, Y1), AddPoint2D(X2, Y2), AddPoint2D(X1, Y2)};
  corners.push_back(corners.front());
  return AddEntity("IFCPOLYLINE((" + RefList(corners) + "))");
}

int TIfcWriter::AddProperty(const std::string& Name, const std::string& Value) {
  // The unit is left unset; the measure type in Value carries the kind.
  return AddEntity("IFCPROPERTYSINGLEVALUE(" + IfcString(Name) + ",$," + Value + ",$)");
}

std::string TIfcWriter::BarRole(const std::string& Description) {
  // The search is case-sensitive and checks the parts in order: a description holding both "rub"
  // and "otvor" is ".EDGE.", and "zatega" wins over all.
  const auto has = [&Description](const char* Part) { return Description.find(Part) != std::string::npos; };
  if (has("zatega")) return ".MAIN.";
  if (has("ukosnice")) return ".LIGATURE.";
  if (has("rub")) return ".EDGE.";
  if (has("otvor")) return ".MAIN.";
  return ".USERDEFINED.";
}

std::string IfcContent(const std::string& FileName, const TReinfDesign& Design, std::uint64_t Seed) {
  TIfcWriter w(Seed);
  const TKVInput input = Design.Input;
  // One reading of the clock serves both the header timestamp and the owner history.
  const TLocalTime now = LocalNow();
  WriteHeaderSection(w, FileName, now);
  TIfcFrame frame = WriteProject(w, input, now);
  WriteBeam(w, input, Design, frame);
  WritePropertySet(w, Design, frame);
  const std::vector<int> bars = WriteBars(w, Design, frame);
  WriteContainment(w, bars, frame);
  w.Lines.push_back("ENDSEC;");
  w.Lines.push_back("END-ISO-10303-21;");

  // Each line adds two bytes for CR LF, so the content is reserved once at its final size.
  std::size_t size = 0;
  for (const std::string& line : w.Lines)
    size += line.size() + 2;
  std::string content;
  content.reserve(size);
  for (const std::string& line : w.Lines) {
    content += line;
    content += "\r\n";
  }
  return content;
}

bool WriteIfc(const std::string& FileName, const TReinfDesign& Design, std::string& Error) {
  // The clock's tick count as the seed gives each export new identifiers.
  const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // IfcContent runs inside SaveExchangeFile, so an exception while building the content also ends
  // as a false return with Error.
  return SaveExchangeFile(
      FileName, [&] { return IfcContent(FileName, Design, seed); }, Error);
}

}  // namespace kv

/*
 * Checks the IFC2X3 export of a designed beam. TIfcWriter's helpers for numbers, strings,
 * references, identifiers, bar roles and entity numbering are checked directly; whole files from
 * IfcContent are parsed back with the test STEP reader and compared line by line, or walked
 * reference by reference down to each bar's polyline. The fixture fixes the local clock so the
 * header time and owner history are known, the seed makes identifiers repeatable, and MaskGuids
 * hides them where two exports are compared. The IfcFile fixture writes through WriteIfc in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StepReader.h"
#include "exchange/KVIfc.h"
#include "platform/Clock.h"
#include "platform/SafeFile.h"
#include "reinforcement/ReinfTestSupport.h"

namespace kv {
namespace {

using test::ReadStep;
using test::TStepEntity;
using test::TStepFile;
using test::TStepValue;

// Seed for the identifier generator; the same seed gives the same identifiers, so whole lines can
// be compared.
constexpr std::uint64_t kSeed = 20240305;
constexpr double kFileRounding = 0.00005;  // half the last of four decimals

// A model and its design; the design refers to the model, so both stay together.
// The writer reads whatever the design holds, so the design is made even when the
// analysis reports a failure (the analysis tests judge the solution).
struct TDesigned {
  // With SplitAsReq > 0, every column load asks for that much splitting steel (mm2).
  explicit TDesigned(const TKVInput& Input, double SplitAsReq = 0) : Model(Input), Design(Model) {
    static_cast<void>(Model.Solve());  // the analysis tests judge the solution
    // Splitting steel is asked for after the analysis and before Design, so the design lays
    // splitting bars.
    if (SplitAsReq > 0) test::AskSplittingSteel(Model, SplitAsReq);
    Design.Design();
  }
  // Model is declared before Design so it is built first; Design's constructor receives it in the
  // initialiser list.
  TTrussModel Model;
  TReinfDesign Design;
};

TKVInput DefaultBeam() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

TKVInput NoOpening() {
  TKVInput in = DefaultBeam();
  in.HasOpening = false;
  return in;
}

// Built once on first use and shared by every case that reads it; the case that changes a design
// copies it first.
const TDesigned& DefaultDesign() {
  static const TDesigned designed(DefaultBeam());
  return designed;
}

const TDesigned& NoOpeningDesign() {
  static const TDesigned designed(NoOpening());
  return designed;
}

class Ifc : public testing::Test {
 protected:
  // A fixed clock makes the header timestamp and the owner-history seconds known; TearDown clears
  // the fixed time again.
  void SetUp() override { SetFixedLocalTime(TLocalTime{2024, 3, 5, 14, 7, 9}); }
  void TearDown() override { SetFixedLocalTime(std::nullopt); }

  // Parses the generated content; each reader error becomes a failure, but the parsed file is
  // still returned.
  static TStepFile Read(const TReinfDesign& Design, const std::string& FileName = "nosac.ifc",
                        std::uint64_t Seed = kSeed) {
    TStepFile f = ReadStep(IfcContent(FileName, Design, Seed));
    for (const std::string& e : f.Errors)
      ADD_FAILURE() << e;
    return f;
  }
};

// The 64 characters of compressed IFC identifiers, 22 of which make one identifier.
const std::string kGuidAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

// Every identifier, the first value of its entity, replaced by g.
std::string MaskGuids(const std::string& Content) {
  // Looks at each "('" and replaces the 22 characters after it with g only when all of them are
  // from the alphabet and "'," follows; for example IFCPROJECT('<22 characters>',#5,... becomes
  // IFCPROJECT('g',#5,.... Other quoted strings stay as they are.
  constexpr std::size_t kGuidLength = 22;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = Content.find("('"); at != std::string::npos; at = Content.find("('", at + 1)) {
    const std::size_t start = at + 2;
    // The bounds check comes first, so compare never reads past the end of the content.
    if (start + kGuidLength + 2 > Content.size() || Content.compare(start + kGuidLength, 2, "',") != 0)
      continue;
    if (Content.substr(start, kGuidLength).find_first_not_of(kGuidAlphabet) != std::string::npos) continue;
    out += Content.substr(from, start - from) + "g";
    // from marks the end of the last identifier replaced, so the text between hits is copied once.
    from = start + kGuidLength;
  }
  return out + Content.substr(from);
}

// One IFCREINFORCINGBAR is expected per bar instance, so the count sums instances over all
// positions.
int TotalBars(const TReinfDesign& Design) {
  int n = 0;
  for (const TPosition& p : Design.Positions)
    n += static_cast<int>(p.Bars.size());
  return n;
}

// Pointers into F.Entities; they stay valid only while F lives unchanged.
std::vector<const TStepEntity*> OfType(const TStepFile& F, const std::string& Type) {
  std::vector<const TStepEntity*> out;
  for (const TStepEntity& e : F.Entities)
    if (e.Type == Type) out.push_back(&e);
  return out;
}

// The polyline of a bar: bar -> product shape -> shape representation -> swept disk -> polyline.
const TStepEntity& SweptDisk(const TStepFile& F, const TStepEntity& Bar) {
  // Args[6] is the bar's representation; the first representation of the product and the first
  // item of that shape are followed.
  const TStepEntity& product = F.Deref(Bar.Args[6]);
  const TStepEntity& shape = F.Deref(product.Args[2].Items[0]);
  return F.Deref(shape.Args[3].Items[0]);
}

TEST(IfcRoutines, NumbersStringsAndReferences) {
  // Numbers carry four decimals: 0.00004 rounds to 0.0000, while 1e16 switches to the exponent
  // form.
  EXPECT_EQ(TIfcWriter::IfcNumber(7000), "7000.0000");
  EXPECT_EQ(TIfcWriter::IfcNumber(-91), "-91.0000");
  EXPECT_EQ(TIfcWriter::IfcNumber(0.00004), "0.0000");
  EXPECT_EQ(TIfcWriter::IfcNumber(1e16), "1.00000000000000E+016");
  EXPECT_EQ(TIfcWriter::IfcRef(58), "#58");

  struct Case {
    const char* in;
    const char* out;
  };
  // Strings become quoted ASCII: Croatian letters lose their marks, '@' turns into D, apostrophes
  // and backslashes are doubled, CR and LF vanish, double quotes stay.
  const Case cases[] = {
      {"Zidni nosač ZN-1", "'Zidni nosac ZN-1'"},
      {"6@16", "'6D16'"},
      {"Zgrada \"Ivo's\"", "'Zgrada \"Ivo''s\"'"},
      {"čćšžđ ČĆŠŽĐ", "'ccszd CCSZD'"},
      {"C:\\mapa", "'C:\\\\mapa'"},
      {"red\r\nnovi", "'rednovi'"},
      {"", "''"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TIfcWriter::IfcString(c.in), c.out) << c.in;
}

TEST(IfcRoutines, EntitiesAreNumberedInWritingOrder) {
  TIfcWriter w(kSeed);
  // Each added entity takes the next number and returns it.
  EXPECT_EQ(w.AddEntity("IFCPERSON($,'',$,$,$,$,$,$)"), 1);
  EXPECT_EQ(w.AddPoint3D(0, 125, -0.5), 2);
  EXPECT_EQ(w.AddDirection(0, -1, 0), 3);
  // A rectangle writes its four corners (#4 to #7) first and then the polyline, which repeats the
  // first corner to close and whose number is returned.
  EXPECT_EQ(w.AddRectangle(0, 0, 7000, 3000), 8);
  EXPECT_EQ(w.AddProperty("MainTie", "IFCLABEL('6D16')"), 9);
  // Counter holds the last number given.
  EXPECT_EQ(w.Counter, 9);
  EXPECT_EQ(w.Lines, (std::vector<std::string>{
                         "#1=IFCPERSON($,'',$,$,$,$,$,$);",
                         "#2=IFCCARTESIANPOINT((0.0000,125.0000,-0.5000));",
                         "#3=IFCDIRECTION((0.0000,-1.0000,0.0000));",
                         "#4=IFCCARTESIANPOINT((0.0000,0.0000));",
                         "#5=IFCCARTESIANPOINT((7000.0000,0.0000));",
                         "#6=IFCCARTESIANPOINT((7000.0000,3000.0000));",
                         "#7=IFCCARTESIANPOINT((0.0000,3000.0000));",
                         "#8=IFCPOLYLINE((#4,#5,#6,#7,#4));",
                         "#9=IFCPROPERTYSINGLEVALUE('MainTie',$,IFCLABEL('6D16'),$);",
                     }));
}

TEST(IfcRoutines, GuidsAreCompressedGlobalIdsFromTheSeed) {
  TIfcWriter a(kSeed), b(kSeed), c(kSeed + 1);
  std::set<std::string> seen;
  std::set<char> firsts;
  for (int i = 0; i < 200; ++i) {
    const std::string g = a.IfcGuid();
    ASSERT_EQ(g.size(), 22u);
    EXPECT_EQ(g.find_first_not_of(kGuidAlphabet), std::string::npos) << g;
    // Compressed IFC identifiers pack 128 bits into 22 six-bit characters, so the first character
    // carries only two bits and is one of 0 to 3; 200 identifiers are expected to hit all four.
    EXPECT_NE(std::string("0123").find(g[0]), std::string::npos) << g;
    firsts.insert(g[0]);
    seen.insert(g);
    EXPECT_EQ(b.IfcGuid(), g) << "the same seed gives the same identifiers";
    // The neighbouring seed gives a different identifier at every step.
    EXPECT_NE(c.IfcGuid(), g);
  }
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(firsts.size(), 4u);
}

TEST(IfcRoutines, BarRoleOfEveryDescription) {
  struct Case {
    const char* description;
    const char* role;
  };
  const Case cases[] = {
      {"glavna donja zatega", ".MAIN."},
      {"gornji rub", ".EDGE."},
      {"horizontalna mreža", ".USERDEFINED."},
      {"horiz. mreža lijevo od otvora", ".MAIN."},
      {"horiz. mreža desno od otvora", ".MAIN."},
      {"vertikalna mreža (U)", ".USERDEFINED."},
      {"vert. mreža ispod otvora (U)", ".MAIN."},
      {"vert. mreža iznad otvora", ".MAIN."},
      {"ispod otvora", ".MAIN."},
      {"iznad otvora (nadvoj)", ".MAIN."},
      {"vertikalno uz otvor", ".MAIN."},
      {"kose u kutovima otvora (2 po kutu)", ".MAIN."},
      {"U-šipke - krajevi i bokovi otvora", ".MAIN."},
      {"U-kape - vrh zida i rubovi otvora", ".EDGE."},
      {"U-šipke - krajevi nosača", ".USERDEFINED."},
      {"U-kape - gornji rub zida", ".EDGE."},
      {"U-spone - cijepanje ispod sile 2", ".USERDEFINED."},
      {"ukosnice", ".LIGATURE."},
      {"Zatega", ".USERDEFINED."},  // the tests are case-sensitive
  };
  // The role comes from the description text; matching is case-sensitive, so the capitalised
  // "Zatega" falls to .USERDEFINED..
  for (const Case& c : cases)
    EXPECT_EQ(TIfcWriter::BarRole(c.description), c.role) << c.description;
}

TEST_F(Ifc, HeaderLines) {
  const TStepFile f = Read(DefaultDesign().Design, "/tmp/projekti/Nosač 'A'.ifc");
  // The seven lines before the first entity: the file name is cut to its last component and made
  // ASCII with the apostrophes doubled, and the time is the fixed clock's.
  ASSERT_GE(f.Lines.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(f.Lines.begin(), f.Lines.begin() + 7),
            (std::vector<std::string>{
                "ISO-10303-21;",
                "HEADER;",
                "FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');",
                "FILE_NAME('Nosac ''A''.ifc','2024-03-05T14:07:09',(''),('Korvan STM'),'Korvan STM',"
                "'Korvan STM 2.0 - zidni nosac s otvorom','');",
                "FILE_SCHEMA(('IFC2X3'));",
                "ENDSEC;",
                "DATA;",
            }));
  EXPECT_EQ(f.Lines[f.Lines.size() - 2], "ENDSEC;");
  EXPECT_EQ(f.Lines.back(), "END-ISO-10303-21;");
  // A backslash path is cut to its file name as well.
  EXPECT_EQ(Read(DefaultDesign().Design, "C:\\Projekti\\zn1.ifc").Header[1].Items[0].Text, "zn1.ifc");
}

// The project, the spatial structure and the beam of the default beam, exactly.
TEST_F(Ifc, ProjectAndBeamEntitiesOfTheDefaultBeam) {
  const TReinfDesign& d = DefaultDesign().Design;
  const TStepFile f = Read(d);
  std::vector<std::string> lines;
  // Seven header lines precede the data, so entity #n sits at f.Lines index 6 + n.
  for (int n = 1; n <= 48; ++n)
    lines.push_back(MaskGuids(f.Lines[6 + n]));
  // The owner history ends with the fixed time as seconds since 1970.
  const std::string seconds = std::to_string(SecondsSince1970(TLocalTime{2024, 3, 5, 14, 7, 9}));
  // Among the expected lines: the outer rectangle is #28 to #32 and the opening #33 to #37, a void
  // of the profile #38; #41 turns the extrusion axis to global -Y and starts it at y = 125, so the
  // 250 mm extrusion spans y from 125 to -125.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "#1=IFCPERSON($,'',$,$,$,$,$,$);",
                       "#2=IFCORGANIZATION($,'Korvan STM',$,$,$);",
                       "#3=IFCPERSONANDORGANIZATION(#1,#2,$);",
                       "#4=IFCAPPLICATION(#2,'2.0','Korvan STM','KorvanSTM');",
                       "#5=IFCOWNERHISTORY(#3,#4,$,.ADDED.,$,$,$," + seconds + ");",
                       "#6=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);",
                       "#7=IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.);",
                       "#8=IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.);",
                       "#9=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);",
                       "#10=IFCSIUNIT(*,.MASSUNIT.,.KILO.,.GRAM.);",
                       "#11=IFCUNITASSIGNMENT((#6,#7,#8,#9,#10));",
                       "#12=IFCCARTESIANPOINT((0.0000,0.0000,0.0000));",
                       "#13=IFCDIRECTION((0.0000,0.0000,1.0000));",
                       "#14=IFCDIRECTION((1.0000,0.0000,0.0000));",
                       "#15=IFCAXIS2PLACEMENT3D(#12,#13,#14);",
                       "#16=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#15,$);",
                       "#17=IFCPROJECT('g',#5,'Stambeno-poslovna gradevina',$,$,$,$,(#16),#11);",
                       "#18=IFCLOCALPLACEMENT($,#15);",
                       "#19=IFCSITE('g',#5,'Lokacija',$,$,#18,$,$,.ELEMENT.,$,$,$,$,$);",
                       "#20=IFCLOCALPLACEMENT(#18,#15);",
                       "#21=IFCBUILDING('g',#5,'Stambeno-poslovna gradevina',$,$,#20,$,$,.ELEMENT.,$,$,$);",
                       "#22=IFCLOCALPLACEMENT(#20,#15);",
                       "#23=IFCBUILDINGSTOREY('g',#5,'Etaza',$,$,#22,$,$,.ELEMENT.,0.);",
                       "#24=IFCRELAGGREGATES('g',#5,$,$,#17,(#19));",
                       "#25=IFCRELAGGREGATES('g',#5,$,$,#19,(#21));",
                       "#26=IFCRELAGGREGATES('g',#5,$,$,#21,(#23));",
                       "#27=IFCLOCALPLACEMENT(#22,#15);",
                       "#28=IFCCARTESIANPOINT((0.0000,0.0000));",
                       "#29=IFCCARTESIANPOINT((7000.0000,0.0000));",
                       "#30=IFCCARTESIANPOINT((7000.0000,3000.0000));",
                       "#31=IFCCARTESIANPOINT((0.0000,3000.0000));",
                       "#32=IFCPOLYLINE((#28,#29,#30,#31,#28));",
                       "#33=IFCCARTESIANPOINT((4300.0000,900.0000));",
                       "#34=IFCCARTESIANPOINT((5300.0000,900.0000));",
                       "#35=IFCCARTESIANPOINT((5300.0000,2100.0000));",
                       "#36=IFCCARTESIANPOINT((4300.0000,2100.0000));",
                       "#37=IFCPOLYLINE((#33,#34,#35,#36,#33));",
                       "#38=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,'Zidni nosac ZN-1',#32,(#37));",
                       "#39=IFCCARTESIANPOINT((0.0000,125.0000,0.0000));",
                       "#40=IFCDIRECTION((0.0000,-1.0000,0.0000));",
                       "#41=IFCAXIS2PLACEMENT3D(#39,#40,#14);",
                       "#42=IFCEXTRUDEDAREASOLID(#38,#41,#13,250.0000);",
                       "#43=IFCSHAPEREPRESENTATION(#16,'Body','SweptSolid',(#42));",
                       "#44=IFCPRODUCTDEFINITIONSHAPE($,$,(#43));",
                       "#45=IFCBEAM('g',#5,'Zidni nosac ZN-1','Zidni nosac s otvorom','DeepBeam',#27,#44,"
                       "'Zidni nosac ZN-1');",
                       "#46=IFCMATERIAL('" + d.Material.Name + "');",
                       "#47=IFCMATERIAL('B500B');",
                       "#48=IFCRELASSOCIATESMATERIAL('g',#5,$,$,(#45),#46);",
                   }));
}

TEST_F(Ifc, PropertySetCarriesTheKeyResults) {
  const TReinfDesign& d = DefaultDesign().Design;
  const TStepFile f = Read(d);
  const auto r = TIfcWriter::IfcNumber;
  // Entities #49 to #58, again at f.Lines index 6 + n.
  std::vector<std::string> lines(f.Lines.begin() + 6 + 49, f.Lines.begin() + 6 + 59);
  // The property values are rebuilt from the design with the writer's own IfcNumber, so the check
  // is on names and order, not on rounding.
  EXPECT_EQ(lines[0], "#49=IFCPROPERTYSINGLEVALUE('ConcreteClass',$,IFCLABEL('" + d.Material.Name + "'),$);");
  EXPECT_EQ(lines[1], "#50=IFCPROPERTYSINGLEVALUE('ConcreteVolume',$,IFCVOLUMEMEASURE(" +
                          r(d.ConcreteVolume) + "),$);");
  EXPECT_EQ(lines[2],
            "#51=IFCPROPERTYSINGLEVALUE('ReinforcementMass',$,IFCMASSMEASURE(" + r(d.TotalMass) + "),$);");
  EXPECT_EQ(lines[3],
            "#52=IFCPROPERTYSINGLEVALUE('ReinforcementRatio_kg_m3',$,IFCREAL(" + r(d.SteelPerM3) + "),$);");
  EXPECT_EQ(lines[4], "#53=IFCPROPERTYSINGLEVALUE('MainTie',$,IFCLABEL('" + std::to_string(d.MainTie.Count) +
                          "D" + FloatToTextPoint(d.MainTie.Diameter, 0) + "'),$);");
  EXPECT_EQ(lines[5], "#54=IFCPROPERTYSINGLEVALUE('TotalDesignLoad_kN',$,IFCREAL(" +
                          r(d.Model.Loads.TotalLoadEd) + "),$);");
  EXPECT_EQ(lines[6], "#55=IFCPROPERTYSINGLEVALUE('MaxStrutUtilisation',$,IFCREAL(" +
                          r(d.Model.Result.MaxStrutUtil) + "),$);");
  EXPECT_EQ(lines[7],
            "#56=IFCPROPERTYSINGLEVALUE('DesignMethod',$,IFCLABEL('Strut-and-tie, HRN EN 1992-1-1'),$);");
  EXPECT_EQ(MaskGuids(lines[8]),
            "#57=IFCPROPERTYSET('g',#5,'Pset_KorvanSTM',$,(#49,#50,#51,#52,#53,#54,#55,#56));");
  // The property set is tied to the beam #45.
  EXPECT_EQ(MaskGuids(lines[9]), "#58=IFCRELDEFINESBYPROPERTIES('g',#5,$,$,(#45),#57);");
}

TEST_F(Ifc, WithoutOpeningTheProfileIs33AndLaterNumbersFiveLower) {
  const TStepFile with = Read(DefaultDesign().Design);
  const TStepFile without = Read(NoOpeningDesign().Design);
  // Without an opening the void polyline and its four points are missing, so the closed profile
  // takes #33 and refers to the outer polyline #32.
  EXPECT_EQ(without.Get(33).Type, "IFCARBITRARYCLOSEDPROFILEDEF");
  EXPECT_EQ(without.Get(33).Args[2].RefNumber, 32);
  const TStepEntity& beam = without.Get(40);
  ASSERT_EQ(beam.Type, "IFCBEAM");
  EXPECT_EQ(beam.Args[3].Text, "Zidni nosac");
  EXPECT_EQ(with.Get(45).Args[3].Text, "Zidni nosac s otvorom");
  // From #38 on, every entity of the file with an opening should match the one five numbers lower,
  // once its references at or above 38 are shifted down by five.
  for (int n = 38; n <= 58; ++n) {
    const TStepEntity& a = with.Get(n);
    const TStepEntity& b = without.Get(n - 5);
    // The profile itself differs in type and arguments, so it is skipped after both entities are
    // looked up.
    if (n == 38) continue;  // the profile itself differs
    EXPECT_EQ(a.Type, b.Type) << n;
    std::vector<int> refsA, refsB;
    for (const TStepValue& v : a.Args)
      test::CollectRefs(v, refsA);
    for (const TStepValue& v : b.Args)
      test::CollectRefs(v, refsB);
    for (int& ref : refsA)
      if (ref >= 38) ref -= 5;
    EXPECT_EQ(refsA, refsB) << n;
  }
  // The property relation #58 becomes #53.
  EXPECT_EQ(without.Get(53).Type, "IFCRELDEFINESBYPROPERTIES");
}

// A whole beam read back: syntax, references, numbering and every bar.
void ExpectEveryBarReadBack(const TStepFile& f, const TReinfDesign& d) {
  ASSERT_FALSE(f.Entities.empty());

  for (std::size_t i = 0; i < f.Entities.size(); ++i) {
    // Entities must be numbered 1, 2, 3 … in file order with no gap, and every reference must
    // point to an entity present.
    ASSERT_EQ(f.Entities[i].Number, static_cast<int>(i) + 1) << "numbering has a gap";
    std::vector<int> refs;
    for (const TStepValue& v : f.Entities[i].Args)
      test::CollectRefs(v, refs);
    for (int ref : refs)
      EXPECT_EQ(f.ByNumber.count(ref), 1u) << "#" << f.Entities[i].Number << " refers to missing #" << ref;
  }

  const std::vector<const TStepEntity*> bars = OfType(f, "IFCREINFORCINGBAR");
  ASSERT_EQ(static_cast<int>(bars.size()), TotalBars(d));
  ASSERT_GT(bars.size(), 0u);
  // Bars are written in the order of positions and of their instances, so k walks the bar entities
  // alongside.
  std::size_t k = 0;
  for (const TPosition& pos : d.Positions) {
    for (const TBarInst& inst : pos.Bars) {
      const TStepEntity& bar = *bars[k++];
      const TStepEntity& disk = SweptDisk(f, bar);
      ASSERT_EQ(disk.Type, "IFCSWEPTDISKSOLID");
      const TStepEntity& polyline = f.Deref(disk.Args[0]);
      ASSERT_EQ(polyline.Args[0].Items.size(), inst.Pts.size());
      for (std::size_t i = 0; i < inst.Pts.size(); ++i) {
        const TStepEntity& point = f.Deref(polyline.Args[0].Items[i]);
        ASSERT_EQ(point.Type, "IFCCARTESIANPOINT");
        const std::vector<TStepValue>& xyz = point.Args[0].Items;
        ASSERT_EQ(xyz.size(), 3u);
        // Coordinates are compared within half the last written decimal.
        EXPECT_NEAR(xyz[0].AsNumber(), inst.Pts[i].X, kFileRounding);
        EXPECT_NEAR(xyz[1].AsNumber(), inst.Pts[i].Y, kFileRounding);
        EXPECT_NEAR(xyz[2].AsNumber(), inst.Pts[i].Z, kFileRounding);
      }
      // The swept disk's radius is half the bar diameter, and its end parameter is the segment
      // count, one less than the point count.
      EXPECT_NEAR(disk.Args[1].AsNumber(), pos.Diameter / 2, kFileRounding);
      EXPECT_EQ(disk.Args[4].AsNumber(), static_cast<double>(inst.Pts.size() - 1));
      // Name, description, shape, tag, length and role of the bar follow from its position; the
      // description starts with the position's ASCII description followed by " - D".
      EXPECT_EQ(bar.Args[2].Text, "Poz " + std::to_string(pos.Number));
      EXPECT_EQ(bar.Args[3].Text.rfind(AsciiText(pos.Description) + " - D", 0), 0u) << bar.Args[3].Text;
      EXPECT_EQ(bar.Args[4].Text, BarShapeName(pos.Shape));
      EXPECT_EQ(bar.Args[7].Text, std::to_string(pos.Number));
      EXPECT_NEAR(bar.Args[11].AsNumber(), pos.Length, kFileRounding);
      EXPECT_EQ(bar.Args[12].Text, TIfcWriter::BarRole(pos.Description));
      // The bar's local placement refers to #27, the beam's placement.
      EXPECT_EQ(f.Deref(bar.Args[5]).Args[0].RefNumber, 27) << "placed relative to the beam";
    }
  }

  // Every bar gets the steel; the storey holds the beam and every bar.
  std::vector<int> barNumbers;
  for (const TStepEntity* bar : bars)
    barNumbers.push_back(bar->Number);
  // The next-to-last entity assigns material #47 (B500B) to every bar, in order.
  const TStepEntity& steel = f.Entities[f.Entities.size() - 2];
  ASSERT_EQ(steel.Type, "IFCRELASSOCIATESMATERIAL");
  std::vector<int> refs;
  test::CollectRefs(steel.Args[4], refs);
  EXPECT_EQ(refs, barNumbers);
  EXPECT_EQ(steel.Args[5].RefNumber, 47);
  // The last entity places the beam #45 and then every bar in the storey #23.
  const TStepEntity& contained = f.Entities.back();
  ASSERT_EQ(contained.Type, "IFCRELCONTAINEDINSPATIALSTRUCTURE");
  refs.clear();
  test::CollectRefs(contained.Args[4], refs);
  barNumbers.insert(barNumbers.begin(), 45);
  EXPECT_EQ(refs, barNumbers);
  EXPECT_EQ(contained.Args[5].RefNumber, 23);
}

TEST_F(Ifc, DefaultBeamReadsBackWithEveryBar) {
  const TReinfDesign& d = DefaultDesign().Design;
  ExpectEveryBarReadBack(Read(d), d);
}

// Splitting steel beyond what the web mesh within 1.4 m under each plate carries (4310 mm2).
constexpr double kSplitSteelBeyondMesh = 6000;

// Column loads near the beam's ends: their splitting bars go out like every other bar.
TEST_F(Ifc, ColumnLoadBeamReadsBackWithItsSplittingBars) {
  // The column-load beam asks for 6000 mm² of splitting steel per load; the design is expected to
  // lay exactly two splitting positions, each with the .USERDEFINED. role.
  TDesigned designed(test::EndColumns(), kSplitSteelBeyondMesh);
  const TReinfDesign& d = designed.Design;
  int splitting = 0;
  for (const TSplitDesign& s : d.Splitting)
    if (s.Position >= 0) {
      ++splitting;
      EXPECT_EQ(TIfcWriter::BarRole(d.Positions[static_cast<std::size_t>(s.Position)].Description),
                ".USERDEFINED.");
    }
  EXPECT_EQ(splitting, 2);
  ExpectEveryBarReadBack(Read(d), d);
}

// A bar of n points takes n + 6 entities, its end parameter is the segment count.
TEST_F(Ifc, StraightBarTakesEightEntitiesFourPointBarTen) {
  const TReinfDesign& d = DefaultDesign().Design;
  const std::string content = IfcContent("nosac.ifc", d, kSeed);
  const TStepFile f = ReadStep(content);
  std::set<std::size_t> seen;
  // The first bar's entities follow the property relation #58, and each later bar's follow the
  // previous bar.
  int previous = 58;  // the property relation precedes the first bar
  for (const TStepEntity* bar : OfType(f, "IFCREINFORCINGBAR")) {
    const TStepEntity& disk = SweptDisk(f, *bar);
    const std::size_t points = f.Deref(disk.Args[0]).Args[0].Items.size();
    // A bar of n points spans n + 6 entities after the previous bar, itself included: 8 for a
    // straight bar of 2 points, 10 for a U-shaped bar of 4.
    EXPECT_EQ(static_cast<std::size_t>(bar->Number - previous), points + 6);
    const std::string line = f.Lines[6 + static_cast<std::size_t>(disk.Number)];
    if (points == 2 || points == 4) {
      // The swept disk's line ends with the start parameter 0. and the end parameter 1 or 3, the
      // segment count.
      const std::string end = points == 2 ? ",$,0.,1.0000);" : ",$,0.,3.0000);";
      EXPECT_TRUE(line.ends_with(end)) << line;
    }
    seen.insert(points);
    previous = bar->Number;
  }
  EXPECT_TRUE(seen.count(2) && seen.count(4)) << "the default beam has straight and U-shaped bars";
}

TEST_F(Ifc, CrossSectionAreaIsInTheDeclaredSquareMetres) {
  const TReinfDesign& d = DefaultDesign().Design;
  const TStepFile f = Read(d);
  EXPECT_EQ(f.Get(7).Args[1].Text, ".AREAUNIT.");
  // No prefix on the area unit means square metres, while lengths are in millimetres (#6).
  EXPECT_EQ(f.Get(7).Args[2].Kind, TStepValue::Unset) << "no prefix: square metres";
  EXPECT_EQ(f.Get(7).Args[3].Text, ".SQUARE_METRE.");
  for (const TStepEntity* bar : OfType(f, "IFCREINFORCINGBAR")) {
    const double diameter = bar->Args[9].AsNumber();
    // The bar area is in mm², so 1e-6 gives m²; the tolerance is relative, 1e-7 of the area.
    const double areaM2 = BarArea(diameter) * 1e-6;  // mm2 to m2
    EXPECT_NEAR(bar->Args[10].AsNumber(), areaM2, areaM2 * 1e-7) << bar->Args[10].Text;
  }
  // The first bar's area is written exactly as FloatToTextPoint with 12 decimals.
  EXPECT_EQ(OfType(f, "IFCREINFORCINGBAR")[0]->Args[10].Text,
            FloatToTextPoint(BarArea(d.Positions[0].Diameter) * 1e-6, 12));
}

TEST_F(Ifc, ProjectTitleIsQuotedAsAscii) {
  // A copy, so the changed project and element names do not reach the shared default design.
  TReinfDesign design = DefaultDesign().Design;
  design.Input.Project = "Kuća \"Ivo's\" — đak";
  design.Input.Element = "ZN-1 @ ćošak";
  const TStepFile f = Read(design);
  // The reader undoes the doubled apostrophe, while the file line keeps it; the dash becomes '_'.
  EXPECT_EQ(f.Get(17).Args[2].Text, "Kuca \"Ivo's\" _ dak");
  EXPECT_NE(f.Lines[6 + 17].find("'Kuca \"Ivo''s\" _ dak'"), std::string::npos) << f.Lines[6 + 17];
  // The element name becomes the beam's name with '@' turned into D.
  EXPECT_EQ(f.Get(45).Args[2].Text, "ZN-1 D cosak");
}

TEST_F(Ifc, TwoExportsDifferOnlyInIdentifiers) {
  const TReinfDesign& d = DefaultDesign().Design;
  const std::string first = IfcContent("nosac.ifc", d, kSeed);
  const std::string second = IfcContent("nosac.ifc", d, kSeed + 7);
  // Different seeds change the file, but with identifiers masked the two are equal.
  EXPECT_NE(first, second);
  EXPECT_EQ(MaskGuids(first), MaskGuids(second));
}

class IfcFile : public Ifc {
 protected:
  void SetUp() override {
    // The base fixture's fixed clock is set first and cleared last, around the temporary folder.
    Ifc::SetUp();
    folder_ = std::filesystem::temp_directory_path() /
              ("kv_ifc_test_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    Ifc::TearDown();
  }
  std::string Path(const std::string& Name) const { return (folder_ / Name).string(); }
  std::filesystem::path folder_;
};

TEST_F(IfcFile, WritesTheFileAndLeavesNoTemporaryFile) {
  const TReinfDesign& d = NoOpeningDesign().Design;
  const std::string path = Path("nosac.ifc");
  std::string error;
  ASSERT_TRUE(WriteIfc(path, d, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  // Identifiers are masked because the file's need not come from kSeed.
  EXPECT_EQ(MaskGuids(bytes), MaskGuids(IfcContent(path, d, kSeed)));
  EXPECT_TRUE(ReadStep(bytes).Errors.empty());
  // Only the written file remains in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(IfcFile, MissingFolderOrReadOnlyFileFailsAndLeavesTheFile) {
  const TReinfDesign& d = NoOpeningDesign().Design;
  std::string error;
  EXPECT_FALSE(WriteIfc(Path("nema/nosac.ifc"), d, error));
  // The message names the failing path, and the missing folder is not created.
  EXPECT_NE(error.find("nema/nosac.ifc"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(Path("nema")));

  const std::string path = Path("zasticen.ifc");
  ASSERT_TRUE(ReplaceFileContent(path, "good", error));
  ::chmod(path.c_str(), 0444);
  // Made read-only, the existing file must survive the failed write unchanged.
  EXPECT_FALSE(WriteIfc(path, d, error));
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  EXPECT_EQ(bytes, "good");
}

}  // namespace
}  // namespace kv

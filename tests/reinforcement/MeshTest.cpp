// Web mesh: requirement from web ties and the hung load, minimum, choice of bars.
#include <gtest/gtest.h>

#include "ReinfTestSupport.h"

namespace kv {
namespace {

using test::DefaultBeam;

TTrussMember WebTie(TMemberKind kind, double force, double width) {
  return test::Member(TMemberGroup::Web, force, kind, width);
}

TEST(Mesh, ChoiceByThicknessAndRequirement) {
  struct Case {
    const char* name;
    double b;
    double reqPerFace;  // mm2/m, vertical, from the hung load
    double min, sMax, diameter, spacing;
    bool warned;
  } cases[] = {
      {"b 250, minimum governs", 250, 0, 250, 300, 8, 200, false},
      {"b 300: 10 at 250 beats 8 at 150", 300, 0, 300, 300, 10, 250, false},
      {"b 150", 150, 0, 150, 300, 8, 300, false},
      {"b 120: no spacing above 240", 120, 0, 150, 240, 8, 200, false},
      {"800 per face", 250, 800, 250, 300, 12, 125, false},
      {"1539 per face", 250, 1539, 250, 300, 14, 100, false},
      {"1540 per face", 250, 1540, 250, 300, 14, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKVInput in = DefaultBeam();
    in.b = c.b;
    TTrussModel m(in);
    m.Loads.QBottomEd = 2 * c.reqPerFace * m.Material.fyd / 1000;
    TReinfDesign d(m);
    d.DesignMesh();
    EXPECT_DOUBLE_EQ(d.MeshMin, c.min);
    EXPECT_DOUBLE_EQ(d.MeshSMax, c.sMax);
    EXPECT_NEAR(d.MeshReqV, c.reqPerFace, 1e-9);
    EXPECT_EQ(d.MeshReqH, 0);
    EXPECT_EQ(d.MeshDiamV, c.diameter);
    EXPECT_EQ(d.MeshSpacingV, c.spacing);
    EXPECT_DOUBLE_EQ(d.MeshAsV, BarArea(c.diameter) * 1000 / c.spacing);
    EXPECT_EQ(d.MeshDiamH, c.b == 300 ? 10 : 8);
    EXPECT_EQ(d.Warnings, c.warned ? test::TLines{"Hrptena vertikalna armatura: zahtjev premašuje @14/100."}
                                   : test::TLines{});
  }
}

TEST(Mesh, HungLoadOf100KilonewtonsPerMetre) {
  TTrussModel m(DefaultBeam());
  m.Loads.QBottomEd = 100;
  TReinfDesign d(m);
  d.DesignMesh();
  EXPECT_NEAR(d.MeshReqV, 100.0 * 1000 / m.Material.fyd / 2, 1e-9);
  EXPECT_NEAR(d.MeshReqV, 115, 0.1);
}

TEST(Mesh, WebTiesGiveTheRequirement) {
  TTrussModel m(DefaultBeam());
  const double fyd = m.Material.fyd;
  m.Nodes.resize(2);
  m.Nodes[1].X = 300;
  m.Nodes[1].Y = 400;
  TTrussMember diagonal = WebTie(TMemberKind::Diagonal, fyd, 0);  // 10^6 / fyd * fyd: 10^6 N/m in total
  diagonal.NodeJ = 1;
  diagonal.Cx = 0.6;
  diagonal.Cy = 0.8;
  m.Members = {WebTie(TMemberKind::Horizontal, fyd, 1000), WebTie(TMemberKind::Vertical, 2 * fyd, 1000),
               diagonal, WebTie(TMemberKind::Horizontal, -100 * fyd, 10),  // struts do not count
               WebTie(TMemberKind::Vertical, 5 * fyd, 1)};
  m.Members.back().Group = TMemberGroup::MainTie;  // nor do other groups
  TReinfDesign d(m);
  d.DesignMesh();
  EXPECT_NEAR(d.MeshReqH, std::max(1000.0, 0.6 * 1e6 / 400) / 2, 1e-9);
  EXPECT_NEAR(d.MeshReqV, std::max(2000.0, 0.8 * 1e6 / 300) / 2, 1e-9);
  EXPECT_EQ(d.MeshDiamH, 10);  // 750 per face: 785 at cost 825 beats 12 at 150 (754, cost 829)
  EXPECT_EQ(d.MeshSpacingH, 100);
  EXPECT_EQ(d.MeshDiamV, 14);  // 1333 per face: only 14 at 100 reaches it
  EXPECT_EQ(d.MeshSpacingV, 100);
  EXPECT_EQ(d.Warnings, test::TLines{});
}

TEST(Mesh, HorizontalFallbackWarning) {
  TTrussModel m(DefaultBeam());
  m.Members = {WebTie(TMemberKind::Horizontal, 4 * m.Material.fyd, 1000)};
  TReinfDesign d(m);
  d.DesignMesh();
  EXPECT_EQ(d.MeshDiamH, 14);
  EXPECT_EQ(d.MeshSpacingH, 100);
  EXPECT_EQ(d.Warnings, test::TLines{"Hrptena horizontalna armatura: zahtjev premašuje @14/100."});
}

}  // namespace
}  // namespace kv

// JSON of a calculation result: every record by the program's type and field names.

#include "batch/KVBatch.h"

#include <utility>
#include <vector>

namespace kv {

// Enumerations go out as their numbers (the library's way with enums): the method,
// the solver status, member kinds and groups keep the codes of the model's tables.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TColumnLoad, X, C, T, Gk, Qk)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TKVInput, Project, Element, L, H, b, a, HasOpening, OpX, OpY, OpW, OpH,
                                   gkTop, qkTop, gkBottom, qkBottom, GammaG, GammaQ, UnitWeight,
                                   ConcreteClass, fyk, Es, GammaC, GammaS, AlphaCC, Cover, ColumnLoads,
                                   Patterns)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TKVMaterial, Name, fck, fcd, fctm, fctk005, fctd, Ecm, Nu, fyd, SigRdStrut,
                                   SigRdChord, SigRdCCC, SigRdCCT, SigRdCTT, fbd, fbdPoor)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTrussNode, X, Y, Row, Col, Active, FixX, FixY, Fx, Fy, Ux, Uy, Rx, Ry)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTrussMember, NodeI, NodeJ, Kind, Length, Cx, Cy, Width, EA, Force, Stress,
                                   StressLimit, Utilisation, Group, TopChord, Partner, DiagWidth)
// The node type goes out by its name, as the report writes it.
NLOHMANN_JSON_SERIALIZE_ENUM(TNodeType,
                             {{TNodeType::CCC, "CCC"}, {TNodeType::CCT, "CCT"}, {TNodeType::CTT, "CTT"}})
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TColumnCheck, FEd, Node, NodeStress, NodeType, NodeTies, NodeStressLimit,
                                   NodeUtil, Ac0, Ac1, C1, T1, SpreadDepth, FRdu, AreaUtil, SplitWidth,
                                   SplitHeight, FullDiscontinuity, SplitForce, SplitDepth, SplitAsReq)
// Input and Material of the model stand at the top of the results.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTrussModel, Nodes, Members, XLines, YLines, RowCount, ColCount,
                                   YBottomTie, YTopChord, OpeningOffset, GridStep, XLeftSupport,
                                   XRightSupport, QTopEd, QBottomEd, SelfWeightEd, TotalLoadEd, ReactionLeft,
                                   ReactionRight, LeftSupportNode, RightSupportNode, BearingStressLeft,
                                   BearingStressRight, BearingUtilLeft, BearingUtilRight, TopLoadStress,
                                   TopNodeUtil, MaxStrutUtil, MaxStrutMember, EquilibriumError, Method,
                                   LPIterations, LPStatus, StrutLimitMet, LPRejectedError, StiffnessSolves,
                                   LastForceChange, ColumnLoadsEd, ColumnChecks, StrutCostFactor,
                                   WebTieCostFactor, ErrorText)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTieDesign, Name, Group, Force, AsReq, Count, Diameter, AsProv, Util)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TBarPoint, X, Y, Z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TBarInst, Pts)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TPosition, Number, Diameter, Shape, Description, Length, Count, Colour,
                                   Bars, ShapePts, Dims)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TDiameterTotal, Diameter, LengthM, Mass)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TReinfDesign, MainTie, TieBelowOpening, TieAboveOpening, OpeningVerticals,
                                   TopEdge, MeshReqH, MeshReqV, MeshMin, MeshSMax, MeshDiamH, MeshSpacingH,
                                   MeshDiamV, MeshSpacingV, MeshAsH, MeshAsV, AnchForce, AnchSigma, AnchLbRqd,
                                   AnchLbd, AnchLbMin, AnchAvail, HookLeg, AnchOK, Hooked, OpeningAnchLen,
                                   MainLayerPitch, MainCentroid, MainTopLayer, Positions, Totals, TotalMass,
                                   ConcreteVolume, FormworkArea, SteelPerM3)

namespace {

// The design with its warnings as one text, the lines joined by CR LF.
nlohmann::json DesignJson(const TReinfDesign& Design) {
  nlohmann::json json = Design;
  std::string warnings;
  for (const std::string& line : Design.Warnings) {
    if (!warnings.empty()) warnings += "\r\n";
    warnings += line;
  }
  json["Warnings"] = warnings;
  return json;
}

// The JSON key of a designed tie group: the design's field name.
const char* TieKey(TMemberGroup Group) {
  switch (Group) {
    case TMemberGroup::MainTie:
      return "MainTie";
    case TMemberGroup::BelowOpening:
      return "TieBelowOpening";
    case TMemberGroup::AboveOpening:
      return "TieAboveOpening";
    case TMemberGroup::OpeningVertical:
      return "OpeningVerticals";
    case TMemberGroup::TopChord:
      return "TopEdge";
    case TMemberGroup::Web:
      break;
  }
  return "Web";
}

// Per combination its loads, reactions, the largest tie force of each designed group and
// the largest utilisations of the concrete.
nlohmann::json CombinationsJson(const TReinfDesign& Design) {
  nlohmann::json list = nlohmann::json::array();
  for (const TTrussModel* m : Design.Combinations) {
    nlohmann::json forces = nlohmann::json::object();
    for (const TTieDesign* tie : Design.TieGroups()) {
      int member = -1;
      forces[TieKey(tie->Group)] = m->MaxTieForce(tie->Group, member);
    }
    nlohmann::json columnNodes = nlohmann::json::array(), columnAreas = nlohmann::json::array();
    for (const TColumnCheck& c : m->ColumnChecks) {
      columnNodes.push_back(c.NodeUtil);
      columnAreas.push_back(c.AreaUtil);
    }
    list.push_back({{"Name", m->Arrangement.Name},
                    {"LoadedFrom", m->LoadedFrom},
                    {"LoadedTo", m->LoadedTo},
                    {"TotalLoadEd", m->TotalLoadEd},
                    {"VariableLoadEd", m->VariableLoadEd},
                    {"ReactionLeft", m->ReactionLeft},
                    {"ReactionRight", m->ReactionRight},
                    {"TieForces", forces},
                    {"MaxStrutUtil", m->MaxStrutUtil},
                    {"BearingUtilLeft", m->BearingUtilLeft},
                    {"BearingUtilRight", m->BearingUtilRight},
                    {"TopNodeUtil", m->TopNodeUtil},
                    {"MaxColumnUtil", m->MaxColumnUtil()},
                    {"ColumnNodeUtils", columnNodes},
                    {"ColumnAreaUtils", columnAreas}});
  }
  return list;
}

// Per designed group and check, the combination that governs it.
nlohmann::json GoverningJson(const TReinfDesign& Design) {
  nlohmann::json governing = nlohmann::json::object();
  for (const TTieDesign* tie : Design.TieGroups())
    governing[TieKey(tie->Group)] = tie->Governing;
  governing["Anchorage"] = Design.AnchorageGoverning;
  governing["Strut"] = Design.StrutCheck.Governing;
  governing["BearingLeft"] = Design.BearingLeftCheck.Governing;
  governing["BearingRight"] = Design.BearingRightCheck.Governing;
  governing["TopNode"] = Design.TopNodeCheck.Governing;
  nlohmann::json nodes = nlohmann::json::array(), areas = nlohmann::json::array();
  for (const TCheckEnvelope& c : Design.ColumnNodeChecks)
    nodes.push_back(c.Governing);
  for (const TCheckEnvelope& c : Design.ColumnAreaChecks)
    areas.push_back(c.Governing);
  governing["ColumnNodes"] = nodes;
  governing["ColumnAreas"] = areas;
  return governing;
}

}  // namespace

nlohmann::json ResultsJson(const TCalcResults& Results) {
  const TTrussModel& model = *Results.Model;
  nlohmann::json json = {{"Input", model.Input},
                         {"Material", model.Material},
                         {"Model", model},
                         {"Design", DesignJson(*Results.Design)},
                         {"Status", Results.StatusText}};
  if (model.Input.Patterns) {
    json["Combinations"] = CombinationsJson(*Results.Design);
    json["Governing"] = GoverningJson(*Results.Design);
  }
  return json;
}

}  // namespace kv

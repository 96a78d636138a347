// JSON of a calculation result: every record by the program's type and field names.

#include "batch/KVBatch.h"

#include <utility>
#include <vector>

namespace kv {

// Enumerations go out as their numbers (the library's way with enums): the method,
// the solver status, member kinds and groups keep the codes of the model's tables.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TColumnLoad, X, C, T, Gk, Qk)
// An exposure class goes out by its name.
NLOHMANN_JSON_SERIALIZE_ENUM(TExposure, {{TExposure::X0, "X0"},
                                         {TExposure::XC1, "XC1"},
                                         {TExposure::XC2, "XC2"},
                                         {TExposure::XC3, "XC3"},
                                         {TExposure::XC4, "XC4"},
                                         {TExposure::XD1, "XD1"},
                                         {TExposure::XD2, "XD2"},
                                         {TExposure::XD3, "XD3"},
                                         {TExposure::XS1, "XS1"},
                                         {TExposure::XS2, "XS2"},
                                         {TExposure::XS3, "XS3"}})
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TKVInput, Project, Element, L, H, b, a, HasOpening, OpX, OpY, OpW, OpH,
                                   gkTop, qkTop, gkBottom, qkBottom, GammaG, GammaQ, UnitWeight,
                                   ConcreteClass, fyk, Es, GammaC, GammaS, AlphaCC, Cover, ColumnLoads,
                                   Exposure, Psi2)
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
                                   SplitHeight, FullDiscontinuity, SplitForce, SplitDepth, SplitAsReq,
                                   AcrossForce, AcrossAsReq)
// The model goes out as one object of the grid's, the loads' and the result's fields.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTrussGrid, XLines, YLines, RowCount, ColCount, YBottomTie, YTopChord,
                                   OpeningOffset, GridStep, XLeftSupport, XRightSupport, LeftSupportNode,
                                   RightSupportNode)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTrussLoads, QTopEd, QBottomEd, SelfWeightEd, TotalLoadEd, ColumnLoadsEd)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTrussResult, ReactionLeft, ReactionRight, BearingStressLeft,
                                   BearingStressRight, BearingUtilLeft, BearingUtilRight, TopLoadStress,
                                   TopNodeUtil, MaxStrutUtil, MaxStrutMember, EquilibriumError, Method,
                                   LPIterations, LPStatus, StrutLimitMet, LPRejectedError, StiffnessSolves,
                                   LastForceChange, ColumnChecks, ErrorText)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TMeshDemand, Required, CutAt, From, To, Members, Governing)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TTieDesign, Name, Group, Force, AsReq, Count, Diameter, AsProv, Util)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TBarPoint, X, Y, Z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TBarInst, Pts)
// A bar shape goes out by its name in the schedule.
NLOHMANN_JSON_SERIALIZE_ENUM(TBarShape, {{TBarShape::Straight, "ravna"},
                                         {TBarShape::Hooked, "kuka"},
                                         {TBarShape::U, "U"}})
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TPosition, Number, Diameter, Shape, Description, Length, Count, Colour,
                                   Bars, ShapePts, Dims)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TDiameterTotal, Diameter, LengthM, Mass)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TSplitDesign, AsReq, AsMesh, AsExtra, Count, Diameter, AsProv, Position,
                                   AcrossAsReq, AcrossAsMesh, AcrossCount, AcrossDiameter, AcrossAsProv,
                                   AcrossPosition)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TReinfDesign, MainTie, TieBelowOpening, TieAboveOpening, OpeningVerticals,
                                   TopEdge, MeshReqH, MeshReqV, MeshDemandH, MeshDemandV, MeshMin, MeshSMax,
                                   MeshDiamH, MeshSpacingH, MeshDiamV, MeshSpacingV, MeshAsH, MeshAsV,
                                   AnchForce, AnchSigma, AnchLbRqd, AnchLbd, AnchLbMin, AnchAvail, HookLeg,
                                   AnchOK, Hooked, OpeningAnchLen, MainLayerPitch, MainCentroid, MainTopLayer,
                                   Splitting, Positions, Totals, TotalMass, ConcreteVolume, FormworkArea,
                                   SteelPerM3)

// A check with its kind by name and whether it passes.
void to_json(nlohmann::json& Json, const TCheck& Check) {
  // The check kind is written as its name rather than its number, and Passes is computed by
  // calling the method at the time of writing, not read from a stored field.
  Json = {{"Kind", CheckKindName(Check.Kind)},
          {"Clause", Check.Clause},
          {"Demand", Check.Demand},
          {"Capacity", Check.Capacity},
          {"Unit", Check.Unit},
          {"Util", Check.Util},
          {"Passes", Check.Passes()},
          {"Governing", Check.Governing},
          {"Member", Check.Member},
          {"Node", Check.Node},
          {"Load", Check.Load},
          {"Group", Check.Group}};
}

namespace {

// K1's model: its grid, loads, forces and result, and the prices it was optimised with.
nlohmann::json ModelJson(const TTrussModel& Model) {
  // The grid becomes a JSON object through its field list above; update then merges the loads' and
  // result's fields into that same object, and for a key found in more than one part, the value
  // written last wins.
  nlohmann::json json = Model.Grid();
  json.update(nlohmann::json(Model.Loads));
  json.update(nlohmann::json(Model.Result));
  json["Nodes"] = Model.Nodes;
  json["Members"] = Model.Members;
  // The two cost factors are read from a default-constructed TSolveOptions.
  const TSolveOptions prices;
  json["StrutCostFactor"] = prices.StrutCostFactor;
  json["WebTieCostFactor"] = prices.WebTieCostFactor;
  return json;
}

// The design with its warnings as one text, the lines joined by CR LF.
nlohmann::json DesignJson(const TReinfDesign& Design) {
  // Warnings is not among the design's listed fields, so it is added here as one string: the lines
  // a and b become "a\r\nb", and no warnings become an empty string.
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
  // Each designed tie group maps to the design's field name; Web, and any value outside the listed
  // cases, falls through to "Web".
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
  // Always an array, which is empty when the design has no combinations.
  nlohmann::json list = nlohmann::json::array();
  for (const TTrussModel* m : Design.Combinations) {
    nlohmann::json forces = nlohmann::json::object();
    for (const TTieDesign* tie : Design.TieGroups()) {
      // MaxTieForce also reports its member through this out-parameter; only the force is kept.
      int member = -1;
      // Keyed by group, so a second tie design of the same group would overwrite the first one's
      // force.
      forces[TieKey(tie->Group)] = m->MaxTieForce(tie->Group, member);
    }
    // Both arrays follow the order of ColumnChecks, so index k in each refers to the same column.
    nlohmann::json columnNodes = nlohmann::json::array(), columnAreas = nlohmann::json::array();
    for (const TColumnCheck& c : m->Result.ColumnChecks) {
      columnNodes.push_back(c.NodeUtil);
      columnAreas.push_back(c.AreaUtil);
    }
    list.push_back({{"Name", m->Combination.Name},
                    {"LoadedFrom", m->Loads.LoadedFrom},
                    {"LoadedTo", m->Loads.LoadedTo},
                    {"TotalLoadEd", m->Loads.TotalLoadEd},
                    {"VariableLoadEd", m->Loads.VariableLoadEd},
                    {"ReactionLeft", m->Result.ReactionLeft},
                    {"ReactionRight", m->Result.ReactionRight},
                    {"TieForces", forces},
                    {"MaxStrutUtil", m->Result.MaxStrutUtil},
                    {"BearingUtilLeft", m->Result.BearingUtilLeft},
                    {"BearingUtilRight", m->Result.BearingUtilRight},
                    {"TopNodeUtil", m->Result.TopNodeUtil},
                    {"MaxColumnUtil", m->MaxColumnUtil()},
                    {"ColumnNodeUtils", columnNodes},
                    {"ColumnAreaUtils", columnAreas}});
  }
  return list;
}

// Per designed group and check, the combination that governs it.
nlohmann::json GoverningJson(const TReinfDesign& Design) {
  nlohmann::json governing = nlohmann::json::object();
  // The tie groups are keyed the same way as in the combinations' TieForces.
  for (const TTieDesign* tie : Design.TieGroups())
    governing[TieKey(tie->Group)] = tie->Governing;
  governing["Anchorage"] = Design.AnchorageGoverning;
  governing["Strut"] = Design.Check(TCheckKind::Strut).Governing;
  governing["BearingLeft"] = Design.Check(TCheckKind::BearingLeft).Governing;
  governing["BearingRight"] = Design.Check(TCheckKind::BearingRight).Governing;
  governing["TopNode"] = Design.Check(TCheckKind::TopNode).Governing;
  nlohmann::json nodes = nlohmann::json::array(), areas = nlohmann::json::array();
  // Column checks have one entry per column, collected in the order of Design.Checks rather than
  // through a single lookup by kind.
  for (const TCheck& c : Design.Checks) {
    if (c.Kind == TCheckKind::ColumnNode) nodes.push_back(c.Governing);
    if (c.Kind == TCheckKind::ColumnArea) areas.push_back(c.Governing);
  }
  governing["ColumnNodes"] = nodes;
  governing["ColumnAreas"] = areas;
  return governing;
}

}  // namespace

nlohmann::json ResultsJson(const TCalcResults& Results) {
  const TTrussModel& model = Results.Model();
  // The input's field list above does not include PartialCombinations, so it is added under the
  // project file format's name.
  nlohmann::json input = model.Input;
  input["Patterns"] = model.Input.PartialCombinations;  // the option's name in the file format
  nlohmann::json json = {{"Input", input},
                         {"Material", model.Material},
                         {"Model", ModelJson(model)},
                         {"Design", DesignJson(*Results.Design)},
                         {"Checks", Results.Design->Checks},
                         {"Status", Results.StatusText}};
  // Without partial combinations, the Combinations and Governing keys are left out entirely, not
  // written as null.
  if (model.Input.PartialCombinations) {
    json["Combinations"] = CombinationsJson(*Results.Design);
    json["Governing"] = GoverningJson(*Results.Design);
  }
  return json;
}

}  // namespace kv

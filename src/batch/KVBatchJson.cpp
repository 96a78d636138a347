// JSON of a calculation result: every record by the program's type and field names.

#include "batch/KVBatch.h"

namespace kv {

// Enumerations go out as their numbers (the library's way with enums): the method,
// the solver status, member kinds and groups keep the codes of the model's tables.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TColumnLoad, X, C, T, Gk, Qk)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TKVInput, Project, Element, L, H, b, a, HasOpening, OpX, OpY, OpW, OpH,
                                   gkTop, qkTop, gkBottom, qkBottom, GammaG, GammaQ, UnitWeight,
                                   ConcreteClass, fyk, Es, GammaC, GammaS, AlphaCC, Cover, ColumnLoads)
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

}  // namespace

nlohmann::json ResultsJson(const TCalcResults& Results) {
  const TTrussModel& model = *Results.Model;
  return {{"Input", model.Input},
          {"Material", model.Material},
          {"Model", model},
          {"Design", DesignJson(*Results.Design)},
          {"Status", Results.StatusText}};
}

}  // namespace kv

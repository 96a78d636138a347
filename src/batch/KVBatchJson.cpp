// JSON of a calculation result, field by field.

#include <string>

#include "batch/KVBatch.h"

namespace kv {

namespace {

using nlohmann::json;

json InputJson(const TKVInput& In) {
  return {{"Project", In.Project},
          {"Element", In.Element},
          {"L", In.L},
          {"H", In.H},
          {"b", In.b},
          {"a", In.a},
          {"HasOpening", In.HasOpening},
          {"OpX", In.OpX},
          {"OpY", In.OpY},
          {"OpW", In.OpW},
          {"OpH", In.OpH},
          {"gkTop", In.gkTop},
          {"qkTop", In.qkTop},
          {"gkBottom", In.gkBottom},
          {"qkBottom", In.qkBottom},
          {"GammaG", In.GammaG},
          {"GammaQ", In.GammaQ},
          {"UnitWeight", In.UnitWeight},
          {"ConcreteClass", In.ConcreteClass},
          {"fyk", In.fyk},
          {"Es", In.Es},
          {"GammaC", In.GammaC},
          {"GammaS", In.GammaS},
          {"AlphaCC", In.AlphaCC},
          {"Cover", In.Cover}};
}

json MaterialJson(const TKVMaterial& M) {
  return {{"Name", M.Name},
          {"fck", M.fck},
          {"fcd", M.fcd},
          {"fctm", M.fctm},
          {"fctk005", M.fctk005},
          {"fctd", M.fctd},
          {"Ecm", M.Ecm},
          {"Nu", M.Nu},
          {"fyd", M.fyd},
          {"SigRdStrut", M.SigRdStrut},
          {"SigRdChord", M.SigRdChord},
          {"SigRdCCC", M.SigRdCCC},
          {"SigRdCCT", M.SigRdCCT},
          {"SigRdCTT", M.SigRdCTT},
          {"fbd", M.fbd},
          {"fbdPoor", M.fbdPoor}};
}

json NodeJson(const TTrussNode& N) {
  return {{"X", N.X},       {"Y", N.Y},       {"Row", N.Row}, {"Col", N.Col}, {"Active", N.Active},
          {"FixX", N.FixX}, {"FixY", N.FixY}, {"Fx", N.Fx},   {"Fy", N.Fy},   {"Ux", N.Ux},
          {"Uy", N.Uy},     {"Rx", N.Rx},     {"Ry", N.Ry}};
}

json MemberJson(const TTrussMember& M) {
  return {{"NodeI", M.NodeI},
          {"NodeJ", M.NodeJ},
          {"Kind", M.Kind},
          {"Length", M.Length},
          {"Cx", M.Cx},
          {"Cy", M.Cy},
          {"Width", M.Width},
          {"EA", M.EA},
          {"Force", M.Force},
          {"Stress", M.Stress},
          {"StressLimit", M.StressLimit},
          {"Utilisation", M.Utilisation},
          {"Group", M.Group},
          {"TopChord", M.TopChord},
          {"Partner", M.Partner},
          {"DiagWidth", M.DiagWidth}};
}

json ModelJson(const TTrussModel& M) {
  json J = {{"RowCount", M.RowCount},
            {"ColCount", M.ColCount},
            {"YBottomTie", M.YBottomTie},
            {"YTopChord", M.YTopChord},
            {"OpeningOffset", M.OpeningOffset},
            {"GridStep", M.GridStep},
            {"XLeftSupport", M.XLeftSupport},
            {"XRightSupport", M.XRightSupport},
            {"QTopEd", M.QTopEd},
            {"QBottomEd", M.QBottomEd},
            {"SelfWeightEd", M.SelfWeightEd},
            {"TotalLoadEd", M.TotalLoadEd},
            {"ReactionLeft", M.ReactionLeft},
            {"ReactionRight", M.ReactionRight},
            {"LeftSupportNode", M.LeftSupportNode},
            {"RightSupportNode", M.RightSupportNode},
            {"BearingStressLeft", M.BearingStressLeft},
            {"BearingStressRight", M.BearingStressRight},
            {"BearingUtilLeft", M.BearingUtilLeft},
            {"BearingUtilRight", M.BearingUtilRight},
            {"TopLoadStress", M.TopLoadStress},
            {"TopNodeUtil", M.TopNodeUtil},
            {"MaxStrutUtil", M.MaxStrutUtil},
            {"MaxStrutMember", M.MaxStrutMember},
            {"EquilibriumError", M.EquilibriumError},
            {"Method", static_cast<int>(M.Method)},
            {"LPIterations", M.LPIterations},
            {"LPStatus", static_cast<int>(M.LPStatus)},
            {"StrutLimitMet", M.StrutLimitMet},
            {"StrutCostFactor", M.StrutCostFactor},
            {"WebTieCostFactor", M.WebTieCostFactor},
            {"ErrorText", M.ErrorText},
            {"XLines", M.XLines},
            {"YLines", M.YLines}};
  json& Nodes = J["Nodes"] = json::array();
  for (const TTrussNode& N : M.Nodes)
    Nodes.push_back(NodeJson(N));
  json& Members = J["Members"] = json::array();
  for (const TTrussMember& Mb : M.Members)
    Members.push_back(MemberJson(Mb));
  return J;
}

json TieJson(const TTieDesign& T) {
  return {{"Name", T.Name},   {"Group", T.Group},       {"Force", T.Force},   {"AsReq", T.AsReq},
          {"Count", T.Count}, {"Diameter", T.Diameter}, {"AsProv", T.AsProv}, {"Util", T.Util}};
}

json PointsJson(const std::vector<TBarPoint>& Pts) {
  json J = json::array();
  for (const TBarPoint& P : Pts)
    J.push_back({{"X", P.X}, {"Y", P.Y}, {"Z", P.Z}});
  return J;
}

json PositionJson(const TPosition& P) {
  json Bars = json::array();
  for (const TBarInst& B : P.Bars)
    Bars.push_back({{"Pts", PointsJson(B.Pts)}});
  return {{"Number", P.Number},
          {"Diameter", P.Diameter},
          {"Shape", P.Shape},
          {"Description", P.Description},
          {"Length", P.Length},
          {"Count", P.Count},
          {"Colour", P.Colour},
          {"Bars", Bars},
          {"ShapePts", PointsJson(P.ShapePts)},
          {"Dims", P.Dims}};
}

json DesignJson(const TReinfDesign& D) {
  json J = {{"MainTie", TieJson(D.MainTie)},
            {"TieBelowOpening", TieJson(D.TieBelowOpening)},
            {"TieAboveOpening", TieJson(D.TieAboveOpening)},
            {"OpeningVerticals", TieJson(D.OpeningVerticals)},
            {"TopEdge", TieJson(D.TopEdge)},
            {"MeshReqH", D.MeshReqH},
            {"MeshReqV", D.MeshReqV},
            {"MeshMin", D.MeshMin},
            {"MeshSMax", D.MeshSMax},
            {"MeshDiamH", D.MeshDiamH},
            {"MeshSpacingH", D.MeshSpacingH},
            {"MeshDiamV", D.MeshDiamV},
            {"MeshSpacingV", D.MeshSpacingV},
            {"MeshAsH", D.MeshAsH},
            {"MeshAsV", D.MeshAsV},
            {"AnchForce", D.AnchForce},
            {"AnchSigma", D.AnchSigma},
            {"AnchLbRqd", D.AnchLbRqd},
            {"AnchLbd", D.AnchLbd},
            {"AnchLbMin", D.AnchLbMin},
            {"AnchAvail", D.AnchAvail},
            {"HookLeg", D.HookLeg},
            {"AnchOK", D.AnchOK},
            {"Hooked", D.Hooked},
            {"OpeningAnchLen", D.OpeningAnchLen},
            {"MainLayerPitch", D.MainLayerPitch},
            {"MainCentroid", D.MainCentroid},
            {"MainTopLayer", D.MainTopLayer},
            {"TotalMass", D.TotalMass},
            {"ConcreteVolume", D.ConcreteVolume},
            {"FormworkArea", D.FormworkArea},
            {"SteelPerM3", D.SteelPerM3},
            {"Warnings", D.Warnings}};
  json& Positions = J["Positions"] = json::array();
  for (const TPosition& P : D.Positions)
    Positions.push_back(PositionJson(P));
  json& Totals = J["Totals"] = json::array();
  for (const TDiameterTotal& T : D.Totals)
    Totals.push_back({{"Diameter", T.Diameter}, {"LengthM", T.LengthM}, {"Mass", T.Mass}});
  return J;
}

}  // namespace

nlohmann::json ResultsJson(const TCalcResults& Results) {
  const TTrussModel& Model = *Results.Model;
  return {{"Input", InputJson(Model.Input)},
          {"Material", MaterialJson(Model.Material)},
          {"Model", ModelJson(Model)},
          {"Design", DesignJson(*Results.Design)},
          {"Status", Results.StatusText}};
}

}  // namespace kv

// Reinforcement design of a solved strut-and-tie model: bars for the five tie
// groups, the web mesh, the main tie anchorage, every bar of the schedule as a 3D
// polyline, steel totals and quantities, and the warnings. Never fails: what cannot
// be satisfied becomes a line of Warnings. Lengths mm, areas mm2, forces kN.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "design/KVTypes.h"

namespace kv {

// The bars a tie group may take: an even count from MinCount to MaxCount, half at each
// face, of a diameter no smaller than MinDiameter (mm).
struct TTieRule {
  int MinCount, MaxCount;
  double MinDiameter;
};

struct TTieDesign {
  std::string Name;
  TMemberGroup Group = TMemberGroup::Web;
  double Force = 0;  // kN
  // The force the bars carry as they are built (kN): Force scaled by the lever arms where
  // the main tie's bars have their centroid above the model's tie axis, else Force.
  double ForceAsBuilt = 0;
  // The model's lever arm z and the bars' z' that scale the force (mm); 0 where they do not.
  double LeverArm = 0, LeverArmAsBuilt = 0;
  double AsReq = 0;  // mm2, of ForceAsBuilt
  int Count = 0;     // always even: half at each face
  double Diameter = 0;
  double AsProv = 0;
  double Util = 0;
  bool Fits = true;  // the bars have room in the concrete with its cover
  // The combination whose model gives Force; empty with one combination.
  std::string Governing;
  int Position = -1;  // index into Positions of its bars where a position of its own holds them, else -1
};

// Bar point frame: X along the beam, Y across the thickness from the mid-plane,
// Z up from the underside.
struct TBarPoint {
  double X = 0, Y = 0, Z = 0;
};

struct TBarInst {
  std::vector<TBarPoint> Pts;
};

// How the bars of a position are bent: straight, with ends bent up (hooked), or a U.
enum class TBarShape { Straight, Hooked, U };
// "ravna", "kuka" or "U", the shape as the bar schedule names it.
const char* BarShapeName(TBarShape Shape);

struct TPosition {
  int Number = 0;
  double Diameter = 0;
  TBarShape Shape = TBarShape::Straight;
  std::string Description;
  double Length = 0;  // cut length of one bar
  int Count = 0;
  int Colour = 0;
  std::vector<TBarInst> Bars;
  std::vector<TBarPoint> ShapePts;
  std::string Dims;
};

// Where the web mesh's requirement in one direction comes from: the cut between two
// neighbouring grid lines that the most tension of web ties crosses, the stretch along it
// where their tensions, each spread as the tie carries it, add up to the most, and the
// ties that cross there.
struct TMeshDemand {
  double Required = 0;       // mm2/m of both faces together
  double CutAt = 0;          // the cut: y of a horizontal one (vertical bars), x of a vertical one (mm)
  double From = 0, To = 0;   // the stretch along the cut (mm)
  std::vector<int> Members;  // the web ties crossing there, by their index in the model
  std::string Governing;     // the combination whose model gives it; empty with one combination
};

// The largest tension per metre (mm2/m of steel at f,yd, both faces) that the model's web
// ties put across any cut between two neighbouring grid lines: horizontal cuts for the
// vertical bars (Vertical), vertical cuts for the horizontal ones. A tie along the bars
// spreads its force over its width; a diagonal spreads the component along the bars over
// the stretch it spans across them; the ties crossing one stretch of a cut add up.
TMeshDemand LargestCrossing(const TTrussModel& Model, bool Vertical, double Fyd);

// Splitting reinforcement under one column's plate: the horizontal web mesh within the
// splitting depth counts, new bars carry the rest.
struct TSplitDesign {
  double AsReq = 0;    // T / f,yd
  double AsMesh = 0;   // horizontal mesh bars within the splitting depth, both faces
  double AsExtra = 0;  // what new bars must carry; 0 when the mesh suffices
  int Count = 0;       // new U-bars, two legs each; 0 when none
  double Diameter = 0;
  double AsProv = 0;  // mesh and new bars
  int Position = -1;  // index into Positions of the new bars, -1 when none
  // Across the wall's thickness (a plate thinner than the wall): the bars that cross the
  // thickness within the plate's length and the depth b below it (the tops of the vertical
  // web U-bars and the U-caps) count, new U-bars over the wall's top carry the rest.
  double AcrossAsReq = 0;
  double AcrossAsMesh = 0;
  int AcrossCount = 0;  // new U-bars across the wall; 0 when none
  double AcrossDiameter = 0;
  double AcrossAsProv = 0;
  int AcrossPosition = -1;  // index into Positions of the new bars, -1 when none
};

struct TDiameterTotal {
  double Diameter = 0;
  double LengthM = 0;  // m
  double Mass = 0;     // kg
};

class TReinfDesign {
 public:
  // The design of the solved models of every load combination, K1 first, which must
  // outlive it and stand on one grid.
  explicit TReinfDesign(std::vector<const TTrussModel*> Combinations);
  // The design of one solved model, the only combination.
  explicit TReinfDesign(const TTrussModel& Model) : TReinfDesign(std::vector<const TTrussModel*>{&Model}) {}

  // Every combination's model, K1 first.
  const std::vector<const TTrussModel*> Combinations;
  // K1's model, which also stands for what every combination shares: the grid and input.
  const TTrussModel& Model;
  // Every check of the design: the concrete's over all combinations (each the largest
  // utilisation of the combinations' models, naming the governing one), then the tie
  // groups' in the order of TieGroups.
  std::vector<TCheck> Checks;
  // The combination of the largest force the main tie anchors over a bearing (empty with
  // one combination).
  std::string AnchorageGoverning;
  TKVInput Input;
  TKVMaterial Material;
  TTieDesign MainTie, TieBelowOpening, TieAboveOpening, OpeningVerticals, TopEdge;
  // Web mesh, both faces together per metre (mm2/m): what the model's web ties need
  // horizontally and vertically, the wall minimum and the largest spacing (mm), the bars
  // chosen each way (diameter and spacing, mm) and the area they give.
  double MeshReqH = 0, MeshReqV = 0, MeshMin = 0, MeshSMax = 0;
  // What the web ties ask of the horizontal and the vertical bars, and where.
  TMeshDemand MeshDemandH, MeshDemandV;
  double MeshDiamH = 0, MeshSpacingH = 0, MeshDiamV = 0, MeshSpacingV = 0;
  double MeshAsH = 0, MeshAsV = 0;
  // Main tie anchorage over a bearing: the force anchored (kN) and its steel stress
  // (MPa); the basic, design and least anchorage lengths and what the bearing offers
  // behind its inner face (mm).
  double AnchForce = 0, AnchSigma = 0, AnchLbRqd = 0, AnchLbd = 0, AnchLbMin = 0, AnchAvail = 0;
  double HookLeg = 0;         // length of the bent-up leg of a hooked main tie bar (mm), 0 when straight
  bool AnchOK = false;        // the hooked leg fits the wall's height
  bool Hooked = false;        // straight anchorage does not fit, the bars are bent up
  double OpeningAnchLen = 0;  // straight extension of the opening's bars beyond its edges (mm)
  // Main tie layers: their pitch, the centroid of the bars and the height of the top
  // layer's axis (mm).
  double MainLayerPitch = 0, MainCentroid = 0, MainTopLayer = 0;
  std::vector<TSplitDesign> Splitting;  // one per column load, in the order of the input
  std::vector<TPosition> Positions;
  std::vector<TDiameterTotal> Totals;
  double TotalMass = 0, ConcreteVolume = 0, FormworkArea = 0, SteelPerM3 = 0;
  std::vector<std::string> Warnings;  // one line each, in the order they arose

  void Design();
  // Fills Checks with the concrete's checks enveloped over the combinations' models as
  // they are now (Design does it first).
  void EnvelopeChecks();
  // The check of Kind (of column load or tie group Index where the kind has several);
  // one the design does not hold reads as a passed check of utilisation 0.
  const TCheck& Check(TCheckKind Kind, int Index = -1) const;
  // The tie groups designed for this beam in the report's order: the main tie, the three
  // around the opening (only with one) and the top edge.
  std::vector<const TTieDesign*> TieGroups() const;
  // Whether position Index holds the splitting bars of a column load.
  bool IsSplittingPosition(std::size_t Index) const;
  // Adds Msg as the last line of Warnings.
  void Warn(const std::string& Msg);
  void DesignTie(TTieDesign& Tie, const std::string& Name, TMemberGroup Group, const TTieRule& Rule);
  // The cheapest bars the rule allows for Tie.AsReq; a warning when none suffice.
  void ChooseTieBars(TTieDesign& Tie, const TTieRule& Rule);
  // The main tie's force as its bars are built: where their centroid lies above the
  // model's tie axis the lever arm is shorter and the force larger. True when the bars
  // chosen do not carry it and, ChooseAgain, more were chosen (the layout is then built
  // again); without ChooseAgain a shortfall is a warning and the tie fails its check.
  bool MainTieShortOfItsLeverArm(bool ChooseAgain);
  void DesignMesh();
  void DesignAnchorage();
  int AddPosition(TBarShape Shape, const std::string& Description, double Diameter, int Colour);
  void AddBar(int PosIndex, const std::vector<TBarPoint>& Points);
  // Mid-plane distance of a bar lying against the inside of bars of OuterDiameter at
  // the cover; never below half the bar diameter, so the two faces never cross.
  double FaceOffset(double OuterDiameter, double BarDiameter) const;
  // At least the cover inside the outer edges and away from the opening (elevation).
  bool InsideConcrete(double X, double Z) const;
  void BuildPositions();
  void ComputeQuantities();

 private:
  // A point of a bar in the plane of one face: X along the beam, Z up.
  struct TXZ {
    double X = 0, Z = 0;
  };
  // Distance of a face plane from the mid-plane; Held when the wall is too thin
  // for the bars and the plane was kept at half the bar diameter.
  struct TFace {
    double Y = 0;
    bool Held = false;
  };
  // What the steps of BuildPositions share, mm.
  struct TLayout {
    double yV = 0;                 // vertical web bars, at the cover
    TFace FaceH;                   // horizontal web bars, inside the verticals
    double zTopLowest = 0;         // lowest layer of the top-edge bars
    std::vector<double> Levels;    // horizontal web levels that fit, bottom to top
    bool LevelLeftOut = false;     // a level did not fit under the top-edge bars
    std::vector<double> Stations;  // vertical web stations, left to right
    double HorizULap = 0, CapLeg = 0;
  };

  // The combination's name for a governing field: empty with one combination.
  std::string CombinationName(std::size_t Index) const;
  // Adds a check of each designed tie group to Checks.
  void ListTieChecks();

  std::vector<bool> Misfit;  // per position: a coordinate was held at a cover line or a level left out

  TFace Face(double OuterDiameter, double BarDiameter) const;
  // One bar along Path in each face plane, +Y first; a held face marks the position.
  void AddFaceBars(int PosIndex, const TFace& Face, std::initializer_list<TXZ> Path);
  // A U across the thickness: leg end, bend, bend, leg end; the legs at +Y, then -Y.
  void AddU(int PosIndex, double Y, std::initializer_list<TXZ> Path);
  // Keeps a coordinate between two cover lines and marks the position when it had to.
  void Hold(int PosIndex, double& Value, double Low, double High);
  // Ends the position just filled: a warning when it was held or lost a level, and
  // the position is dropped when it got no bar. True when it was held or lost a level:
  // its bars do not fit the concrete as designed.
  bool ClosePosition();
  bool BesideOpening(double Z) const;
  bool WithinOpening(double X) const;
  void FinalChecks();

  void BuildMainTie();
  void BuildTopEdge(TLayout& Lay);
  void PlaceWebLevels(TLayout& Lay);
  void BuildHorizontalMesh(const TLayout& Lay);
  void PlaceStations(TLayout& Lay);
  void BuildVerticalMesh(const TLayout& Lay);
  void BuildOpeningTies();
  void BuildOpeningVerticals(const TLayout& Lay);
  void BuildCornerBars(const TLayout& Lay);
  void BuildUBars(const TLayout& Lay);
  void BuildUCaps(const TLayout& Lay);
  // Fills Splitting from the model's column checks and adds a position of U-bars for
  // each load whose splitting force the web mesh does not carry.
  void BuildSplitting(const TLayout& Lay);
  // The splitting across the thickness under each plate thinner than the wall: the bars
  // already crossing it there count, a position of U-bars over the wall's top carries the
  // rest (after BuildSplitting, which sizes Splitting).
  void BuildSplittingAcross(const TLayout& Lay);
};

TBarPoint BarPoint(double X, double Y, double Z);
// Every bar of every position of the schedule.
int BarCount(const TReinfDesign& Design);
double BasicAnchorageLength(double Diameter, double Sigma, double Fbd);
double LapLength(double Diameter, double Sigma, double Fbd);

}  // namespace kv

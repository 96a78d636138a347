// Strut-and-tie model of one deep beam: the node grid with its ground structure of
// candidate members and member groups, laid once and shared by the load combinations;
// per combination its nodal loads, the forces from layout optimisation or the stiffness
// iteration, reactions, strut stresses and the checks of the concrete.
// Lengths mm, forces kN (tension positive), stresses MPa, EA kN.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/KVLP.h"
#include "design/KVChecks.h"
#include "design/KVTypes.h"

namespace kv {

struct TTrussNode {
  double X = 0, Y = 0;
  int Row = 0, Col = 0;
  bool Active = false;  // false inside the opening zone: no members, equations or self-weight
  bool FixX = false, FixY = false;
  double Fx = 0, Fy = 0;  // applied design loads; Fy negative downwards
  double Ux = 0, Uy = 0;  // stiffness iteration only
  double Rx = 0, Ry = 0;  // support reactions
};

// Direction of a member in the grid; the numbers are those of the model's tables.
enum class TMemberKind : std::uint8_t { Horizontal = 0, Vertical = 1, Diagonal = 2 };

// How the member forces are found: layout optimisation (falling back to the
// stiffness iteration when both of its runs fail), the stiffness iteration with its
// fixed number of solves, or the stiffness iteration continued until the forces
// settle. The numbers are those of the method choice and of the project file.
enum class TMethod { Optimisation = 0, Stiffness = 1, StiffnessConverged = 2 };

// The stiffness iteration continued until a solve changes no member force by this share
// of the largest force, in at most this many solves.
constexpr double kConvergedForceChange = 0.001;
constexpr int kMaxConvergedSolves = 200;

// Member groups, by which the optimisation prices members, the stiffness iteration
// stiffens ties and the reinforcement finds its ties. The numbers (0 to 5) are the
// group codes the results are written with; GroupName gives their names.
enum class TMemberGroup {
  Web = 0,              // everything not listed below, all diagonals
  MainTie = 1,          // horizontal members of row 0
  BelowOpening = 2,     // horizontal members on the tie axis below the opening
  AboveOpening = 3,     // horizontal members on the tie axis above the opening
  OpeningVertical = 4,  // vertical members on the tie axes beside the opening
  TopChord = 5,         // horizontal members of the top row
};

struct TTrussMember {
  int NodeI = 0, NodeJ = 0;
  TMemberKind Kind = TMemberKind::Horizontal;
  double Length = 0;
  double Cx = 0, Cy = 0;  // direction cosines from NodeI to NodeJ
  double Width = 0;       // effective strut width
  double EA = 0;
  double Force = 0;
  double Stress = 0, StressLimit = 0, Utilisation = 0;  // 0 unless in compression
  TMemberGroup Group = TMemberGroup::Web;
  bool TopChord = false;
  int Partner = -1;  // the other diagonal of the same grid cell
  // A one-cell diagonal's width across its cell (cell width times height over its
  // length), which it shares with its Partner in proportion to their forces.
  double DiagWidth = 0;
};

// A node by the ties anchored in it (EN 1992-1-1 6.5.4): none (compression only), one,
// or more.
enum class TNodeType { CCC, CCT, CTT };
// A member meeting a node counts as a tie anchored in it when its tension exceeds this
// share of the node's own load (a column's F,Ed, a support's reaction). The code types a
// node by its own ties, whatever the rest of the beam carries; a tension below this share
// is the web's trickle or rounding, which no one would anchor in the node.
constexpr double kNodeTieShare = 0.05;
// The type of a node with Ties ties, and the strength it gives (MPa).
TNodeType NodeTypeOfTies(int Ties);
double NodeStrength(const TKVMaterial& Material, TNodeType Type);
// "CCC", "CCT" or "CTT".
const char* NodeTypeName(TNodeType Type);

// Checks of one column load: the node under its plate, the partially loaded area below
// it and the splitting force that spreads it into the wall. Lengths mm, areas mm2,
// forces kN, stresses MPa.
struct TColumnCheck {
  double FEd = 0;  // design load in the model's combination
  int Node = -1;   // top-row node that carries it
  // Node under the plate.
  double NodeStress = 0;  // F,Ed / (c t)
  TNodeType NodeType = TNodeType::CCC;
  int NodeTies = 0;            // ties meeting the node
  double NodeStressLimit = 0;  // sigma,Rd,max of the node type
  double NodeUtil = 0;
  // Partially loaded area.
  double Ac0 = 0, Ac1 = 0;  // c t and c1 t1
  double C1 = 0, T1 = 0;    // sides of the largest spread area
  double SpreadDepth = 0;   // depth h at which it lies below the plate
  double FRdu = 0;
  double AreaUtil = 0;  // F,Ed / F,Rdu
  // Splitting under the plate.
  double SplitWidth = 0;           // b = 2 e, the width the load spreads to
  double SplitHeight = 0;          // H, wall below the plate down to the bottom edge or the opening
  bool FullDiscontinuity = false;  // b > H/2
  double SplitForce = 0;           // T, never negative
  double SplitDepth = 0;           // depth below the plate over which T is spread: b, or H
  double SplitAsReq = 0;           // T / f,yd, mm2
  // Splitting across the wall's thickness, where the plate is thinner than the wall: the
  // load spreads from t to b over a depth b below the plate, a partial discontinuity.
  double AcrossForce = 0;  // T = 1/4 (b - t)/b F,Ed (6.58), 0 for a plate as thick as the wall
  double AcrossAsReq = 0;  // T / f,yd, mm2 of bars across the wall within the depth b
};

// A member counts as active when its force exceeds this share of MaxAbsForce.
constexpr double kActiveForceShare = 0.01;

// The largest area of the plate's shape that a column load spreads to below its plate:
// sides C1 along the beam and T1 across the wall (C1/T1 = c/t), at Depth below the plate
// (mm).
struct TSpreadArea {
  double C1 = 0, T1 = 0, Depth = 0;
};
// The spread area of column load Index of a valid input: centred under the plate, at
// most the wall thick and three plate lengths long, within the beam's ends, deep enough
// for its growth from the plate, and with its depth clear of the opening, of the bottom
// edge and of the neighbouring loads' spreads (which meet in the middle of the clear
// distance between the plates). Never smaller than the plate.
TSpreadArea LargestSpreadArea(const TKVInput& Input, std::size_t Index);

// The variable loads a combination puts on the beam: all of them, or only those on one
// side of a cut line (a column load by its centre, the line loads cut at the line).
// Permanent loads and self-weight are always on the whole beam.
enum class TVariableSide { All, Left, Right };
// One load combination of the ultimate limit state: its name and where its variable
// loads stand.
struct TLoadCombination {
  std::string Name = "K1";
  TVariableSide Side = TVariableSide::All;
  double CutX = 0;  // mm from the left end; unused for All
};
// The combinations of a valid input, K1 (every variable load everywhere) first: K1 alone
// without the partial combinations; with them K2 (left of mid-span), K3 (right of
// mid-span) and, with an opening, K4 and K5 (left and right of its centre line).
std::vector<TLoadCombination> LoadCombinations(const TKVInput& Input);

// The grid never holds more lines than this in either direction.
constexpr int kMaxGridLines = 64;

// How a model is solved: the method asked for, how many threads the simplex may use and
// the prices of the layout optimisation.
struct TSolveOptions {
  // The options of Method with the rest as they are by default.
  TSolveOptions(TMethod Method = TMethod::Optimisation) : Method(Method) {}

  TMethod Method;
  // Most threads the simplex of one solve may use, its own included; 0 = as many as the
  // process may use. Solves side by side on threads of their own take 1 each.
  int SimplexThreads = 0;
  double StrutCostFactor = 0.15;  // price of a millimetre of strut against one of tie
  double WebTieCostFactor = 1.5;  // surcharge on web ties, which the mesh carries
};

// The node grid and the ground structure of candidate members of one beam, laid out
// from a valid input once and shared by the models of every load combination: node and
// member geometry, member groups, supports and the chord and opening tie axes. Its nodes
// and members carry no loads or forces.
class TTrussGrid {
 public:
  // The whole grid of ValidInput (which ValidateInput has passed).
  explicit TTrussGrid(const TKVInput& ValidInput);
  // No grid: no nodes, members or lines, every value 0.
  TTrussGrid() = default;

  TKVInput Input;
  TKVMaterial Material;
  std::vector<TTrussNode> Nodes;  // NodeIndex(row, col) = row * ColCount + col
  std::vector<TTrussMember> Members;
  std::vector<double> XLines, YLines;
  int RowCount = 0, ColCount = 0;
  double YBottomTie = 0, YTopChord = 0;  // the chord axes
  // Distance of the tie axes around the opening from its edges: the cover and a bar's
  // half depth.
  double OpeningOffset = 0;
  double GridStep = 0;
  double XLeftSupport = 0, XRightSupport = 0;
  int LeftSupportNode = 0, RightSupportNode = 0;
  std::vector<int> ColumnNodes;  // per column load, the top-row node that carries it

  int NodeIndex(int Row, int Col) const { return Row * ColCount + Col; }
  bool InOpeningZone(double X, double Y) const;

  // The construction steps, in the order the constructor takes them; public so that the
  // tests can lay a grid on other axes.
  // The support and chord axes, then LayGrid.
  void LayAxesAndGrid();
  // Grid step, breakpoints, lines, nodes, supports and column nodes on the axes as they are.
  void LayGrid();
  // Adds a breakpoint at every column centre to the thinned XBreaks (kept sorted) and
  // returns, per column load, the x of the grid line that carries it: its centre, or an
  // opening tie axis within the merge distance, to which the centre yields. A centre
  // that close to the mid-span breakpoint replaces it.
  std::vector<double> PlaceColumnBreakpoints(std::vector<double>& XBreaks) const;
  void BuildMembers();
  void AssignGroups();

 private:
  void AddMember(int NodeI, int NodeJ, TMemberKind Kind);
};

// What the loads of one combination put on the beam (kN, kN/m, mm).
struct TTrussLoads {
  // Design line loads where the variable load stands (kN/m); off the loaded stretch the
  // edges carry gamma,G gk only.
  double QTopEd = 0, QBottomEd = 0;
  double SelfWeightEd = 0;  // kN
  double TotalLoadEd = 0;   // kN, every load of this combination (the sum of the reactions)
  // The variable part of TotalLoadEd (kN), and the stretch of the beam the variable loads
  // stand on (mm): the line loads over it, a column when its centre lies in it (a centre
  // exactly on the cut counts for both sides). 0 to L for K1.
  double VariableLoadEd = 0;
  double LoadedFrom = 0, LoadedTo = 0;
  // Sum of the column loads' design loads in this combination (kN), part of TotalLoadEd.
  double ColumnLoadsEd = 0;
};

// What a solve found: the forces' method, the solver's figures, reactions, the concrete's
// checks and the error of a failed solve.
struct TTrussResult {
  // The method whose forces stand: the stiffness iteration after an optimisation that
  // failed (OptimisationFailed), else the one asked for.
  TMethod Method = TMethod::Optimisation;
  bool OptimisationFailed = false;
  int LPIterations = 0;
  TLPStatus LPStatus = TLPStatus::NotRun;
  bool StrutLimitMet = false;
  // The largest equilibrium error of an optimisation run whose forces were rejected as
  // out of balance although the simplex called them optimal (kN); 0 when none was.
  double LPRejectedError = 0;
  // Solves made by the stiffness iteration, and the largest change of a member force in
  // the last of them relative to MaxAbsForce (a fraction); 0 for the optimisation.
  int StiffnessSolves = 0;
  double LastForceChange = 0;
  double EquilibriumError = 0;
  double ReactionLeft = 0, ReactionRight = 0;
  double BearingStressLeft = 0, BearingStressRight = 0;
  double BearingUtilLeft = 0, BearingUtilRight = 0;
  // The bearing nodes by the ties anchored in them (the main tie makes them CCT).
  TNodeType BearingTypeLeft = TNodeType::CCT, BearingTypeRight = TNodeType::CCT;
  int BearingTiesLeft = 0, BearingTiesRight = 0;
  double TopLoadStress = 0, TopNodeUtil = 0;
  double MaxStrutUtil = 0;
  int MaxStrutMember = -1;
  // The checks of each column load in the order of the input (their FEd and Node come
  // with the loads).
  std::vector<TColumnCheck> ColumnChecks;
  // The checks of the concrete in a fixed order, the same for every combination of a
  // beam: strut, left and right bearing, top node, then node and area of each column load.
  std::vector<TCheck> Checks;
  std::string ErrorText;
};

// The strut-and-tie model of one load combination: the combination's loads on a grid,
// and the forces found for them with what follows from the forces.
class TTrussModel {
 public:
  // The model of Combination on a grid shared with the other combinations' models.
  TTrussModel(std::shared_ptr<const TTrussGrid> Grid, TLoadCombination Combination);
  // The model of K1 of Input, whose grid Solve lays once Input passes validation.
  explicit TTrussModel(const TKVInput& Input);

  TKVInput Input;
  TKVMaterial Material;
  TLoadCombination Combination;
  // The grid's nodes and members with this combination's loads and forces on them.
  std::vector<TTrussNode> Nodes;
  std::vector<TTrussMember> Members;
  TTrussLoads Loads;
  TTrussResult Result;

  // The grid the model stands on; an empty one until it has one (HasGrid).
  const TTrussGrid& Grid() const;
  bool HasGrid() const { return SharedGrid != nullptr; }

  // The whole analysis: the input validated (when the model lays its own grid), the loads
  // placed, the forces found by the method of Options (the optimisation falling back to
  // the run without the strut limit and then to the stiffness iteration) and the checks of
  // the concrete. False with Result.ErrorText for an invalid input, a singular matrix,
  // results that are not finite numbers or forces out of equilibrium.
  [[nodiscard]] bool Solve(const TSolveOptions& Options = {});

  // The steps of Solve, public for the tests that check one on its own.
  // Lays the grid when the model has none, takes its nodes and members and places the
  // combination's loads on them.
  void PlaceLoads();
  // The optimisation's linear programme: equilibrium rows A.X = B, costs C, bounds.
  void BuildLP(bool WithStrutLimit, const TSolveOptions& Options, TDoubleMat& A, TDoubleArr& B, TDoubleArr& C,
               TDoubleArr& Upper) const;
  TLPStatus SolveLP(bool WithStrutLimit, const TSolveOptions& Options = {});
  void SetStiffness(bool Initial);
  [[nodiscard]] bool SolveStiffness();
  // The solves of the iteration as Method asks for them: a fixed number, or until the
  // forces settle. Sets StiffnessSolves and LastForceChange; false with ErrorText when a
  // solve fails.
  [[nodiscard]] bool RunStiffnessIteration(TMethod Method);
  void ComputeReactions();
  void ComputeStresses();
  // The node, partially loaded area and splitting checks of every column load, from the
  // solved forces.
  void ComputeColumnChecks();
  // The checks of the concrete as records (Result.Checks), from the stresses and the
  // column checks.
  void ListChecks();
  // Whether every force, reaction, the equilibrium error and every check is finite.
  bool ResultsFinite() const;
  // Whether the results may stand as a design: finite, and the forces in equilibrium
  // with the loads up to EquilibriumTolerance; false with ErrorText otherwise.
  [[nodiscard]] bool ResultsStand();

  // Result queries.
  double StrutCapacity(int Member) const;  // kN
  // The largest equilibrium error a force field may leave and still count as in
  // equilibrium with the loads (kN).
  double EquilibriumTolerance() const;
  // The ties anchored in Node under a load of NodeLoad (kN): the members meeting it whose
  // tension exceeds kNodeTieShare of it.
  int NodeTies(int Node, double NodeLoad) const;
  // The largest tension (kN) of the group's members, 0 when none is in tension; Member
  // is its index (the first of equal forces), -1 when none.
  double MaxTieForce(TMemberGroup Group, int& Member) const;
  double MaxAbsForce() const;
  // The largest utilisation of the concrete under the column loads (node under a plate
  // or partially loaded area); 0 without column loads.
  double MaxColumnUtil() const;
  // Whether the column load carries its variable part in this combination: its centre
  // lies on the loaded stretch.
  bool CarriesVariable(const TColumnLoad& Load) const {
    return Loads.LoadedFrom <= Load.X && Load.X <= Loads.LoadedTo;
  }
  std::string MemberLabel(int Index) const;
  // The Croatian name of a group; "?" for a number that is no group.
  static std::string GroupName(TMemberGroup Group);

 private:
  std::shared_ptr<const TTrussGrid> SharedGrid;
  // Made from an input alone: Solve validates it and lays the grid from it each time.
  bool LaysOwnGrid = false;
};

}  // namespace kv

// Pieces the drawing builders share: load arrows, the chains of editable
// dimensions, and the layout of the reinforcement sheet (section cut, section
// scale, mark fractions) with its section, schedule and notes blocks. Lengths mm.
#pragma once

#include <string>
#include <vector>

#include "drawing/KVDraw.h"

namespace kv {

// Arrows per load line less one: L / (4 th) rounded, at least 8.
int LoadArrowIntervals(const TKVInput& Input, double th);
// The arrows onto the top edge and the load line over them.
void DrawTopLoadArrows(TDrawing& Drawing, const TKVInput& Input, double th);
// The arrows hanging from the underside between the bearing blocks.
void DrawHangingLoadArrows(TDrawing& Drawing, const TKVInput& Input, double th);

// A column load over the top edge: its arrow points down at (X, Tip), its text stands
// above the arrow.
struct TColumnArrow {
  double X = 0, Tip = 0;
  std::string Text;
};
// The first row of the column loads' texts over the top edge, above the line load's
// text, in base text heights.
inline constexpr double kColumnTextRow = 5;
// The column loads' arrows with their texts of height 0.9 th, on layer "OPTERECENJE"
// in the load colour. Each text stands over its arrow or beside it, in rows 1.4 th
// apart from YText up, so that no two texts overlap and no arrow passes through a
// lower text, in as few rows as can be. Returns the top of the highest text (YText
// when there is no arrow).
double DrawColumnArrows(TDrawing& Drawing, const std::vector<TColumnArrow>& Arrows, double YText, double th);
// x of the line load's text of Width over the top edge: the beam's middle, unless a
// column's arrow passes through the text there; then the middle of the stretch between
// the arrows that the fewest arrows pass, the widest of equals.
double LineLoadTextX(const TKVInput& Input, double Width, const std::vector<TColumnArrow>& Arrows, double th);
// A load in kN on a drawing: the whole number, or one decimal where it is not whole.
std::string LoadText(double Kn);

// Total length on the second row and both bearing lengths on the first (1, 3, 3).
void AddLengthAndBearingDims(TDrawing& Drawing, const TKVInput& Input, double th);
// Bearing to opening, opening width, opening to bearing on the first row (4, 5, 6).
void AddOpeningDimsH(TDrawing& Drawing, const TKVInput& Input, double th);
// Below, through and above the opening, left of the beam (7, 8, 9).
void AddOpeningDimsV(TDrawing& Drawing, const TKVInput& Input, double th);

// Lengths every block of the reinforcement sheet is placed by.
struct TSheetFrame {
  double th = 0;        // base text height
  double bd = 0;        // bearing depth
  double yd = 0;        // first row of horizontal dimensions
  double SectionX = 0;  // x of the section cut A-A
};

TSheetFrame ReinforcementSheetFrame(const TReinfDesign& Design);
// The cut between the left support and the opening, or at mid-length; whole cm.
double SectionCutX(const TKVInput& Input, double XLeftSupport);
// Exaggeration of the thickness in section A-A, 2 to 4.
double SectionScale(const TKVInput& Input);
// Where along its longest segment the mark of the position with index t sits.
double MarkFraction(int t);

void DrawSectionAA(TDrawing& Drawing, const TReinfDesign& Design, const TSheetFrame& Frame);
void DrawBarSchedule(TDrawing& Drawing, const TReinfDesign& Design, const TSheetFrame& Frame);
void DrawNotes(TDrawing& Drawing, const TReinfDesign& Design, const TSheetFrame& Frame);

}  // namespace kv

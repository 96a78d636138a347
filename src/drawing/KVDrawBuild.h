// Pieces the drawing builders share: load arrows, the chains of editable
// dimensions, and the layout of the reinforcement sheet (section cut, section
// scale, mark fractions) with its section, schedule and notes blocks. Lengths mm.
#pragma once

#include "drawing/KVDraw.h"

namespace kv {

// Arrows per load line less one: L / (4 th) rounded, at least 8.
int LoadArrowIntervals(const TKVInput& Input, double th);
// The arrows onto the top edge and the load line over them.
void DrawTopLoadArrows(TDrawing& Drawing, const TKVInput& Input, double th);
// The arrows hanging from the underside between the bearing blocks.
void DrawHangingLoadArrows(TDrawing& Drawing, const TKVInput& Input, double th);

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

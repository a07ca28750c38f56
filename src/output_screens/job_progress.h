#pragma once
// The progress bar of an output job's window ("Save PCX File", "Printing..."): a box 168
// pixels wide from x 120, 8 pixels high from Top, drawn empty as a checkerboard and filled
// solid from its left edge as the job goes on. Coordinates are the window's interior.

inline constexpr int kJobProgressWidth = 168;

struct JobProgressBar {
  int top = 0;
  int filled = 0;  // pixels from the left edge filled so far
};

// The empty bar with its frame, in DrawColor.
void DrawEmptyProgressBar(const JobProgressBar& bar);
// Fills solid in DrawColor from where the fill stopped to UpTo (0..kJobProgressWidth).
void FillProgressBar(JobProgressBar& bar, int upTo);

#pragma once
// A highlighted choice among the lines of a list already drawn by the caller, 12 pixels
// apart from Y, chosen with Up, Down and Enter or with a click on the line; the wheel moves
// the highlight. Returns the chosen line 1..Count, or 0 for Esc or when it cannot run.

int SelectFromList(int x, int y, int width, int count, int initial);

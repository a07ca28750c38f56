#pragma once
// The SVG picture of the map, written as text: one page in millimetres laid out as the
// vector export lays it out, a group per layer (`grid`, `icons`, `numbers`) with those ids,
// and in the icons' group one group per cell whose title names the icon and the cell, so
// that an SVG editor shows what is what.

#include <string>

#include "map/cell_tree.h"
#include "output/pcx_writer.h"
#include "output/vector_layout.h"

// The SVG of Map with the icons of Library to Sink. False when the sink refused a write.
bool WriteSvgPicture(const HexMap& map, IconLibrary library, const VectorOptions& options,
                     const ByteSink& sink);

// The same after the layout's check (VectorLayoutProblem): nothing is written when it is
// refused. False with Problem saying why when refused or the sink refused a write. It needs
// no cairo, so every build has it, the web page's too.
bool WriteCheckedSvgPicture(const HexMap& map, IconLibrary library, const VectorOptions& options,
                            const ByteSink& sink, std::string& problem);

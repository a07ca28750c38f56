#pragma once
// The map as vector drawings for today's programs: an SVG to edit (output/svg_writer.h), a
// PDF to print (through cairo). Both hold the grid's segments (each once) and the icons'
// strokes as lines laid out in map units (output/vector_layout.h), so that what they show
// is what the editor draws. A PDF larger than one sheet is a poster: each sheet has cut
// marks and its row and column in a corner, so that the sheets can be trimmed and taped
// together.

#include <functional>
#include <string>
#include <string_view>

#include "map/cell_tree.h"
#include "output/pcx_writer.h"
#include "output/vector_layout.h"

// Called after each page with the number of pages done and the total.
using PageProgress = std::function<void(int done, int total)>;

// The SVG or PDF of the map with the icons of Library to Sink. False when the sink refused a
// write, when the layout is refused (VectorLayoutProblem; nothing is drawn then) or cairo
// reported an error; Problem then says why.
bool WriteVectorPicture(const HexMap& map, IconLibrary library, const VectorOptions& options,
                        bool pdf, const ByteSink& sink, const PageProgress& progress,
                        std::string& problem);

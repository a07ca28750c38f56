#pragma once
// plotwyn export: the map rendered to PCX, PNG, SVG, PDF or TMX without the editor. It reads the
// map and icon files with the editor's readers, draws with the editor's grid and icon
// drawing, and writes through a temporary file that replaces OUTPUT only when complete. It
// never opens a window or reads a key; messages go to standard error, one line each.

#include <string>
#include <vector>

#include "app/export_options.h"

// Exit statuses.
inline constexpr int kExportDone = 0;
inline constexpr int kExportBadInput = 1;
inline constexpr int kExportBadUsage = 2;

// Values out of range (exit status 1); empty when all are fine.
std::string CheckExportRanges(const ExportRequest& request);

// The whole command; Words are the arguments after "export". Returns the exit status.
int RunExportCommand(const std::vector<std::string>& words);

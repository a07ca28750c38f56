// plotwyn export in the browser. The page runs it in a worker of its own (export_worker.js)
// on a copy of the program's folder, as the desktop runs it as a process of its own beside
// the editor, and takes the files it wrote back into the folder. The words are those after
// "export" on the desktop's command line.

#include <string>
#include <vector>

#include "app/export_command.h"

int main(int argc, char** argv) {
  return RunExportCommand(std::vector<std::string>(argv + 1, argv + argc));
}

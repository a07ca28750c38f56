#include <string>
#include <string_view>
#include <vector>

#include "app/export_command.h"
#include "app/import_command.h"
#include "app/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  // The batch export and import are modes of their own: no window, no keys, its own options.
  if (argc >= 2 && std::string_view(argv[1]) == "export")
    return RunExportCommand(std::vector<std::string>(argv + 2, argv + argc));
  if (argc >= 2 && std::string_view(argv[1]) == "import")
    return RunImportCommand(std::vector<std::string>(argv + 2, argv + argc));
  switch (StartPlatform(argc, argv)) {
    case PlatformStart::ExitOk:
      return 0;
    case PlatformStart::ExitError:
      return 2;
    case PlatformStart::Run:
      break;
  }
  RunProgram();
  StopPlatform();
  return 0;
}

#include "app/startup.h"
#include "ui/platform/platform.h"

int main(int argc, char** argv) {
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

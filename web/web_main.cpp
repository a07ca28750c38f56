// The program in the browser: the same start-up, screens and files as on the desktop, with
// the web backend in place of the window. The page has no command line, so no option and no
// file is named; the program starts in its folder with the examples.

#include "app/startup.h"
#include "platform/backend.h"
#include "platform/dos_services.h"
#include "platform/web_backend.h"

int main() {
  const char* const arguments[] = {"plotwyn"};
  SetProgramArguments(1, arguments);
  SetBackend(StartWebBackend());
  RunProgram();
  StopWebBackend();
  SetBackend(nullptr);
  return 0;
}

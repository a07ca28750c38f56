#pragma once
// Starting and stopping the platform: the command line options of the platform, the
// choice of backend, and writing screenshots.

#include <string>

struct PlatformOptions {
  std::string scriptPath;      // --script: run headless with keys from this file
  std::string shotsDir = ".";  // --shots
  std::string printer = "LPT1.PRN";
  std::size_t heapBudget = 0;  // --heap; the default budget stays when it is not given
};

enum class PlatformStart { Run, ExitOk, ExitError };

// Parses the platform's options out of argv; what is left becomes ParamStr. Prints help,
// the version or an error when asked or needed, and then says the process should end.
PlatformStart StartPlatform(int argc, char** argv);
// Closes the printer channel and the backend; headless, the last screen is written as
// final.png (and final.txt in text mode) first.
void StopPlatform();

// Writes the current screen as a PNG (graphics, or the text screen rendered with the
// text font) and, in text mode, the 80 x 25 characters as UTF-8 beside it as NAME.txt.
bool WriteScreenshot(const std::string& pngPath, const std::string& textPath);

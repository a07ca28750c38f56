/*
 * Runs the PCX export inside a popup window and supplies the window pieces that the option dialog
 * shares. ExportPcx opens the window, derives the picture's geometry from the map and PcxSettings,
 * then passes the writer hooks that show messages, fill the bar and ask about cancelling while it
 * works. The outcome is shown before the window closes, and the returned flag tells the caller
 * whether to ask for another name.
 */
#include "output_screens/pcx_export.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "output_screens/job_progress.h"
#include "output_screens/job_questions.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

PcxOptions PcxSettings;

namespace {

constexpr int kProgressBarTop = 112;

// An I/O error takes precedence over the run's own end; an end other than NoBlock and TooLarge
// shows nothing.
void ShowPcxEnd(const PcxFileResult& result) {
  if (result.ioError != 0) {
    ShowIoError(result.ioError);
    return;
  }
  if (result.run.end == PcxEnd::NoBlock)
    ShowWarning("ERROR: Not enough memory to save PCX.",
                "No PCX file was written.  " + std::string(kPressAnyKey));
  if (result.run.end == PcxEnd::TooLarge)
    ShowWarning("ERROR: The picture is too large for a PCX file.",
                "No PCX file was written.  " + std::string(kPressAnyKey));
}

}  // namespace

// clang-format off
const PcxFlagRow kPcxFlagRows[5] = {
  {&PcxOptions::Hexagons, "Hexagons :",  2},
  {&PcxOptions::Icons,    "Icons    :", 14},
  {&PcxOptions::Text,     "Text     :", 26},
  {&PcxOptions::Key,      "Key      :", 38},
  {&PcxOptions::Inverse,  "Inverse  :", 50},
};
// clang-format on

std::string_view YesNo(bool value) { return value ? "Yes" : "No"; }

std::string PlainDecimalText(double x) {
  // The 15-digit scientific form: sign position, digit, point, 14 digits, E, sign, 4 digits.
  char mantissa[32];
  // The absolute value keeps a minus out of the text, so the digit is at position 0 and the
  // decimals start at position 2: 1234.5 becomes 1.23450000000000E+03, with e = 3.
  std::snprintf(mantissa, sizeof mantissa, "%.14E", std::fabs(x));
  const char* exponentText = std::strchr(mantissa, 'E');
  const int e = exponentText != nullptr ? std::atoi(exponentText + 1) : 0;
  // The space holds the sign's place until the trimming below; negative zero gets it too and so
  // shows as 0.
  const std::string sign = std::signbit(x) && x != 0 ? "-" : " ";
  const std::string digit(mantissa, 1);
  const std::string decimals(mantissa + 2, 14);
  // This form returns before the trimming, so it keeps its leading space and trailing zeros.
  if (std::abs(e) > 30) {
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "%c%04d", e < 0 ? '-' : '+', std::abs(e));
    return sign + digit + "." + decimals + "E" + exponent;
  }
  std::string s;
  if (e > 0) {
    // 15 digits and 30 zeros make 45 characters, and the point falls after at most 31, so both
    // cuts stay inside the text. 1234.5 is cut after four digits.
    const std::string digits = digit + decimals + std::string(30, '0');
    const std::size_t point = static_cast<std::size_t>(e) + 1;
    s = sign + digits.substr(0, point) + "." + digits.substr(point);
  } else if (e < 0) {
    // 0.05 has e = -2, so one zero goes between the point and the 5.
    s = sign + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digit + decimals;
  } else {
    s = sign + digit + "." + decimals;
  }
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.front() == ' ') s.erase(0, 1);
  // The point has stopped the trimming of zeros, so 100 arrives here as "100." and loses only the
  // point.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void ShowPcxMessage(std::string_view text) {
  SetFillStyle(SolidFill, BackColor);
  Bar(96, 98, 336, 109);
  SetColor(DrawColor);
  OutTextFixed(96, 98, text);
}

bool ShowPcxWindow(const PcxOptions& options, PopupWindow& win) {
  FullScreenView();
  WorkAreaView();
  if (!OpenWindow(WorkCenterX - 170, WorkCenterY - 70, WorkCenterX + 170, WorkCenterY + 70,
                  "Save PCX File", win))
    return false;
  SetColor(DrawColor);
  for (const PcxFlagRow& row : kPcxFlagRows) {
    OutTextFixed(8, row.y, row.label);
    OutTextFixed(96, row.y, YesNo(options.*row.flag));
  }
  OutTextFixed(8, 62, "Scale    :");
  OutTextFixed(97, 61, PlainDecimalText(options.Scale));
  OutTextFixed(8, 74, "Aspect   :");
  OutNumberFixed(96, 74, options.Aspect, 0, 0);
  OutTextFixed(8, 98, "Message  : ");
  OutTextFixed(8, 110, "Status   : 0%                       100%");
  Line(0, 92, win.X2 - win.X1, 92);
  DrawEmptyProgressBar(JobProgressBar{kProgressBarTop});
  return true;
}

bool ConfirmPcxCancel() {
  return ConfirmJobCancel("Cancel PCX Save?", "Abort saving the current map?");
}

bool ExportPcx(HexMap& map, std::string_view fileName) {
  ShowMessage("Saving PCX file...");
  PopupWindow win;
  if (!ShowPcxWindow(PcxSettings, win)) {
    // The heap's hook has told of the memory; nothing was created, so no file is left.
    ShowWarning("ERROR: Not enough memory to save PCX.",
                "No PCX file was written.  " + std::string(kPressAnyKey));
    // True though nothing was written: another name would not help, so SavePcxDialog must leave
    // its prompt.
    return true;
  }
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, PcxSettings.Scale, PcxSettings.Aspect);
  JobProgressBar bar{kProgressBarTop};
  PcxStripHooks hooks;
  hooks.beforeDrawing = [&win](int) {
    SetWindowInterior(win);
    ShowPcxMessage("Drawing...");
  };
  hooks.beforeWriting = [&win](int) {
    SetWindowInterior(win);
    ShowPcxMessage("Writing...");
  };
  hooks.corruptIcon = [] { ReportDrawingError(); };
  hooks.afterStrip = [&](int strip) {
    SetWindowInterior(win);
    FillProgressBar(bar, StripProgress(g, strip, kJobProgressWidth));
    // False only when a key is waiting and the question is answered with Y; without a key the
    // question is not asked.
    return !(KeyPressed() && ConfirmPcxCancel());
  };
  PcxFileResult result;
  {
    const BusyPolling busy;
    result = WritePcxFile(map, Icons, PcxSettings, fileName, hooks);
  }
  ShowPcxEnd(result);
  CloseWindow(win);
  return result.created;
}

/*
 * Runs the input field in a loop, handing the same name back in after each directory listing.
 */
#include "ui/file_name_prompt.h"

#include "ui/directory_picker.h"
#include "ui/line_input.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"

namespace {

constexpr int kFileNameWidth = 50;

}  // namespace

bool AskFileName(std::string_view prompt, std::string& name) {
  for (;;) {
    FullScreenView();
    // Repeated each round because BrowseDirectory leaves its own path prompt here.
    ShowMessage(prompt);
    switch (LineInput(0, 12, kFileNameWidth, kFileNameLength, name, {kEsc, kF1})) {
      case kEnter:
        return true;
      case kF1:
        BrowseDirectory();
        break;
      default:
        return false;
    }
  }
}

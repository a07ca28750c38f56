#include "ui/file_name_prompt.h"

#include "ui/directory_picker.h"
#include "ui/line_input.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"

namespace {

constexpr int kFileNameWidth = 50;
enum { kEnterKey = 0, kEscKey = 1, kF1Key = 2 };

}  // namespace

bool AskFileName(std::string_view prompt, std::string& name) {
  for (;;) {
    FullScreenView();
    ShowMessage(prompt);
    switch (LineInput(0, 12, kFileNameWidth, kFileNameLength, name, "ESC,F1")) {
      case kEnterKey:
        return true;
      case kF1Key:
        BrowseDirectory();
        break;
      default:
        return false;
    }
  }
}

#pragma once
// Messages and questions on the two message lines at the top of the screen.

#include <string>
#include <string_view>

inline constexpr std::string_view kPressAnyKey = "Press any key to continue...";

// Clears the message area and writes First at (0, 0) in DrawColor.
void ShowMessage(std::string_view first);
// Writes Second at (0, 12) in DrawColor, beside what the first line holds.
void ShowSecondMessageLine(std::string_view second);
// The message (and a second line when given), a beep and a key wait.
void ShowWarning(std::string_view first, std::string_view second = {});
// The message for a corrupt command word met while drawing an icon: "Error while
// drawing..." on the message line and a key wait, with the caller's colour and viewport put
// back afterwards. The program goes on.
void ReportDrawingError();

// "Saved NAME." for the file at Path: the confirmation of Ctrl+S in a menu, the note its
// bar shows (MenuKey).
std::string SavedNote(std::string_view path);

enum class SaveAnswer { Yes, No, Escape };
// The unsaved-changes question: First, a beep, Second; then keys until Y, N (either case)
// or Esc arrives. Every other key, special keys included, is ignored.
SaveAnswer AskSaveQuestion(std::string_view first, std::string_view second);

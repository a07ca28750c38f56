#pragma once
// The questions a running output job asks (whether to cancel it, what to do after a printer
// error), with the window in the middle of the work area or, when that cannot be opened, on
// the message lines.

#include <cstdint>
#include <string_view>

// Reads keys until one, in upper case, is one of Letters (upper-case letters); the two
// codes of a special key are skipped. Returns that letter in upper case.
char ReadOneOf(std::string_view letters);

// Beeps twice and asks First and Second in a 300 x 60 window titled Title (on the message
// lines when the window cannot be opened) until a key is one of Letters; returns that
// letter. The viewport is as before afterwards.
char AskJobQuestion(std::string_view title, std::string_view first, std::string_view second,
                    std::string_view letters);

// Swallows the waiting key, beeps twice and asks Question and "(Y)es or (N)o?" in a window
// titled Title (on the message lines when the window cannot be opened). True for Y. The
// viewport is as before afterwards.
bool ConfirmJobCancel(std::string_view title, std::string_view question);

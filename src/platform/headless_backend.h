#pragma once
// The headless backend: keys from a key script, virtual time, no window and no audio.
// Screenshots and two logs go to the shots folder: sound.log ("HZ MS" per tone, in virtual
// milliseconds) and text.log ("X Y COLOUR TEXT" per string drawn on the graphics screen),
// written through a buffer that is flushed each time the program looks for a key and when
// the logs are closed.
//
// The script is read lazily: each time the program looks for a key and none is queued, the
// next @shot items are taken, then the next key is queued. When the program waits for a key
// after the last one (ReadKey, or a thousand polls in a row outside a busy job, see
// BusyPolling in keyboard.h), final.png (and final.txt in text mode) is written and the
// process exits with status 3.

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/key_script.h"

inline constexpr int kScriptDoneExitStatus = 3;

// Creates the logs in ShotsDir (emptied if present); null and a message when it cannot.
// The caller makes the result the current backend.
Backend* StartHeadlessBackend(std::vector<ScriptItem> items, const std::string& shotsDir,
                              std::string& error);
// Ends the tone that is sounding and closes the logs.
void StopHeadlessBackend();

/*
 * Passes the tone and delay calls straight to the current backend.
 */
#include "platform/sound.h"

#include "platform/backend.h"

void Sound(int hertz) { CurrentBackend().ToneOn(hertz); }
void NoSound() { CurrentBackend().ToneOff(); }
void Delay(int milliseconds) { CurrentBackend().Delay(milliseconds); }

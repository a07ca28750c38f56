#pragma once
// The speaker: a square-wave tone that sounds from Sound until NoSound, and Delay.

void Sound(int hertz);
void NoSound();
void Delay(int milliseconds);

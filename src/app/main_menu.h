#pragma once
// The main menu: the program's top level between graphics start and shutdown.

// Loads the start-up icon library and map, then offers the editors, the Memory and About
// windows and Quit; returns when the user has quit and the unsaved-changes questions allow it.
void MainMenu();
void ShowMemoryWindow();
void ShowAboutWindow();

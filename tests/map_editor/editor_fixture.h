#pragma once
// What the editing screen's in-process tests share: a new map with an empty history, an
// icon library of AAA and BBB, and the blinking cursor; the map, history and library
// emptied again after each test.

#include <gtest/gtest.h>

#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/map_history.h"
#include "map_editor/editor_dialogs.h"
#include "support/recording_backend.h"

class EditorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    NewMap(Map);
    ClearUndoLog(MapHistory);
    ClearIconLibrary(Icons);
    IconDef* cursor = nullptr;
    ASSERT_TRUE(AddIcon(Icons, cursor, "AAA"));
    ASSERT_TRUE(AddIcon(Icons, cursor, "BBB"));
    cursorStyle = CursorStyle::Blinking;
  }
  void TearDown() override {
    NewMap(Map);
    ClearUndoLog(MapHistory);
    ClearIconLibrary(Icons);
    UiTest::TearDown();
  }
};

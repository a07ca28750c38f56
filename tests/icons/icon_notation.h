#pragma once
// Icons written as "NAME:CMD CMD" (an icon without commands ends at its colon), for
// building a library in a test and reading one back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "icons/icon_command.h"
#include "icons/icon_library.h"

// Adds an icon to Library for each of Items, its commands parsed from their text.
inline void AddIcons(IconLibrary& library, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    const std::size_t colon = item.find(':');
    IconDef* icon = nullptr;
    ASSERT_TRUE(AddIcon(library, icon, item.substr(0, colon)));
    IconCommand* last = nullptr;
    std::size_t at = colon + 1;
    while (at < item.size()) {
      std::size_t blank = item.find(' ', at);
      if (blank == std::string::npos) blank = item.size();
      IconCommand record;
      record.Text = item.substr(at, blank - at);
      std::string message;
      ASSERT_TRUE(ParseCommand(record.Text.view(), record.Code, message)) << item;
      ASSERT_TRUE(InsertCommandAfter(icon->Commands, last, record));
      at = blank + 1;
    }
  }
}

// The icons of Library in the same notation; every command's code must be its text's.
inline std::vector<std::string> DescribeIcons(IconLibrary library) {
  std::vector<std::string> out;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    std::string line = icon->Name.str() + ":";
    for (const IconCommand* c = icon->Commands; c != nullptr; c = c->Next) {
      line += (c == icon->Commands ? "" : " ") + c->Text.str();
      std::uint16_t code = 0;
      std::string message;
      EXPECT_TRUE(ParseCommand(c->Text.view(), code, message) && code == c->Code)
          << "code of " << c->Text.str();
    }
    out.push_back(line);
  }
  return out;
}

// A library from "NAME:CMD CMD|NAME:", its icons parted by bars.
inline IconLibrary MakeLibrary(const std::string& description) {
  std::vector<std::string> items;
  for (std::size_t start = 0; start < description.size();) {
    std::size_t end = description.find('|', start);
    if (end == std::string::npos) end = description.size();
    items.push_back(description.substr(start, end - start));
    start = end + 1;
  }
  IconLibrary library = nullptr;
  AddIcons(library, items);
  return library;
}

// The library in the same notation.
inline std::string Describe(IconLibrary library) {
  std::string out;
  for (const std::string& icon : DescribeIcons(library)) out += (out.empty() ? "" : "|") + icon;
  return out;
}

#pragma once
// Text for an XML document (the SVG, the Tiled map and its tileset): the five characters XML
// gives a meaning escaped, and a control character XML 1.0 cannot hold (all but tab, line
// feed and carriage return) written as a question mark, so that any icon name makes a
// well-formed document.

#include <string>
#include <string_view>

std::string XmlEscaped(std::string_view text);

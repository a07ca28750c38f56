/*
 * Copies the text byte by byte, replacing what XML cannot hold as it stands.
 */
#include "output/xml_text.h"

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Without the cast, a signed char would make UTF-8 bytes negative and turn them into
        // question marks.
        const bool control =
            static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
        out += control ? '?' : c;
    }
  }
  return out;
}

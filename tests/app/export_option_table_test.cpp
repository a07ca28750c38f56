// The export's table of options against the three things made from it: the parser, the
// usage text of --help and the manual page's list. Each option of the table is tried on
// every format, and the formats it works with must be those that --help and the manual
// page name for it.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/export_options.h"
#include "support/test_support.h"

namespace {

const char* const kFormatNames[] = {"pcx", "png", "svg", "pdf", "tmx"};

// A value each option takes, "%" standing for the format of the output. An option added to
// the table needs one here.
const std::map<std::string, std::string> kSampleValues = {
    {"--icons", "t.ico"},    {"--format", "%"},
    {"--scale", "2"},        {"--aspect", "0.8"},
    {"--jobs", "2"},         {"--heap", "99999"},
    {"--layers", "1,3-5"},   {"--hex-size", "19"},
    {"--dpi", "300"},        {"--background", "white"},
    {"--paper", "letter"},   {"--margin", "5"},
    {"--overlap", "5"},      {"--number-format", "%C%1r"},
    {"--first-column", "0"}, {"--first-row", "0"},
    {"--rows-from", "top"},  {"--number-position", "centre"},
    {"--hidden", "hatched"},
};

std::string WithFormat(std::string value, const std::string& format) {
  if (value == "%") value = format;
  return value;
}

// The formats a help text names before its colon ("svg, pdf, png: ..."); all five when it
// names none.
std::set<std::string> FormatsNamedIn(const std::string& help) {
  static const std::regex prefix("^((?:pcx|png|svg|pdf|tmx)(?:, (?:pcx|png|svg|pdf|tmx))*): ");
  std::smatch match;
  if (!std::regex_search(help, match, prefix))
    return std::set<std::string>(std::begin(kFormatNames), std::end(kFormatNames));
  std::set<std::string> formats;
  const std::string list = match[1];
  for (const char* name : kFormatNames)
    if (std::regex_search(list, std::regex(std::string("\\b") + name + "\\b")))
      formats.insert(name);
  return formats;
}

// Each option's help as --help shows it, its wrapped lines joined, by option name.
std::map<std::string, std::string> UsageEntries(const std::string& usage) {
  std::map<std::string, std::string> entries;
  static const std::regex head("^  (--[a-z-]+)(?: [^ ]+)? +(.*)$");
  std::string current;
  std::size_t start = 0;
  while (start < usage.size()) {
    const std::size_t end = usage.find('\n', start);
    const std::string line = usage.substr(start, end - start);
    start = end == std::string::npos ? usage.size() : end + 1;
    std::smatch match;
    if (std::regex_match(line, match, head)) {
      current = match[1];
      entries[current] = match[2];
    } else if (!current.empty() && line.rfind("                        ", 0) == 0) {
      entries[current] += " " + line.substr(line.find_first_not_of(' '));
    } else {
      current.clear();
    }
  }
  return entries;
}

// Each option's paragraph in the manual page's EXPORT section, the markup of the text
// undone, by option name.
std::map<std::string, std::string> ManualEntries(const std::string& page) {
  std::map<std::string, std::string> entries;
  const std::size_t section = page.find("\n.SH EXPORT\n");
  const std::size_t next = page.find("\n.SH ", section + 1);
  const std::string text = page.substr(section, next - section);
  static const std::regex entry("\\n\\.TP\\n\\.BI? ((?:\\\\-|[a-z])+)[^\\n]*\\n([^.][^\\n]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
       it != std::sregex_iterator(); ++it) {
    const std::string name = std::regex_replace((*it)[1].str(), std::regex("\\\\-"), "-");
    entries[name] = std::regex_replace((*it)[2].str(), std::regex("\\\\-"), "-");
  }
  return entries;
}

ExportParse Parse(const std::vector<std::string>& words, std::string& error) {
  ExportRequest request;
  return ParseExportArguments(words, request, error);
}

TEST(ExportOptionTable, ParserUsageAndManualPageAgree) {
  const std::map<std::string, std::string> usage = UsageEntries(ExportUsage());
  const std::map<std::string, std::string> manual =
      ManualEntries(ReadWholeFile(PLOTWYN_MANUAL_PAGE));
  std::set<std::string> names;
  for (const ExportOption& option : ExportOptions()) {
    const std::string name(option.name);
    SCOPED_TRACE(name);
    names.insert(name);
    ASSERT_TRUE(usage.count(name)) << "--help does not list it:\n" << ExportUsage();
    ASSERT_TRUE(manual.count(name)) << "the manual page does not list it";
    const std::set<std::string> formats = FormatsNamedIn(usage.at(name));
    EXPECT_EQ(FormatsNamedIn(manual.at(name)), formats) << manual.at(name);
    std::string error;
    if (option.handle == nullptr) {
      EXPECT_EQ(Parse({name, "a.map", "b.png"}, error), ExportParse::Help);
      continue;
    }
    const bool takesValue = !option.value.empty();
    EXPECT_EQ(takesValue, kSampleValues.count(name) == 1)
        << (takesValue ? "give it a sample value in kSampleValues" : "it takes no value");
    // The formats the parser takes it with are the ones the help names.
    for (const std::string format : kFormatNames) {
      std::vector<std::string> words = {name};
      if (takesValue) words.push_back(WithFormat(kSampleValues.at(name), format));
      words.insert(words.end(), {"a.map", "b." + format});
      const ExportParse parsed = Parse(words, error);
      if (formats.count(format))
        EXPECT_EQ(parsed, ExportParse::Run) << format << ": " << error;
      else
        EXPECT_EQ(error, name + " applies to " +
                             std::regex_replace(usage.at(name).substr(0, usage.at(name).find(':')),
                                                std::regex(", ([a-z]+)$"), " and $1") +
                             " only")
            << format;
    }
    // The value, or none, as the help shows it.
    if (takesValue) {
      EXPECT_EQ(Parse({"a.map", "b.png", name}, error), ExportParse::BadUsage);
      EXPECT_EQ(error, name + " needs a value");
    } else {
      EXPECT_EQ(Parse({name + "=1", "a.map", "b.png"}, error), ExportParse::BadUsage);
      EXPECT_EQ(error, name + " takes no value");
    }
  }
  // Nothing listed that the table lacks, and what the table lacks is refused.
  for (const auto& [name, help] : usage) EXPECT_TRUE(names.count(name)) << "--help: " << name;
  for (const auto& [name, help] : manual) EXPECT_TRUE(names.count(name)) << "manual: " << name;
  std::string error;
  EXPECT_EQ(Parse({"--no-such-option", "a.map", "b.png"}, error), ExportParse::BadUsage);
  EXPECT_EQ(error, "unknown option --no-such-option");
}

}  // namespace

#include "platform/dos_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "base/ascii.h"
#include "base/dos_errors.h"
#include "base/dos_files.h"

int DosError = 0;

struct SearchRec::State {
  struct Entry {
    std::string name;
    std::uint8_t attr;
    std::int32_t size;
  };
  std::vector<Entry> entries;
  std::size_t next = 0;
};

SearchRec::~SearchRec() { delete state; }

namespace {

std::vector<std::string> programArguments;

// One part (name or extension) of an 8.3 match: '*' takes the rest of the part, whatever
// follows it in the mask; '?' takes one character, or nothing once the name has ended.
bool MatchesPart(std::string_view name, std::string_view mask) {
  std::size_t at = 0;
  for (const char m : mask) {
    if (m == '*') return true;
    if (m == '?') {
      if (at < name.size()) ++at;
      continue;
    }
    if (at >= name.size() || AsciiLower(name[at]) != AsciiLower(m)) return false;
    ++at;
  }
  return at == name.size();
}

// Splits at the last dot, which also makes "." an empty name and ".." the name ".", both
// without an extension, so that "*.*" finds them as DOS does.
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::uint8_t AttributesOf(std::string_view name, const struct stat& st) {
  std::uint8_t attr = S_ISDIR(st.st_mode) ? Directory : Archive;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attr |= ReadOnly;
  if (name.size() > 1 && name[0] == '.' && name != "..") attr |= Hidden;
  return attr;
}

// DOS finds plain files always; hidden, system and directory entries only when asked.
bool Selected(std::uint8_t attr, std::uint8_t wanted) {
  return (attr & (Hidden | SysFile | Directory) & ~wanted) == 0;
}

std::int32_t SizeOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return 0;
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  return st.st_size > kMax ? kMax : static_cast<std::int32_t>(st.st_size);
}

// "." and ".." first, then byte order, so that listings do not depend on the file system.
bool ListedBefore(const SearchRec::State::Entry& a, const SearchRec::State::Entry& b) {
  auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
  if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
  return a.name < b.name;
}

// Lists Directory's entries that match Mask and Wanted; a DOS code when it cannot be read.
int CollectEntries(const std::string& directory, std::string_view mask, std::uint8_t wanted,
                   std::vector<SearchRec::State::Entry>& entries) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) {
    const int error = errno;
    return error == ENOENT || error == ENOTDIR ? kPathNotFound : DosErrorFromErrno(error);
  }
  while (const dirent* item = ::readdir(dir)) {
    const std::string_view name = item->d_name;
    if (!MatchesDosMask(name, mask)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), item->d_name, &st, 0) != 0 &&
        ::fstatat(::dirfd(dir), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      continue;  // gone since readdir saw it
    const std::uint8_t attr = AttributesOf(name, st);
    if (Selected(attr, wanted)) entries.push_back({std::string(name), attr, SizeOf(st)});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), ListedBefore);
  return 0;
}

void Deliver(SearchRec& entry) {
  SearchRec::State& state = *entry.state;
  if (state.next >= state.entries.size()) {
    DosError = kNoMoreFiles;
    return;
  }
  const auto& found = state.entries[state.next++];
  entry.Name = found.name;
  entry.Attr = found.attr;
  entry.Size = found.size;
  DosError = 0;
}

}  // namespace

bool MatchesDosMask(std::string_view name, std::string_view mask) {
  const auto [maskName, maskExtension] = SplitName(mask);
  const auto [baseName, extension] = SplitName(name);
  return MatchesPart(baseName, maskName) && MatchesPart(extension, maskExtension);
}

void FindFirst(std::string_view path, std::uint8_t attributes, SearchRec& entry) {
  delete entry.state;
  entry.state = new SearchRec::State;
  const auto slash = path.rfind(kPathSeparator);
  std::string directory = ".";
  std::string_view mask = path;
  if (slash != std::string_view::npos) {
    directory = slash == 0 ? std::string(1, kPathSeparator) : std::string(path.substr(0, slash));
    mask = path.substr(slash + 1);
  }
  const int error = CollectEntries(directory, mask, attributes, entry.state->entries);
  if (error != 0) {
    DosError = error;
    return;
  }
  Deliver(entry);
}

void FindNext(SearchRec& entry) {
  if (entry.state == nullptr) {
    DosError = kNoMoreFiles;
    return;
  }
  Deliver(entry);
}

void GetDir(int, std::string& directory) {
  std::error_code error;
  const auto current = std::filesystem::current_path(error);
  directory = error ? std::string(".") : current.string();
}

void SetProgramArguments(int count, const char* const* arguments) {
  programArguments.clear();
  for (int i = 0; i < count; ++i) programArguments.emplace_back(arguments[i] ? arguments[i] : "");
}

int ParamCount() {
  return programArguments.empty() ? 0 : static_cast<int>(programArguments.size()) - 1;
}

std::string ParamStr(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= programArguments.size()) return "";
  return programArguments[static_cast<std::size_t>(index)];
}

std::uint16_t EquipmentWord() {
  // clang-format off
  constexpr std::uint16_t kDiskDrives   = 0x0001;  // bit 0: diskette drives present
  constexpr std::uint16_t kCoprocessor  = 0x0002;  // bit 1: maths coprocessor
  constexpr std::uint16_t kColour80     = 0x0020;  // bits 4-5 = 10: 80 x 25 colour
  constexpr std::uint16_t kMono80       = 0x0030;  // bits 4-5 = 11: 80 x 25 monochrome
  constexpr std::uint16_t kOnePrinter   = 0x4000;  // bits 14-15: one parallel port, LPT1
  // clang-format on
  const char* noColor = std::getenv("NO_COLOR");
  const bool mono = noColor != nullptr && noColor[0] != '\0';
  return kDiskDrives | kCoprocessor | kOnePrinter | (mono ? kMono80 : kColour80);
}

#pragma once
// DOS services: directory search with masks and attribute bits, the current directory,
// the command line and the BIOS equipment word.

#include <cstdint>
#include <string>
#include <string_view>

// clang-format off
enum : std::uint8_t {
  ReadOnly = 0x01, Hidden = 0x02, SysFile = 0x04, VolumeID = 0x08,
  Directory = 0x10, Archive = 0x20, AnyFile = 0x3F,
};
// clang-format on

inline constexpr char kPathSeparator = '/';

struct SearchRec {
  std::uint8_t Attr = 0;
  std::string Name;
  std::int32_t Size = 0;
  // The search in progress: the directory's entries and the position among them.
  struct State;
  State* state = nullptr;
  SearchRec() = default;
  SearchRec(const SearchRec&) = delete;
  SearchRec& operator=(const SearchRec&) = delete;
  ~SearchRec();
};

// DosError after a search: 0 an entry was found, 18 no more entries, or a DOS code.
extern int DosError;

// Path is a directory and a mask ("dir/*.*"; a bare mask searches the current directory).
// Masks match as DOS matches, without regard to case. Names that begin with a dot, other
// than . and .., are hidden; a directory without a write bit is also read-only.
void FindFirst(std::string_view path, std::uint8_t attributes, SearchRec& entry);
void FindNext(SearchRec& entry);
bool MatchesDosMask(std::string_view name, std::string_view mask);

// Drive 0 is the current drive; the result is the current directory.
void GetDir(int drive, std::string& directory);

// The command line after the platform's own options: ParamStr(1) is the first parameter.
void SetProgramArguments(int count, const char* const* arguments);
int ParamCount();
std::string ParamStr(int index);

// The BIOS equipment word (interrupt 0x11). Bits 4-5 give the initial video mode:
// 11 (80 x 25 monochrome) when NO_COLOR is set in the environment, 10 (80 x 25 colour) otherwise.
std::uint16_t EquipmentWord();

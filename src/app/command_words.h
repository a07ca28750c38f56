#pragma once
// How the commands of plotwyn (export, import) tell the files on their command line from
// their options.

#include <string>
#include <vector>

// Takes Word into Files when it names a file: every word after "--", and every word that
// does not start with "--" (so "-", standard input or output, is a file). The "--" itself
// ends the options (OptionsEnd). True when Word was taken so; false for an option.
inline bool TakeFileWord(const std::string& word, bool& optionsEnd,
                         std::vector<std::string>& files) {
  if (optionsEnd || word.size() < 2 || word.compare(0, 2, "--") != 0) {
    files.push_back(word);
    return true;
  }
  if (word == "--") {
    optionsEnd = true;
    return true;
  }
  return false;
}

/*
 * Exercises the file layer against real files in a scratch directory: opening, reading lines and
 * numbers, writing, renaming and erasing. Operations return no status; a failure leaves a code
 * that later operations respect until IOResult hands it over and clears it, so the tests call
 * IOResult after the step they check and before the next one. Cases that could block, need fewer
 * rights or use up file handles run in a forked child, which reports through its exit status or a
 * pipe. Many inputs sit in tables whose rows carry a label printed on failure.
 */
#include "base/dos_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The pending code and the injected write limit belong to no DosFile, so they would outlast a
// test; both are cleared before and after each one. GoogleTest builds a new fixture, and with it a
// new scratch directory, for each test.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InjectWriteFailureAfter(-1);
    // Called for its effect: reading the code clears it.
    IOResult();
  }
  void TearDown() override {
    InjectWriteFailureAfter(-1);
    IOResult();
  }
  // Writes Content to a file in the scratch directory and opens it for reading.
  void OpenWith(DosFile& file, const std::string& content) {
    WriteWholeFile(dir.file("input.txt"), content);
    OpenRead(file, dir.file("input.txt"));
    // A fatal assertion leaves only this helper; the test that called it runs on.
    ASSERT_EQ(IOResult(), 0);
  }
  TempDir dir;
};

// Code 2 means the last name is missing, 3 that the way to it fails, whether a directory is absent
// or a plain file stands in its place, and 5 that the name is a directory.
TEST_F(DosFilesTest, OpenFailuresGiveTheDosCodes) {
  WriteWholeFile(dir.file("plain"), "x");
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  using Open = void (*)(DosFile&, std::string_view);
  struct Case {
    const char* what;
    Open open;
    std::string path;
    int code;
  };
  // clang-format off
  const Case cases[] = {
    {"missing file",                 OpenRead, dir.file("nosuch.txt"),     2},
    {"missing file to append to",    Append,   dir.file("nosuch.txt"),     2},
    {"missing directory",            OpenRead, dir.file("nodir/x.txt"),    3},
    {"create in missing directory",  Rewrite,  dir.file("nodir/x.txt"),    3},
    {"a file used as a directory",   OpenRead, dir.file("plain/x.txt"),    3},
    {"a directory read as a file",   OpenRead, dir.file("sub"),            5},
    {"a directory created as file",  Rewrite,  dir.file("sub"),            5},
  };
  // clang-format on
  for (const Case& c : cases) {
    DosFile file;
    c.open(file, c.path);
    EXPECT_EQ(IOResult(), c.code) << c.what;
    EXPECT_EQ(file.handle, nullptr) << c.what;
  }
}

// Runs Open on Path in a child process that the alarm ends should it block; the DOS code the
// open left, or -1 when it blocked (or the child died otherwise).
int CodeOfOpenUnlessBlocked(void (*open)(DosFile&, std::string_view), const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    // SIGALRM's default action kills a blocked child; WIFEXITED is then false and the result is
    // -1.
    alarm(kNoBlockSeconds);
    DosFile file;
    open(file, path);
    const int code = IOResult();
    // 99 stands for an open that succeeded, so it cannot pass for a refusal. _exit leaves out the
    // exit handlers and stdio buffers copied from the parent.
    _exit(file.handle == nullptr ? code : 99);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Each pair of open function and name must give 5; an open that waits for a FIFO's other end shows
// as -1 instead of hanging the run.
TEST_F(DosFilesTest, FilesThatAreNoRegularFilesAreRefusedAtOnce) {
  const std::string fifo = dir.file("FIFO.MAP"), heldFifo = dir.file("HELD.MAP");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(mkfifo(heldFifo.c_str(), 0666), 0);
  // Both ends of this one are open, so that neither side of an open would wait.
  const int held = open(heldFifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(held, 0);
  const SpecialFile link(SpecialKind::Device, dir.file("ZERO.MAP"));
  const SpecialFile socket(SpecialKind::Socket, dir.file("SOCKET.MAP"));
  ASSERT_TRUE(link.made() && socket.made());
  using Open = void (*)(DosFile&, std::string_view);
  const std::pair<const char*, Open> opens[] = {
      {"OpenRead", OpenRead}, {"Rewrite", Rewrite}, {"Append", Append}};
  const std::string names[] = {fifo,
                               heldFifo,
                               "/dev/zero",
                               "/dev/urandom",
                               "/dev/null",
                               dir.file("ZERO.MAP"),
                               dir.file("SOCKET.MAP")};
  for (const auto& [what, open] : opens)
    for (const std::string& name : names)
      EXPECT_EQ(CodeOfOpenUnlessBlocked(open, name), 5) << what << " " << name;
  close(held);
  // The FIFO is still a FIFO: nothing was created or truncated in its place.
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Tests run as root, who may open anything; the child drops to the unprivileged 'nobody'.
TEST_F(DosFilesTest, NoPermissionGivesFive) {
  // Others need search permission here; without it the child would be refused at this directory
  // and the cases below would prove nothing about the files.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string secret = dir.file("secret.txt");
  WriteWholeFile(secret, "x");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  const std::string locked = dir.file("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  WriteWholeFile(locked + "/victim.txt", "x");
  // Creating and erasing names need write permission on the directory, not on the file, so 0555
  // blocks both.
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);

  // The four codes come back through a pipe because an exit status holds one small number, and
  // that one tells how the child fared: 0 done, 1 short write, 2 privileges not dropped.
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    // Groups go first: after setuid the process no longer has the right to change them.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    DosFile file;
    int codes[4];
    OpenRead(file, secret);
    codes[0] = IOResult();
    Rewrite(file, secret);
    codes[1] = IOResult();
    Rewrite(file, locked + "/new.txt");
    codes[2] = IOResult();
    EraseFile(locked + "/victim.txt");
    codes[3] = IOResult();
    _exit(write(channel[1], codes, sizeof codes) == sizeof codes ? 0 : 1);
  }
  // The parent's copy of the write end must go before the read; with it open, a child that exits
  // without writing would leave the read waiting for ever.
  close(channel[1]);
  int codes[4] = {};
  const bool got = read(channel[0], codes, sizeof codes) == sizeof codes;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
    GTEST_SKIP() << "cannot drop privileges to uid/gid 65534 in this environment";
  ASSERT_TRUE(got);
  EXPECT_EQ(codes[0], 5) << "open an unreadable file";
  EXPECT_EQ(codes[1], 5) << "create over an unwritable file";
  EXPECT_EQ(codes[2], 5) << "create in an unwritable directory";
  EXPECT_EQ(codes[3], 5) << "erase in an unwritable directory";
}

// A file that may grow no further fails its writes as on a full disk: the file-size limit
// stands in for the disk (a device such as /dev/full is no file and is refused at the open).
class FileSizeLimit {
 public:
  // Lowers the soft limit only, so the destructor can raise it again without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }

 private:
  rlimit saved_{};
  sighandler_t savedSignal_;
};

// Output may be buffered, so no single write is sure to report the failure. Each line is 14 bytes
// with its line end against a limit of 4; the loop stops at the first code, and if none of the
// three lines gives one, Flush or Close must.
TEST_F(DosFilesTest, FullDiskShowsAsWriteErrorByCloseOrFlushAtTheLatest) {
  for (const bool flush : {false, true}) {
    FileSizeLimit full(4);
    DosFile file;
    Rewrite(file, dir.file("full.map"));
    ASSERT_EQ(IOResult(), 0);
    int code = 0;
    for (int i = 0; i < 3 && code == 0; ++i) {
      WriteLine(file, "HEXMAPVER1.0");
      code = IOResult();
    }
    if (code == 0) {
      if (flush)
        Flush(file);
      else
        Close(file);
      code = IOResult();
    }
    EXPECT_EQ(code, 101) << (flush ? "Flush" : "Close");
    // After Flush or a failed write the file can still be open. Close may leave a second code,
    // which the next call drops.
    if (file.handle) Close(file);
    IOResult();
    EXPECT_EQ(file.handle, nullptr);
  }
}

TEST_F(DosFilesTest, PendingCodeIsKeptUntilReadAndStopsFurtherOperations) {
  const std::string keep = dir.file("keep.txt");
  WriteWholeFile(keep, "first\r\nsecond\r\n");
  DosFile reader;
  OpenRead(reader, keep);
  std::string line;
  ReadLine(reader, line);
  ASSERT_EQ(line, "first");

  DosFile missing;
  OpenRead(missing, dir.file("nosuch.txt"));
  EXPECT_EQ(PeekIOResult(), 2);
  EXPECT_EQ(PeekIOResult(), 2);

  DosFile writer;
  // With 2 pending, each of these calls must do nothing: no new file, no erase, no rename, no
  // bytes read.
  Rewrite(writer, dir.file("new.txt"));
  EraseFile(keep);
  RenameFile(keep, dir.file("moved.txt"));
  ReadLine(reader, line);
  EXPECT_EQ(line, "");
  // Eof reports the end while a code is pending, so a loop that reads until Eof stops after a
  // failure.
  EXPECT_TRUE(Eof(reader));
  EXPECT_EQ(writer.handle, nullptr);
  EXPECT_FALSE(FileExists(dir.file("new.txt")));
  EXPECT_TRUE(FileExists(keep));
  EXPECT_FALSE(FileExists(dir.file("moved.txt")));

  // The first call gives the code and clears it, the second finds 0, and the operations work
  // again.
  EXPECT_EQ(IOResult(), 2);
  EXPECT_EQ(IOResult(), 0);
  ReadLine(reader, line);
  EXPECT_EQ(line, "second") << "the skipped read must not have moved through the file";
  Close(reader);
  Rewrite(writer, dir.file("new.txt"));
  EXPECT_EQ(IOResult(), 0);
  EXPECT_NE(writer.handle, nullptr);
  Close(writer);
}

TEST_F(DosFilesTest, CloseReleasesTheFileEvenWithACodePendingAndKeepsThatCode) {
  DosFile file;
  Rewrite(file, dir.file("out.txt"));
  WriteText(file, "abc");
  // Set after the write, this stands for a failure elsewhere. Close is the exception to the rule
  // that a pending code stops operations: it writes out the text, frees the handle and leaves 106
  // in place.
  SetIOResult(106);
  Close(file);
  EXPECT_EQ(file.handle, nullptr);
  EXPECT_EQ(IOResult(), 106);
  EXPECT_EQ(ReadWholeFile(dir.file("out.txt")), "abc");
}

// The codes separate three faults: 103 for a file that is not open, 104 for reading one open for
// output, 105 for writing one open for input. Eof also answers true in the first two states, which
// ends a reading loop.
TEST_F(DosFilesTest, OperationsInTheWrongModeGiveTheirCodes) {
  WriteWholeFile(dir.file("in.txt"), "1\r\n");
  std::string line;
  std::int32_t value = 0;
  struct Case {
    const char* what;
    bool openForInput;  // otherwise open for output; never opened when `open` is false
    bool open;
    std::function<void(DosFile&)> operation;
    int code;
  };
  // clang-format off
  const Case cases[] = {
    {"read a closed file",      true,  false, [&](DosFile& f) { ReadLine(f, line); },        103},
    {"close a closed file",     true,  false, [&](DosFile& f) { Close(f); },                 103},
    {"Eof of a closed file",    true,  false, [&](DosFile& f) { EXPECT_TRUE(Eof(f)); },      103},
    {"read an output file",     false, true,  [&](DosFile& f) { ReadLine(f, line); },        104},
    {"number from output file", false, true,  [&](DosFile& f) { ReadInteger(f, value); },    104},
    {"Eof of an output file",   false, true,  [&](DosFile& f) { EXPECT_TRUE(Eof(f)); },      104},
    {"write an input file",     true,  true,  [&](DosFile& f) { WriteLine(f, "x"); },        105},
    {"flush an input file",     true,  true,  [&](DosFile& f) { Flush(f); },                 105},
  };
  // clang-format on
  for (const Case& c : cases) {
    DosFile file;
    if (c.open) {
      if (c.openForInput)
        OpenRead(file, dir.file("in.txt"));
      else
        Rewrite(file, dir.file("out.txt"));
      ASSERT_EQ(IOResult(), 0) << c.what;
    }
    c.operation(file);
    EXPECT_EQ(IOResult(), c.code) << c.what;
    if (file.handle) Close(file);
    // A leftover code would make the next row's open do nothing.
    IOResult();
  }
}

// Only a CR directly before an LF belongs to the line end, so "C\r\r\n" reads as "C\r". Whether a
// Ctrl-Z ends the file depends on what follows: "\x1A\r\n" at the end gives no line, while
// "\x1A\r\nCD" gives the lines "\x1A" and "CD".
TEST_F(DosFilesTest, ReadLineSplitsAtLineEndsAndCutsLongLines) {
  struct Case {
    const char* what;
    std::string content;
    std::size_t maxLength;
    std::vector<std::string> lines;
  };
  // clang-format off
  const Case cases[] = {
    {"CR LF",                    "AB\r\nCD\r\n",              255, {"AB", "CD"}},
    {"LF",                       "AB\nCD\n",                  255, {"AB", "CD"}},
    {"no final line end",        "AB\r\nCD",                  255, {"AB", "CD"}},
    {"lone CR is data",          "A\rB\r\nC\r\r\n",           255, {"A\rB", "C\r"}},
    {"CR at the end of file",    "AB\r",                      255, {"AB\r"}},
    {"NUL and high bytes",       std::string("A\0B\xFF\n\xFE", 6), 255,
                                 {std::string("A\0B\xFF", 4), "\xFE"}},
    // A Ctrl-Z that starts a line with nothing but line ends after it ends the file.
    {"DOS end mark",             "AB\r\n\x1A",                255, {"AB"}},
    {"end mark and line ends",   "AB\r\n\x1A\r\n\n\r\n",       255, {"AB"}},
    {"end mark alone",           "\x1A\r\n",                  255, {}},
    {"Ctrl-Z inside a line",     "A\x1A\r\nB\x1A",              255, {"A\x1A", "B\x1A"}},
    {"Ctrl-Z before data",       "\x1AX\r\nCD",                255, {"\x1AX", "CD"}},
    {"Ctrl-Z line, more lines",  "AB\r\n\x1A\r\nCD\r\n",       255, {"AB", "\x1A", "CD"}},
    {"cut to 8, rest skipped",   "ABCDEFGHIJKL\r\nMN\r\n",    8,   {"ABCDEFGH", "MN"}},
    {"exactly 8",                "ABCDEFGH\r\nX",             8,   {"ABCDEFGH", "X"}},
    {"cut line without end",     "ABCDEFGHIJKL",              8,   {"ABCDEFGH"}},
    {"empty lines",              "\r\n\n\r\n",                255, {"", "", ""}},
    {"empty file",               "",                          255, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    DosFile file;
    OpenWith(file, c.content);
    std::string line = "stale";
    for (const std::string& expected : c.lines) {
      EXPECT_FALSE(Eof(file)) << c.what;
      ReadLine(file, line, c.maxLength);
      EXPECT_EQ(line, expected) << c.what;
    }
    EXPECT_TRUE(Eof(file)) << c.what;
    ReadLine(file, line, c.maxLength);
    EXPECT_EQ(line, "") << c.what << ": reading at the end gives the empty string";
    EXPECT_EQ(IOResult(), 0) << c.what;
    Close(file);
  }
}

// The line number a reader reports its failures with: the line the next byte is on, after
// every kind of read, a number's delimiter left unread included.
TEST_F(DosFilesTest, LineCountsTheLineEndsRead) {
  // The lines are 1 "A", 2 "B", 3 "C\rD", 4 empty, 5 "  12", 6 "7 x", 7 "last".
  DosFile file;
  OpenWith(file, "A\r\nB\nC\rD\r\n\r\n  12\n7 x\r\nlast");
  std::string line;
  std::int32_t value = 0;
  EXPECT_EQ(file.line, 1);
  ReadLine(file, line);
  EXPECT_EQ(file.line, 2);
  ReadLine(file, line);
  EXPECT_EQ(file.line, 3);
  ReadLine(file, line);  // a lone CR is data
  EXPECT_EQ(file.line, 4);
  ReadInteger(file, value);  // past a blank line; the LF after 12 stays unread
  EXPECT_EQ(value, 12);
  EXPECT_EQ(file.line, 5);
  SkipLine(file);
  EXPECT_EQ(file.line, 6);
  ReadInteger(file, value);
  EXPECT_EQ(file.line, 6);
  // Drops " x" with its line end; without it ReadLine would give " x" instead of the last line.
  SkipLine(file);
  ReadLine(file, line);  // the last line has no end
  EXPECT_EQ(line, "last");
  EXPECT_EQ(file.line, 7);
  EXPECT_TRUE(Eof(file));
  EXPECT_EQ(file.line, 7);
  Close(file);
  OpenWith(file, "again");
  EXPECT_EQ(file.line, 1) << "a new open starts at line 1";
  Close(file);
  EXPECT_EQ(IOResult(), 0);
}

// Bytes in memory read as the file of that content reads: lines, numbers, the end mark and
// the end of the file.
TEST_F(DosFilesTest, BytesReadAsTheirFileWould) {
  // clang-format off
  const std::string contents[] = {
    "", "AB\r\nCD", "12 x\r\n-7\nlast\r\n", "AB\r\n\x1A\r\n", "\x1AX\r\nCD", "99999999999\r\n",
  };
  // clang-format on
  // Alternating line and number reads to the end, as text.
  auto trace = [](DosFile& file) {
    std::string out;
    // Eight rounds run past the end of each content, so what a read gives there is compared too.
    for (int i = 0; i < 8; ++i) {
      std::string line;
      std::int32_t value = 0;
      if (i % 2 == 0) {
        ReadLine(file, line);
        out += "[" + line + "]";
      } else {
        ReadInteger(file, value);
        out += std::to_string(value);
      }
      // Each round adds value, line, end mark and code: "12 x\r\n-7\nlast\r\n" begins "[12 x]@2 0
      // -7@2 0 []@3 0", where the empty line is the rest after -7. IOResult comes last, so it also
      // catches a code from Eof, and it clears the way for the next round.
      out += "@" + std::to_string(file.line);
      out += Eof(file) ? "." : " ";
      out += std::to_string(IOResult()) + " ";
    }
    return out;
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    DosFile fromFile, fromBytes;
    OpenWith(fromFile, content);
    OpenReadBytes(fromBytes, content);
    ASSERT_EQ(IOResult(), 0);
    EXPECT_EQ(trace(fromBytes), trace(fromFile));
    Close(fromFile);
    Close(fromBytes);
    EXPECT_EQ(IOResult(), 0);
  }
}

TEST_F(DosFilesTest, ReadLineKeepsMemoryBoundedOnAMegabyteLine) {
  const std::string megabyte(1 << 20, 'x');
  DosFile file;
  OpenWith(file, megabyte + "\r\nEND\r\n");
  std::string line;
  ReadLine(file, line);
  EXPECT_EQ(line, std::string(255, 'x'));
  // The capacity shows that the megabyte was not gathered first and cut afterwards.
  EXPECT_LE(line.capacity(), 1024u);
  ReadLine(file, line);
  EXPECT_EQ(line, "END");
  EXPECT_TRUE(Eof(file));
  Close(file);

  OpenWith(file, megabyte);
  ReadLine(file, line, 8);
  EXPECT_EQ(line, "xxxxxxxx");
  EXPECT_TRUE(Eof(file));
  EXPECT_EQ(IOResult(), 0);
  Close(file);
}

// ReadInteger skips blanks and line ends, then takes the whole word and leaves the delimiter after
// it unread. A word that is no number or lies outside -2147483648 to 2147483647 gives 0 and code
// 106 but is still consumed: "abc def" leaves " def". Running out of file before a word gives 0
// with no code, so the value alone does not tell it from a real 0.
TEST_F(DosFilesTest, ReadIntegerReadsOneWordAndLeavesTheRestOfTheLine) {
  struct Case {
    const char* what;
    std::string content;
    std::int32_t value;
    int code;
    std::string rest;  // what ReadLine gives right after the number
  };
  // clang-format off
  const Case cases[] = {
    {"blanks and line ends before", " \t\r\n 12 rest\r\nX", 12,          0,   " rest"},
    {"minus",                       "-7\r\n",               -7,          0,   ""},
    {"plus",                        "+5 x",                 5,           0,   " x"},
    {"tab ends it",                 "42\tz",                42,          0,   "\tz"},
    {"end of file ends it",         "42",                   42,          0,   ""},
    {"leading zeros",               "007\n",                7,           0,   ""},
    {"largest",                     "2147483647",           2147483647,  0,   ""},
    {"smallest",                    "-2147483648",          -2147483647 - 1, 0, ""},
    {"one too large",               "2147483648",           0,           106, ""},
    {"one too small",               "-2147483649",          0,           106, ""},
    {"far too large",               "99999999999999999999999\r\nX", 0,   106, ""},
    {"letters after digits",        "12a\r\nX",             0,           106, ""},
    {"letters only",                "abc def",              0,           106, " def"},
    {"sign alone",                  "- 5",                  0,           106, " 5"},
    {"hex prefix",                  "$1F",                  0,           106, ""},
    {"NUL in the word",             std::string("1\0002", 3), 0,         106, ""},
    {"only blanks to the end",      "   \r\n",              0,           0,   ""},
    {"empty file",                  "",                     0,           0,   ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    DosFile file;
    OpenWith(file, c.content);
    // 99 is no expected value, so it shows that value is set on failure too.
    std::int32_t value = 99;
    ReadInteger(file, value);
    EXPECT_EQ(value, c.value) << c.what;
    // The code must be taken before the next read, as a pending 106 would make ReadLine do nothing
    // and hide the rest.
    EXPECT_EQ(IOResult(), c.code) << c.what;
    std::string rest;
    ReadLine(file, rest);
    EXPECT_EQ(rest, c.rest) << c.what;
    Close(file);
  }
}

// The way the map reader walks its file: magic, two numbers with SkipLine, then pairs of a
// number line and a name line cut to 8 until Eof.
TEST_F(DosFilesTest, MapStyleFileReadsTheSameWithEitherLineEnd) {
  for (const char* end : {"\r\n", "\n"}) {
    std::string content;
    for (const char* line : {"HEXMAPVER1.0", "10", "8", "770", "TREE", "261", "LONGNAMEXYZ"})
      content += std::string(line) + end;
    DosFile file;
    OpenWith(file, content);
    std::string magic;
    std::int32_t width = 0, length = 0;
    ReadLine(file, magic);
    ReadInteger(file, width);
    SkipLine(file);
    ReadInteger(file, length);
    SkipLine(file);
    std::vector<std::pair<std::int32_t, std::string>> cells;
    while (!Eof(file)) {
      std::int32_t key = 0;
      std::string name;
      ReadInteger(file, key);
      // ReadInteger stops before the line end. SkipLine takes it; otherwise the ReadLine for the
      // name would return the empty rest of the number's line.
      SkipLine(file);
      // LONGNAMEXYZ is cut to eight letters; the skipped XYZ must go with its line end, or Eof
      // would stay false and the loop would read a third pair.
      ReadLine(file, name, 8);
      cells.emplace_back(key, name);
    }
    EXPECT_EQ(IOResult(), 0);
    Close(file);
    EXPECT_EQ(magic, "HEXMAPVER1.0");
    EXPECT_EQ(width, 10);
    EXPECT_EQ(length, 8);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {{770, "TREE"},
                                                                        {261, "LONGNAME"}};
    EXPECT_EQ(cells, expected);
  }
}

TEST_F(DosFilesTest, WritesAreExactBytesAndAppendAddsAtTheEnd) {
  DosFile file;
  Rewrite(file, dir.file("out.txt"));
  WriteLine(file, "ICONVER1.0");
  WriteText(file, "D3,-2");
  const unsigned char raw[] = {0x1B, 0x00, 0x0A, 0xFF};
  WriteBytes(file, raw, sizeof raw);
  Close(file);
  EXPECT_EQ(IOResult(), 0);
  Append(file, dir.file("out.txt"));
  WriteLine(file, "");
  Close(file);
  EXPECT_EQ(IOResult(), 0);
  // The length is given because the text contains a NUL: 10 + 2 for the first line, 5 for "D3,-2",
  // 4 raw bytes and 2 for the last line end make 23.
  EXPECT_EQ(ReadWholeFile(dir.file("out.txt")),
            std::string("ICONVER1.0\r\nD3,-2\x1B\x00\x0A\xFF\r\n", 23));

  Rewrite(file, dir.file("out.txt"));
  Close(file);
  EXPECT_EQ(ReadWholeFile(dir.file("out.txt")), "") << "Rewrite truncates";
}

TEST_F(DosFilesTest, InjectedWriteFailureStoresBytesUpToTheLimitThenFailsUntilDisabled) {
  DosFile file;
  Rewrite(file, dir.file("out.txt"));
  // Of the 5 bytes allowed, "abc" uses 3, "defg" stores "de" and fails, and "h" stores nothing;
  // after -1 "i" goes in, which makes "abcdei".
  InjectWriteFailureAfter(5);
  WriteText(file, "abc");
  EXPECT_EQ(IOResult(), 0);
  WriteText(file, "defg");
  EXPECT_EQ(IOResult(), 101);
  WriteText(file, "h");
  EXPECT_EQ(IOResult(), 101) << "the disk stays full";
  InjectWriteFailureAfter(-1);
  WriteText(file, "i");
  EXPECT_EQ(IOResult(), 0);
  Close(file);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadWholeFile(dir.file("out.txt")), "abcdei");
}

TEST_F(DosFilesTest, RenameEraseAndExists) {
  const std::string target = dir.file("map.hex"), fresh = dir.file("map.new");
  WriteWholeFile(target, "old");
  WriteWholeFile(fresh, "new");
  RenameFile(fresh, target);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_FALSE(FileExists(fresh));
  EXPECT_TRUE(FileExists(target));
  EXPECT_FALSE(FileExists(dir.path())) << "a directory is not a file";

  struct Case {
    const char* what;
    std::function<void()> operation;
    int code;
  };
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  // clang-format off
  const Case cases[] = {
    {"rename a missing file",           [&] { RenameFile(dir.file("nosuch"), target); },     2},
    {"rename from a missing directory", [&] { RenameFile(dir.file("no/x"), target); },       3},
    {"rename into a missing directory", [&] { RenameFile(target, dir.file("no/x")); },       3},
    {"rename a file over a directory",  [&] { RenameFile(target, dir.file("sub")); },        5},
    {"erase a missing file",            [&] { EraseFile(dir.file("nosuch")); },              2},
    {"erase in a missing directory",    [&] { EraseFile(dir.file("no/x")); },                3},
    {"erase a directory",               [&] { EraseFile(dir.file("sub")); },                 5},
  };
  // clang-format on
  for (const Case& c : cases) {
    c.operation();
    EXPECT_EQ(IOResult(), c.code) << c.what;
  }
  EXPECT_EQ(ReadWholeFile(target), "new") << "failed operations leave the file alone";
  EraseFile(target);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_FALSE(FileExists(target));
}

// A rename cannot move data between file systems, so it fails with 17 and keeps the source.
TEST_F(DosFilesTest, RenameAcrossDevicesGivesSeventeen) {
  struct stat here {
  }, there{};
  if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
      here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system (/dev/shm) beside " << dir.path();
  const std::string source = dir.file("a.txt");
  const std::string target = "/dev/shm/plotwyn-rename-" + std::to_string(getpid());
  WriteWholeFile(source, "x");
  RenameFile(source, target);
  EXPECT_EQ(IOResult(), 17);
  EXPECT_TRUE(FileExists(source));
  // Removes the target in case the rename did go through; it lies outside the scratch directory.
  unlink(target.c_str());
}

// Runs Body in a child process and gives back the code it exits with (-1 if it died).
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(DosFilesTest, TooManyOpenFilesGivesFour) {
  WriteWholeFile(dir.file("in.txt"), "x");
  const int code = InChild([&] {
    // Set in the child, the limit leaves the test process alone. Standard streams and other
    // inherited handles count towards the 16, so the 32 opens must run out.
    const rlimit few{16, 16};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) return 200;
    std::vector<DosFile> files(32);
    for (DosFile& file : files) {
      OpenRead(file, dir.file("in.txt"));
      // The first failure's code becomes the child's result; 0 would mean the limit was not felt,
      // 200 that it could not be set.
      if (const int result = IOResult(); result != 0) return result;
    }
    return 0;
  });
  EXPECT_EQ(code, 4);
}

}  // namespace

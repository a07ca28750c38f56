// The headless backend run in-process: lazy keys and shots, the end of the script, the
// logs in virtual time, the PNG screenshots; and the platform's command line.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/memory.h"
#include "platform/backend.h"
#include "platform/dos_services.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/screenshot.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "support/test_support.h"

namespace {

// Drives the headless backend with key scripts and checks what it leaves in a temporary folder:
// PNG and text shots, sound.log and text.log. Start parses a script and installs the backend,
// after which the keyboard, sound, text and graphics calls of a test run against it. A script that
// runs dry ends the process, so those cases run in the child process of EXPECT_EXIT and the parent
// inspects the files. The second fixture hands whole command lines to StartPlatform and checks its
// result, the captured output and the settings. Backend, key queue, heap budget and printer
// destination are process-wide, so the fixtures put them back.
class HeadlessTest : public ::testing::Test {
 protected:
  TempDir dir;

  // Must return void, because the fatal ASSERT macros return from the enclosing function without a
  // value.
  void Start(const std::string& script) {
    std::vector<ScriptItem> items;
    ScriptError error;
    ASSERT_TRUE(ParseKeyScript(script, items, error)) << error.message;
    std::string problem;
    Backend* backend = StartHeadlessBackend(std::move(items), dir.path(), problem);
    ASSERT_NE(backend, nullptr) << problem;
    SetBackend(backend);
  }

  // The key queue and the text screen outlive a test. The colours are set before ClrScr because
  // clearing fills the cells with the current background.
  void SetUp() override {
    ClearKeyQueue();
    TextColor(7);
    TextBackground(0);
    ClrScr();
  }

  // Tests that read a log stop the backend themselves, so the stop here may be the second one.
  // Graphics is closed only if a test left it open, and the backend pointer is dropped last, after
  // the stop.
  void TearDown() override {
    if (GraphicsActive()) CloseGraph();
    StopHeadlessBackend();
    SetBackend(nullptr);
    ClearKeyQueue();
  }

  // Splits at each newline, so "220 200\n1000 50\n" gives two entries and an empty file none. Text
  // after the last newline is not returned but fails the test: each log entry has to be a finished
  // line.
  std::vector<std::string> LogLines(const std::string& name) {
    std::vector<std::string> lines;
    std::string text = ReadWholeFile(dir.file(name)), line;
    for (char c : text) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    EXPECT_TRUE(line.empty()) << name << " ends in the middle of a line";
    return lines;
  }
};

TEST_F(HeadlessTest, KeysAndShotsAreTakenOneAtATimeAsTheProgramLooks) {
  Start("\"ab\" @shot typed ENTER F1");
  // Looking does not take the key: the ReadKey that follows still gets 'a'.
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  TextWrite("after a");
  EXPECT_EQ(ReadKey(), 'b');
  // The shot stands right behind 'b' in the script, yet reading 'b' must not trigger it, or it
  // would miss what the program draws in answer.
  EXPECT_FALSE(PathExists(dir.file("typed.png"))) << "no shot before the program looks again";
  TextWrite(", after b");
  // The program looks for the next key: the shot is taken now, showing what b caused.
  EXPECT_TRUE(KeyPressed());
  ASSERT_TRUE(PathExists(dir.file("typed.png")));
  // 7 characters of "after a", 9 of ", after b" and one blank cell make the 17 compared.
  EXPECT_EQ(ReadWholeFile(dir.file("typed.txt")).substr(0, 17), "after a, after b ");
  EXPECT_EQ(ReadKey(), kEnter);
  // A function key arrives as two reads, first 0 and then its code.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), CodeOf(kF1));
}

TEST_F(HeadlessTest, AnExhaustedScriptWritesTheFinalScreenAndExits3) {
  Start("ENTER");
  // The block runs in a child process, so the exit ends only the child, while the files it wrote
  // stay in the folder for the checks below.
  EXPECT_EXIT(
      {
        ReadKey();
        TextWrite("\xC9\xCD\xBB done");
        ReadKey();
      },
      ::testing::ExitedWithCode(kScriptDoneExitStatus), "");
  RgbImage final;
  ASSERT_TRUE(LoadPng(dir.file("final.png"), final));
  EXPECT_EQ(final.width, 640);
  EXPECT_EQ(final.height, 400);
  const std::string text = ReadWholeFile(dir.file("final.txt"));
  // The length counts UTF-8 bytes: three box characters of 3 bytes each and the 6 of " done " make
  // 15. The program wrote them as single bytes of the DOS character set.
  EXPECT_EQ(text.substr(0, 15), "╔═╗ done ");
  // One newline for each of the 25 rows, the last one included.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

TEST_F(HeadlessTest, PollingAfterTheLastKeyEndsOnlyOnceTheProgramKeepsWaiting) {
  Start("");
  // The pattern is anchored at both ends, so a stray key message fails the test, and so does an
  // exit before the 999 polls are over. How many more polls it takes is left open; the loop only
  // has to end.
  EXPECT_EXIT(
      {
        // A program busy after the last key may look now and then and carry on...
        for (int i = 0; i < 999; ++i)
          if (KeyPressed()) std::fprintf(stderr, "a key out of nowhere\n");
        std::fprintf(stderr, "still running after 999 polls\n");
        // ...but one that keeps polling is waiting for a key that will not come.
        for (;;) KeyPressed();
      },
      ::testing::ExitedWithCode(kScriptDoneExitStatus), "^still running after 999 polls\n$");
  EXPECT_TRUE(PathExists(dir.file("final.png")));
}

TEST_F(HeadlessTest, TheFinalShotOfTheGraphicsScreenIsItsFramebuffer) {
  Start("");
  int driver = EGA, mode = EGAHi;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  PutPixel(3, 2, 12);
  // The pixel was drawn before the child started, so the child's final shot shows its copy of the
  // parent's frame.
  EXPECT_EXIT(ReadKey(), ::testing::ExitedWithCode(kScriptDoneExitStatus), "");
  RgbImage final;
  ASSERT_TRUE(LoadPng(dir.file("final.png"), final));
  EXPECT_EQ(final.width, 640);
  EXPECT_EQ(final.height, 350);
  // Colour 12 is light red in the default palette. The black neighbour shows that the pixel was
  // neither widened nor shifted.
  EXPECT_EQ(final.at(3, 2), 0xFF5555u);
  EXPECT_EQ(final.at(4, 2), 0x000000u);
  EXPECT_FALSE(PathExists(dir.file("final.txt"))) << "no text file for a graphics screen";
}

TEST_F(HeadlessTest, SoundLogHoldsEachToneWithItsVirtualDuration) {
  Start("");
  Sound(220);
  Delay(200);
  NoSound();
  NoSound();  // nothing sounds: no line
  Sound(1000);
  // Both delays count towards the same tone: 30 + 20 gives the 50 in the log.
  Delay(30);
  Delay(20);
  Sound(500);  // a new tone ends the one before
  Delay(10);
  NoSound();
  // A tone stopped without any delay still gets its line, with duration 0.
  Sound(440);
  NoSound();
  // Stopping first means the check does not depend on when a running backend writes its lines out.
  StopHeadlessBackend();
  EXPECT_EQ(LogLines("sound.log"),
            (std::vector<std::string>{"220 200", "1000 50", "500 10", "440 0"}));
}

TEST_F(HeadlessTest, AHundredBeepsTakeNoWallTime) {
  Start("");
  const std::uint64_t virtualStart = CurrentBackend().NowMilliseconds();
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) {
    Sound(220);
    Delay(200);
    NoSound();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - wallStart, std::chrono::seconds(2));
  // 100 beeps of 200 ms advance the virtual clock by exactly 20,000 ms, while the real clock may
  // move less than two seconds.
  EXPECT_EQ(CurrentBackend().NowMilliseconds() - virtualStart, 20'000u);
  StopHeadlessBackend();
  const std::vector<std::string> lines = LogLines("sound.log");
  EXPECT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back(), "220 200");
}

TEST_F(HeadlessTest, ATonePlayingAtTheEndIsLoggedWithTheTimeItSounded) {
  Start("");
  EXPECT_EXIT(
      {
        Sound(100);
        Delay(1000);
        ReadKey();
      },
      ::testing::ExitedWithCode(kScriptDoneExitStatus), "");
  // The line comes from the child, whose exit closes the open tone. The parent's own backend
  // sounded nothing, so one entry is all there may be.
  EXPECT_EQ(LogLines("sound.log"), std::vector<std::string>{"100 1000"});
}

TEST_F(HeadlessTest, TextLogHoldsEachStringDrawnAtItsScreenPosition) {
  Start("");
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, TopText);
  SetColor(15);
  SetViewPort(100, 50, 300, 200, true);
  OutTextXY(5, 7, "Main Menu");
  SetColor(0);
  OutTextXY(500, 7, "clipped away");
  StopHeadlessBackend();
  // Positions are absolute: viewport origin (100, 50) plus (5, 7) gives 105 57. The second text
  // starts at x = 600, beyond the viewport's right edge at 300, and is logged all the same, as is
  // its colour 0.
  EXPECT_EQ(LogLines("text.log"),
            (std::vector<std::string>{"105 57 15 Main Menu", "600 57 0 clipped away"}));
}

// Reads back a PNG with libpng: whether it is indexed, its size, its palette length.
struct PngFacts {
  // The defaults double as the answer for a file that cannot be read; they match no expected
  // picture.
  bool indexed = false;
  unsigned width = 0, height = 0, colours = 0;
};
PngFacts ReadPngFacts(const std::string& path) {
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  PngFacts facts;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return facts;
  facts.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  facts.width = image.width;
  facts.height = image.height;
  facts.colours = image.colormap_entries;
  // Only the header is read. Without a finishing read, the reader's memory has to be released
  // here.
  png_image_free(&image);
  return facts;
}

// The colours field is the length of the palette in the file, not the number of colours a picture
// happens to use.
struct ModeCase {
  int driver, mode;
  unsigned width, height, colours;
};

TEST_F(HeadlessTest, ScreenshotsAreIndexedOnePixelPerPixel) {
  // clang-format off
  const ModeCase modes[] = {
      {CGA,      CGAHi,       640, 200,  2},
      {HercMono, HercMonoHi,  720, 348,  2},
      {VGA,      VGAHi,       640, 480, 16},
  };
  // clang-format on
  for (const ModeCase& m : modes) {
    int driver = m.driver, mode = m.mode;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    // A checker board of every colour, so that any shift or scaling shows.
    for (int y = 0; y < FrameHeight(); y += 7)
      for (int x = 0; x < FrameWidth(); x += 5) PutPixel(x, y, (x / 5 + y / 7) % FrameColours());
    // The driver number keeps the files of the three modes apart.
    const std::string path = dir.file("mode" + std::to_string(m.driver) + ".png");
    ASSERT_TRUE(WriteScreenshot(path, dir.file("unused.txt")));
    const PngFacts facts = ReadPngFacts(path);
    EXPECT_TRUE(facts.indexed) << path;
    EXPECT_EQ(facts.width, m.width);
    EXPECT_EQ(facts.height, m.height);
    EXPECT_EQ(facts.colours, m.colours);
    RgbImage image;
    ASSERT_TRUE(LoadPng(path, image));
    // Wrong pixels are counted and checked once; a check per pixel could print 307,200 failures
    // for the 640 x 480 mode.
    int wrong = 0;
    for (int y = 0; y < FrameHeight(); ++y)
      for (int x = 0; x < FrameWidth(); ++x)
        wrong += image.at(x, y) != PaletteColour(FramePixels()[y * FrameWidth() + x]);
    EXPECT_EQ(wrong, 0) << path;
    // Closed only after the comparison, which still reads the live frame and palette.
    CloseGraph();
  }
  EXPECT_FALSE(PathExists(dir.file("unused.txt")));

  // The text screen: 80 x 25 cells of 8 x 16 in the sixteen text colours.
  TextBackground(1);
  ClrScr();
  ASSERT_TRUE(WriteScreenshot(dir.file("text.png"), dir.file("text.txt")));
  const PngFacts text = ReadPngFacts(dir.file("text.png"));
  EXPECT_TRUE(text.indexed);
  EXPECT_EQ(text.width, 640u);
  EXPECT_EQ(text.height, 400u);
  // The palette keeps all sixteen entries although the cleared screen is plain blue.
  EXPECT_EQ(text.colours, 16u);
  RgbImage image;
  ASSERT_TRUE(LoadPng(dir.file("text.png"), image));
  // The bottom right pixel belongs to the last cell, so the background must reach the far corner.
  EXPECT_EQ(image.at(639, 399), 0x0000AAu);
  EXPECT_TRUE(PathExists(dir.file("text.txt")));
}

TEST(PngWriter, RefusesAPictureThatDoesNotAddUp) {
  IndexedPicture picture;
  picture.width = 4;
  picture.height = 2;
  picture.palette = {0, 0xFFFFFF};
  // 4 x 2 needs 8 pixels and these are 7; the push_back below adds the eighth.
  picture.pixels = {0, 1, 0, 1, 1, 0, 1};  // one short
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(EncodeScreenshot(picture, bytes));
  picture.pixels.push_back(0);
  EXPECT_TRUE(EncodeScreenshot(picture, bytes));
  // The picture is complete by now, so only the missing folder can make this fail.
  EXPECT_FALSE(WriteScreenshotFile(picture, "/nonexistent-folder/x.png"));
}

// The platform's command line, run in-process.
class PlatformStartTest : public ::testing::Test {
 protected:
  TempDir dir;
  // What the latest Run printed; each Run replaces both.
  std::string out, err;

  // Runs StartPlatform as main would, with a program name in front and a null pointer behind that
  // the count leaves out. The pointers are taken once the list has its final size, and they die
  // with this call. Tests ask for ParamStr afterwards, so StartPlatform has to keep copies of its
  // own.
  PlatformStart Run(std::vector<std::string> args) {
    args.insert(args.begin(), "plotwyn");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const PlatformStart result = StartPlatform(static_cast<int>(args.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return result;
  }

  // The --heap and --printer options change process-wide settings, which would otherwise carry
  // over into later tests.
  void TearDown() override {
    StopPlatform();
    SetHeapBudget(kDefaultHeapBudget);
    SetPrinterDestination("LPT1.PRN");
  }
};

TEST_F(PlatformStartTest, HelpAndVersionEndAtOnce) {
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(Run({"B", help, "MAP.MAP"}), PlatformStart::ExitOk) << help;
    // A search from the end limited to position 0 finds only a match at the very start, so this
    // means "begins with".
    EXPECT_EQ(out.rfind("Usage: plotwyn", 0), 0u) << help;
    EXPECT_NE(out.find("--script FILE"), std::string::npos) << help;
  }
  for (const char* version : {"--version", "-V"}) {
    EXPECT_EQ(Run({version}), PlatformStart::ExitOk) << version;
    EXPECT_EQ(out, "Plotwyn 1.0\n") << version;
  }
}

// One line naming the problem, then the usage; nothing on standard output.
TEST_F(PlatformStartTest, BadOptionsGiveAMessageAndTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Abbreviations, values joined by "=", missing values and options behind parameters are covered.
  // In "-hx" the bad letter wins over the help request before it.
  const Case cases[] = {
      {{"--bogus"}, "plotwyn: unrecognized option '--bogus'"},
      {{"-x"}, "plotwyn: invalid option -- 'x'"},
      {{"--he"}, "plotwyn: option '--he' is ambiguous"},  // --help or --heap
      {{"--script"}, "plotwyn: option '--script' requires an argument"},
      {{"--heap", "12k"}, "plotwyn: --heap needs a number of bytes, not 12k"},
      {{"--heap="}, "plotwyn: --heap needs a value"},
      {{"--help=yes"}, "plotwyn: option '--help' doesn't allow an argument"},
      {{"B", "--shots"}, "plotwyn: option '--shots' requires an argument"},
      {{"MAP.MAP", "-hx"}, "plotwyn: invalid option -- 'x'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), PlatformStart::ExitError) << c.args[0];
    const std::size_t lineEnd = err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << c.args[0];
    // Only the beginning of the line is compared, so the message may go on, for example with the
    // options an ambiguous one could mean.
    EXPECT_EQ(err.substr(0, lineEnd).substr(0, c.message.size()), c.message);
    EXPECT_EQ(err.substr(lineEnd + 1).rfind("Usage: plotwyn", 0), 0u) << err;
    EXPECT_EQ(out, "");
  }
}

TEST_F(PlatformStartTest, AScriptWithABadTokenStopsBeforeTheProgramRuns) {
  const std::string script = dir.file("keys.script");
  // The bad token stands on the second line, which the "keys.script:2" below has to name.
  WriteWholeFile(script, "ENTER\n\"ok\" F99\n");
  EXPECT_EQ(Run({"--script", script, "--shots", dir.path()}), PlatformStart::ExitError);
  EXPECT_NE(err.find("keys.script:2: unknown key \"F99\""), std::string::npos) << err;
  EXPECT_EQ(Run({"--script", dir.file("missing.script")}), PlatformStart::ExitError);
  EXPECT_NE(err.find("missing.script"), std::string::npos) << err;
}

TEST_F(PlatformStartTest, AScriptThatCannotBeReadIsRefusedWithItsReason) {
  const std::string folder = dir.file("folder.script"), locked = dir.file("locked.script");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteWholeFile(locked, "ENTER");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  struct Case {
    std::string path, reason;
  };
  // Reading /dev/zero would never reach an end, so it has to be turned down for what it is, not
  // after reading it.
  const Case cases[] = {{dir.file("missing.script"), "No such file or directory"},
                        {folder, "Is a directory"},
                        {"/dev/zero", "Not a file or a pipe"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Run({"--script", c.path, "--shots", dir.path()}), PlatformStart::ExitError) << c.path;
    EXPECT_NE(err.find(c.path + ": " + c.reason), std::string::npos) << err;
  }
  // Root reads any file; the unreadable one is tried as nobody.
  const bool refused = AsNobody([&] {
    // Status and message are both judged inside the call, so a single bool carries the result out.
    return Run({"--script", locked, "--shots", dir.path()}) == PlatformStart::ExitError &&
           err.find(locked + ": Permission denied") != std::string::npos;
  });
  EXPECT_TRUE(refused);
}

TEST_F(PlatformStartTest, AScriptCanComeThroughAPipe) {
  const std::string fifo = dir.file("keys.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the writer needs a process of
  // its own beside Run.
  const pid_t writer = fork();
  if (writer == 0) {
    // If nobody ever opens the pipe, the alarm kills the child after five seconds; waitpid then
    // returns and WIFEXITED is false, instead of the test hanging.
    alarm(5);
    std::FILE* keys = std::fopen(fifo.c_str(), "w");
    const bool ok = keys != nullptr && std::fputs("ENTER @shot x\n", keys) >= 0;
    // _exit skips the test framework's exit work in the child but also flushes no streams, so
    // fclose has to come first; its result counts too. It is called before ok is looked at, so an
    // opened file is closed even when the write failed.
    _exit(keys != nullptr && std::fclose(keys) == 0 && ok ? 0 : 1);
  }
  ASSERT_GT(writer, 0);
  EXPECT_EQ(Run({"--script", fifo, "--shots", dir.path()}), PlatformStart::Run) << err;
  int status = 0;
  EXPECT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PlatformStartTest, OptionsAreTakenAndTheRestIsLeftToTheProgram) {
  const std::string script = dir.file("keys.script");
  WriteWholeFile(script, "ENTER");
  const std::string shots = dir.file("new/shots");
  // Mixes both ways of giving a value and scatters the parameters between the options. They keep
  // their order, and a lone "-" counts as a parameter.
  ASSERT_EQ(Run({"--script=" + script, "B", "--shots", shots, "--heap", "12345", "MAP.MAP",
                 "--printer=|cat", "-"}),
            PlatformStart::Run)
      << err;
  EXPECT_EQ(ParamCount(), 3);
  EXPECT_EQ(ParamStr(1), "B");
  EXPECT_EQ(ParamStr(2), "MAP.MAP");
  EXPECT_EQ(ParamStr(3), "-");
  EXPECT_EQ(HeapBudget(), 12345u);
  EXPECT_EQ(PrinterDestination(), "|cat");
  // No tone has sounded yet, so the log file is created at the start.
  EXPECT_TRUE(PathExists(shots + "/sound.log")) << "the shots folder is made when missing";
  EXPECT_EQ(ReadKey(), kEnter) << "keys come from the script";
  // Called here rather than left to TearDown, because the final shot is written by the stop.
  StopPlatform();
  EXPECT_TRUE(PathExists(shots + "/final.png")) << "a program that ends leaves its last screen";
  EXPECT_TRUE(PathExists(shots + "/final.txt"));
}

TEST_F(PlatformStartTest, AfterADoubleDashEverythingIsAParameter) {
  const std::string script = dir.file("keys.script");
  WriteWholeFile(script, "");
  // The "--" itself is not counted: B before it and the two words after it make three parameters,
  // and --help no longer asks for the usage.
  ASSERT_EQ(Run({"--script", script, "B", "--shots", dir.path(), "--", "--help", "-x"}),
            PlatformStart::Run)
      << err;
  EXPECT_EQ(ParamCount(), 3);
  EXPECT_EQ(ParamStr(1), "B");
  EXPECT_EQ(ParamStr(2), "--help");
  EXPECT_EQ(ParamStr(3), "-x");
}

}  // namespace

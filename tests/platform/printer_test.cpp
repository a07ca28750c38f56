#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "base/dos_files.h"
#include "support/test_support.h"

namespace {

// A raster-like stream: every byte value, with the ones a text channel would mangle
// (ESC, NUL, LF, CR, Ctrl+Z) standing out at the front.
std::string PrinterBytes() {
  // clang-format off
  std::string bytes("\x1B" "E" "\x1B*b3W" "\x00\x0A\x0D\x1A", 12);
  // clang-format on
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { IOResult(); }
  void TearDown() override {
    PrinterClose();
    SetPrinterDestination("LPT1.PRN");
    IOResult();
  }
  TempDir dir;
};

TEST_F(PrinterTest, BytesReachAFileAndAPipeUnchanged) {
  const std::string bytes = PrinterBytes();
  for (const std::string& destination :
       {dir.file("out.prn"), "|cat > '" + dir.file("piped.prn") + "'"}) {
    SetPrinterDestination(destination);
    EXPECT_EQ(PrinterDestination(), destination);
    PrinterWrite(bytes.substr(0, 12));
    PrinterWrite(bytes.data() + 12, bytes.size() - 12);
    EXPECT_EQ(IOResult(), 0) << destination;
    PrinterClose();
    EXPECT_EQ(IOResult(), 0) << destination;
  }
  EXPECT_EQ(ReadWholeFile(dir.file("out.prn")), bytes);
  EXPECT_EQ(ReadWholeFile(dir.file("piped.prn")), bytes);
}

// Files must be regular files everywhere else; the printer is where a FIFO or a device is
// expected, and the stream goes through it whole.
TEST_F(PrinterTest, BytesReachTheReaderOfAFifo) {
  const std::string fifo = dir.file("LPT1"), received = dir.file("received.prn");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const pid_t reader = fork();
  if (reader == 0) {
    alarm(5);
    const int status = std::system(("cat '" + fifo + "' > '" + received + "'").c_str());
    _exit(status == 0 ? 0 : 1);
  }
  ASSERT_GT(reader, 0);
  const std::string bytes = PrinterBytes();
  SetPrinterDestination(fifo);
  PrinterWrite(bytes);
  PrinterClose();
  EXPECT_EQ(IOResult(), 0);
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile(received), bytes);
}

// A FIFO that nobody reads is not ready: after a short wait for a reader the write reports
// it instead of blocking the program for good, and a retry goes through once a reader is
// there.
TEST_F(PrinterTest, AFifoWithoutAReaderIsNotReadyAndARetryReachesTheLaterReader) {
  const std::string fifo = dir.file("LPT1"), received = dir.file("received.prn");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  SetPrinterDestination(fifo);
  const pid_t writer = fork();
  if (writer == 0) {
    PrinterWrite("lost");
    _exit(IOResult() == 152 ? 0 : 1);
  }
  ASSERT_GT(writer, 0);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 150 && done == 0; ++i) {  // at most about fifteen seconds
    done = waitpid(writer, &status, WNOHANG);
    if (done == 0) usleep(100 * 1000);
  }
  if (done == 0) {
    kill(writer, SIGKILL);
    waitpid(writer, &status, 0);
    FAIL() << "the write waited for a reader";
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no 152 (not ready)";

  const pid_t reader = fork();
  if (reader == 0) {
    alarm(5);  // kept across exec: a reader left waiting ends by itself
    if (!std::freopen(received.c_str(), "wb", stdout)) _exit(1);
    execlp("cat", "cat", fifo.c_str(), static_cast<char*>(nullptr));
    _exit(1);
  }
  ASSERT_GT(reader, 0);
  // The reader opens its end in its own time; until then each retry is not ready.
  for (int i = 0; i < 100; ++i) {
    PrinterWrite("job");
    if (IOResult() == 0) break;
    usleep(50 * 1000);
  }
  PrinterClose();
  EXPECT_EQ(IOResult(), 0);
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile(received), "job");
}

TEST_F(PrinterTest, FileOpensAtTheFirstWriteTruncatesOnceAndThenAppends) {
  const std::string path = dir.file("LPT1.PRN");
  WriteWholeFile(path, "left from an earlier run");
  SetPrinterDestination(path);
  EXPECT_EQ(ReadWholeFile(path), "left from an earlier run") << "nothing opened before a write";
  PrinterWrite("job one;");
  PrinterClose();
  PrinterWrite("job two");
  PrinterClose();
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadWholeFile(path), "job one;job two");
}

TEST_F(PrinterTest, FailingDestinationsReportPrinterCodes) {
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
  struct Case {
    const char* what;
    std::string destination;
    std::size_t bytes;
    int atWrite;  // IOResult after the write
    int atClose;  // IOResult after PrinterClose
  };
  // clang-format off
  const Case cases[] = {
    {"a full device",            "/dev/full",             100,       101, 0},
    {"a directory",              dir.file("folder"),      100,       5,   0},
    {"a missing folder",         dir.file("no/LPT1.PRN"), 100,       3,   0},
    {"a command that cannot start", "|no-such-command-of-plotwyn 2>/dev/null", 1u << 20, 159, 0},
    {"a command that stops reading", "|true",             1u << 20,  159, 0},
    {"a command that fails",     "|cat >/dev/null; exit 3", 100,     0,   160},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetPrinterDestination(c.destination);
    const std::string block(c.bytes, 'x');
    PrinterWrite(block);
    EXPECT_EQ(IOResult(), c.atWrite) << c.what;
    PrinterClose();
    EXPECT_EQ(IOResult(), c.atClose) << c.what;
  }
}

// The process survives a reader that went away (the "|true" case above), but the command
// it starts must keep the default action, or pipelines such as "gzip | head" misbehave.
TEST_F(PrinterTest, CommandsStartWithTheDefaultBrokenPipeAction) {
  const std::string status = dir.file("status");
  SetPrinterDestination("|cat >/dev/null; grep SigIgn /proc/$$/status > '" + status + "'");
  PrinterWrite("x");
  PrinterClose();
  ASSERT_EQ(IOResult(), 0);
  const std::string text = ReadWholeFile(status);
  const auto at = text.find("SigIgn:");
  ASSERT_NE(at, std::string::npos) << text;
  const unsigned long long ignored = std::strtoull(text.c_str() + at + 7, nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << text;
}

TEST_F(PrinterTest, WritesDoNothingWhileACodeIsPendingAndGoOnAfterItIsRead) {
  const std::string path = dir.file("out.prn");
  SetPrinterDestination(path);
  PrinterWrite("a");
  SetIOResult(160);
  PrinterWrite("b");
  EXPECT_EQ(IOResult(), 160);
  PrinterWrite("c");
  PrinterClose();
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(ReadWholeFile(path), "ac");
}

}  // namespace

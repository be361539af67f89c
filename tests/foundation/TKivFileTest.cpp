// Tests of the typed file stream on a memory file and on a real file below $KIV_HOME: byte forms,
// the 64 KB buffer's boundaries, marks, end-of-file and open failures, the decimal text writer,
// byte-order helpers, and the file header with its compatibility rule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Each byte is `i * 7 + seed` modulo 256, so `Pattern(3, 5)` is 5, 12, 19. As 7 is odd, 256 bytes
// in a row all differ: a byte lost, repeated or moved by fewer than 256 places shows up in a
// comparison.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + seed);
  return v;
}

using kivtest::FileBytes;
using kivtest::TempHome;

// Each test runs on a memory file and on a real file in a fresh $KIV_HOME.
class TKivFileTest : public testing::TestWithParam<bool> {
 protected:
  // Naming the target opens nothing; a test picks `OpenNew` or `OpenWith` next. The memory variant
  // hands over the address of `memory_`, so that vector must stay the same object for as long as
  // `file_` uses it.
  void SetUp() override {
    root_ = home_.root();
    if (Real()) {
      file_.Specify(root_ / "data.bin");
    } else {
      file_.SpecifyMemory(&memory_);
    }
  }
  // Closes here even when a failed ASSERT left a test early, while `memory_` and the temporary
  // folder still exist.
  void TearDown() override { file_.CloseFile(); }

  bool Real() const { return GetParam(); }

  // An empty file, opened for reading and writing.
  void OpenNew() {
    // The memory variant has no creation step. An ASSERT that fails in this helper leaves the
    // helper alone, and the calling test carries on with a file that is not open.
    if (Real()) {
      ASSERT_EQ(file_.CreateCFile(), 0);
    }
    ASSERT_EQ(file_.OpenDataFork(kPermReadWrite), 0);
  }
  // A file holding `bytes`, opened for reading and writing.
  void OpenWith(const std::vector<uint8_t>& bytes) {
    // The unnamed stream is destroyed at the end of its statement, so its bytes are in the file
    // before `OpenDataFork` looks at it. The memory variant assigns to the vector already given in
    // `SetUp`, which keeps its address valid.
    if (Real()) {
      std::ofstream(root_ / "data.bin", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    } else {
      memory_ = bytes;
    }
    ASSERT_EQ(file_.OpenDataFork(kPermReadWrite), 0);
  }
  // What the system holds now (pending bytes not included).
  std::vector<uint8_t> OnDisk() const { return Real() ? FileBytes(root_ / "data.bin") : memory_; }

  // Members are destroyed from last to first: `file_` goes before the vector and the folder that
  // its closing may still write to. Keep `file_` last.
  TempHome home_{"file"};
  fs::path root_;
  std::vector<uint8_t> memory_;
  TKivFile file_;
};

// Writes one value of each kind, checks the raw bytes after closing, then reads the same sequence
// back. The reads must follow the order of the writes, since nothing in the bytes tells one type
// from the next.
TEST_P(TKivFileTest, TypedValuesAreLittleEndianAndReadBackExactly) {
  OpenNew();
  const int32_t l = 0x01020304;
  const int16_t s = -2;
  const double d = -1234.5678;
  const uint32_t u = 0xFFFFFFFEu;
  struct P2 {
    double x, y;
  } p2{1.5, -2.25};
  struct L3 {
    int32_t x, y, z;
  } l3{-1, 2, 3};
  struct D3 {
    double x, y, z;
  } d3[2] = {{1, 2, 3}, {4, 5, 6}};
  // Results are joined with OR, so one check at the end catches a failure in any of the calls. The
  // joined value says that something failed, but may match no single error code.
  int16_t status = file_.Write(&l);
  status |= file_.Write(&s);
  status |= file_.Write('Z');
  status |= file_.Write(&d);
  status |= file_.Write(&u);
  status |= file_.Write(&p2);
  status |= file_.Write(&l3);
  status |= file_.Write(d3, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(file_.Write("xyz"), 0);  // the first character only
  // Closing pushes out the pending bytes; before it, `OnDisk` could miss them.
  ASSERT_EQ(file_.CloseDataFork(), 0);

  const std::vector<uint8_t> bytes = OnDisk();
  // In order: the long, the short, 'Z', the double, the unsigned, `p2`, `l3`, the two `d3` and the
  // single 'x', 96 bytes in all. The equality also proves that no padding comes between values.
  ASSERT_EQ(bytes.size(), 4u + 2 + 1 + 8 + 4 + 16 + 12 + 48 + 1);
  // 0x01020304 is stored as 4, 3, 2, 1, and -2, which is 0xFFFE, as 0xFE, 0xFF.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
            (std::vector<uint8_t>{4, 3, 2, 1, 0xFE, 0xFF, 'Z'}));
  EXPECT_EQ(bytes.back(), 'x');

  ASSERT_EQ(file_.OpenDataFork(kPermRead), 0);
  int32_t l2 = 0;
  int16_t s2 = 0;
  char c2 = 0;
  double dd = 0;
  uint32_t u2 = 0;
  P2 q2{};
  L3 m3{};
  D3 e3[2]{};
  status = file_.Read(&l2);
  status |= file_.Read(&s2);
  status |= file_.Read(&c2);
  status |= file_.Read(&dd);
  status |= file_.Read(&u2);
  status |= file_.Read(&q2);
  status |= file_.Read(&m3);
  status |= file_.Read(e3, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(l2, l);
  EXPECT_EQ(s2, s);
  EXPECT_EQ(c2, 'Z');
  EXPECT_EQ(dd, d);
  EXPECT_EQ(u2, u);
  EXPECT_EQ(q2.y, -2.25);
  EXPECT_EQ(m3.x, -1);
  EXPECT_EQ(m3.z, 3);
  EXPECT_EQ(e3[1].z, 6.0);
}

TEST_P(TKivFileTest, AngleIsItsRadiansThenItsInterval) {
  OpenNew();
  const TAngle a(1.25, -TAngle::kPi);
  ASSERT_EQ(file_.Write(&a), 0);
  ASSERT_EQ(file_.SetDataMark(0, kMarkFromStart), 0);
  // The 16 bytes are read untyped first, which fixes the order of the two doubles. A typed round
  // trip alone would also pass with the two swapped on both sides.
  double raw[2];
  int32_t len = sizeof raw;
  ASSERT_EQ(file_.Read(raw, &len), 0);
  EXPECT_EQ(raw[0], 1.25);
  EXPECT_EQ(raw[1], -TAngle::kPi);
  ASSERT_EQ(file_.SetDataMark(0, kMarkFromStart), 0);
  TAngle b;
  ASSERT_EQ(file_.Read(&b), 0);
  // 1.25 already lies in the turn that starts at -pi, so folding leaves it alone and exact
  // equality can be asked.
  EXPECT_EQ(b.GetAngleRadian(), 1.25);
  EXPECT_EQ(b.GetAngleIntervalleMini(), -TAngle::kPi);
}

TEST_P(TKivFileTest, LargeWriteAfterPendingBytesKeepsTheirOrder) {
  OpenNew();
  const std::vector<uint8_t> small = Pattern(10, 1);
  std::vector<uint8_t> big = Pattern(70000, 50);
  int32_t len = 10;
  ASSERT_EQ(file_.Write(small.data(), &len), 0);
  EXPECT_TRUE(OnDisk().empty());  // still in the buffer
  // The mark is the position as the caller sees it: 10 while the file itself is still empty.
  int32_t mark = -1;
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 10);

  len = 70000;
  ASSERT_EQ(file_.Write(big.data(), &len), 0);
  // The pending 10 bytes went first, then the 70,000 straight through: nothing is left pending.
  std::vector<uint8_t> expected = small;
  expected.insert(expected.end(), big.begin(), big.end());
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 70010);
  // With nothing pending, a flush must add nothing; a buffer not emptied after the large write
  // would put its 10 bytes out a second time here.
  EXPECT_EQ(file_.Flush(), 0);
  EXPECT_EQ(OnDisk(), expected);
}

// The first two writes fill the buffer to `kBufferSize - 4`. The 5 bytes then force a flush and
// become pending themselves, and the last write, a whole buffer long, has to follow them. The file
// ends up with `2 * kBufferSize + 1` bytes.
TEST_P(TKivFileTest, WriteThatJustOverflowsTheBufferFlushesFirst) {
  OpenNew();
  std::vector<uint8_t> expected;
  // 10 bytes, then one that leaves 4 bytes of room, then 5 bytes that do not fit.
  for (int32_t n : {10, TKivFile::kBufferSize - 14, 5, TKivFile::kBufferSize}) {
    const std::vector<uint8_t> part = Pattern(static_cast<size_t>(n), static_cast<uint8_t>(n));
    int32_t len = n;
    ASSERT_EQ(file_.Write(part.data(), &len), 0);
    expected.insert(expected.end(), part.begin(), part.end());
  }
  // Asked while the file is open, so the length has to include whatever has not reached the file
  // yet.
  int32_t length = 0;
  EXPECT_EQ(file_.GetDataLength(length), 0);
  EXPECT_EQ(length, static_cast<int32_t>(expected.size()));
  ASSERT_EQ(file_.CloseDataFork(), 0);
  EXPECT_EQ(OnDisk(), expected);
}

// Typed values written one after the other past several buffers' worth, the first ones after a
// read and not on an eight-byte boundary: every byte in its place, none written twice or lost
// where a value meets the buffer's end.
TEST_P(TKivFileTest, TypedValuesAcrossTheBuffersEndKeepTheirPlaces) {
  // The file starts as 5, 12, 19. One byte is read, so writing starts at offset 1: the 5 stays and
  // the other two are overwritten.
  OpenWith(Pattern(3, 5));
  uint8_t premier = 0;
  ASSERT_EQ(file_.Read(&premier), 0);
  // A move of zero bytes changes no position; it marks the switch from reading to writing. The
  // read-ahead has gone past offset 1, and the writes must land at the mark, not after the
  // read-ahead.
  ASSERT_EQ(file_.SetDataMark(0, kMarkFromMark), 0);
  std::vector<uint8_t> expected = {5};
  // Appends the value's bytes as they lie in memory, so the comparison expects the file to hold
  // the machine's own byte order.
  const auto ajouter = [&](const auto& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    expected.insert(expected.end(), p, p + sizeof v);
  };
  int16_t status = 0;
  // One round writes 8 + 4 + 2 + 1 = 15 bytes, so the rounds add up to about three buffers. With
  // the odd start and the mixed sizes, values meet the buffer's end at changing offsets.
  for (int32_t i = 0; i < 3 * TKivFile::kBufferSize / 15; ++i) {
    const double d = i * 0.5;
    const uint32_t u = 0x01000000u + static_cast<uint32_t>(i);
    const int16_t s = static_cast<int16_t>(-i);
    const uint8_t c = static_cast<uint8_t>(i);
    status |= file_.Write(&d);
    status |= file_.Write(&u);
    status |= file_.Write(&s);
    status |= file_.Write(&c);
    ajouter(d);
    ajouter(u);
    ajouter(s);
    ajouter(c);
  }
  EXPECT_EQ(status, 0);
  int32_t mark = -1;
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, static_cast<int32_t>(expected.size()));
  ASSERT_EQ(file_.CloseDataFork(), 0);
  EXPECT_EQ(OnDisk(), expected);
}

TEST_P(TKivFileTest, ReadsAcrossRefillsAndFailsPastTheEnd) {
  const std::vector<uint8_t> data = Pattern(200001, 9);
  OpenWith(data);
  std::vector<uint8_t> got;
  uint8_t chunk[7];
  // `len` is passed by address in each round and not set again, so the loop relies on a successful
  // read leaving it at 7.
  int32_t len = 7;
  while (got.size() + 7 <= data.size()) {
    ASSERT_EQ(file_.Read(chunk, &len), 0) << got.size();
    got.insert(got.end(), chunk, chunk + 7);
  }
  // 28571 reads of 7 bytes make 199997, which leaves 4 of the 200001.
  ASSERT_EQ(data.size() - got.size(), 4u);
  // 8 bytes wanted, 4 left.
  uint8_t last[8];
  len = 8;
  EXPECT_NE(file_.Read(last, &len), 0);
  // The length is not lowered to the 4 bytes copied: a caller learns of a short read from the
  // result, not from `len`.
  EXPECT_EQ(len, 8);
  // The 4 remaining bytes were copied before the failure showed.
  EXPECT_EQ(std::vector<uint8_t>(last, last + 4), std::vector<uint8_t>(data.end() - 4, data.end()));
  int32_t one = 0;
  EXPECT_EQ(file_.Read(&one), kFileEof);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 7),
            std::vector<uint8_t>(got.begin(), got.begin() + 7));
  EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
}

// Reads of a buffer's size or more go past the buffer once its read-ahead is handed out: the
// bytes, their order and the marks are those of reads through it, and a read past the end copies
// what there is and fails.
TEST_P(TKivFileTest, LargeReadsAfterBufferedBytesKeepTheirOrderAndMarks) {
  const std::vector<uint8_t> data = Pattern(3 * TKivFile::kBufferSize + 123, 3);
  OpenWith(data);
  // The 16 spare bytes give room for the last read, which asks for more than the file holds.
  std::vector<uint8_t> got(data.size() + 16, 0);
  int32_t len = 10;
  ASSERT_EQ(file_.Read(got.data(), &len), 0);
  // The rest of the read-ahead, then the bytes after it.
  len = 2 * TKivFile::kBufferSize;
  ASSERT_EQ(file_.Read(got.data() + 10, &len), 0);
  int32_t mark = -1;
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 10 + 2 * TKivFile::kBufferSize);
  // A small read after a large one reads ahead again.
  uint32_t v = 0;
  ASSERT_EQ(file_.Read(&v), 0);
  // `mark` still holds the position before the 4-byte read, which is where those bytes belong in
  // `got`.
  std::memcpy(got.data() + mark, &v, sizeof v);
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 14 + 2 * TKivFile::kBufferSize);
  // Jumps back to the second buffer's worth of data and reads exactly one buffer, the smallest
  // size that goes past the buffer. The mark is then at `2 * kBufferSize`, where the next read
  // starts.
  ASSERT_EQ(file_.SetDataMark(TKivFile::kBufferSize, kMarkFromStart), 0);
  len = TKivFile::kBufferSize;
  std::vector<uint8_t> milieu(static_cast<size_t>(len));
  ASSERT_EQ(file_.Read(milieu.data(), &len), 0);
  EXPECT_TRUE(std::equal(milieu.begin(), milieu.end(), data.begin() + TKivFile::kBufferSize));
  // From there to 16 bytes past the end.
  const int32_t reste = static_cast<int32_t>(data.size()) - 2 * TKivFile::kBufferSize;
  len = reste + 16;
  // Asks for `kBufferSize + 139` bytes when `kBufferSize + 123` are left. The bytes that exist are
  // copied over those already in `got`, so the next comparison covers this read too.
  EXPECT_EQ(file_.Read(got.data() + 2 * TKivFile::kBufferSize, &len), kFileEof);
  EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + static_cast<long>(data.size())), data);
  EXPECT_EQ(file_.Read(&v), kFileEof);
}

TEST_P(TKivFileTest, MarksCountBufferedBytesAndSwitchDirectionCleanly) {
  OpenWith(Pattern(100, 0));
  int32_t v = 0;
  ASSERT_EQ(file_.Read(&v), 0);
  int32_t mark = -1;
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 4);  // the read-ahead does not count

  // Setting the mark where it is, then writing, overwrites bytes 4..7.
  ASSERT_EQ(file_.SetDataMark(0, kMarkFromMark), 0);
  const int32_t w = -1;
  ASSERT_EQ(file_.Write(&w), 0);
  // Goes back from 8 to 0 right after a write: the pending 4 bytes must be written out before
  // reading starts again, or `b` would show the old content.
  ASSERT_EQ(file_.SetDataMark(-8, kMarkFromMark), 0);
  int32_t a = 0, b = 0;
  int16_t status = file_.Read(&a);
  status |= file_.Read(&b);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(a, v);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 8);

  EXPECT_EQ(file_.SetDataMark(-4, kMarkFromEnd), 0);
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 96);
  // The two bad positions end differently. One before the start is a position error; 101 in a file
  // of 100 bytes gives end of file and leaves the mark at 100.
  EXPECT_EQ(file_.SetDataMark(-1, kMarkFromStart), kFilePositionError);
  EXPECT_EQ(file_.SetDataMark(101, kMarkFromStart), kFileEof);
  EXPECT_EQ(file_.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 100);
  ASSERT_EQ(file_.CloseDataFork(), 0);
  // Overwriting bytes 4 to 7 and asking for position 101 must not lengthen the file.
  EXPECT_EQ(OnDisk().size(), 100u);
}

TEST_P(TKivFileTest, WorksUnbufferedWhenTheBufferCannotBeHad) {
  if (Real()) {
    ASSERT_EQ(file_.CreateCFile(), 0);
  }
  {
    // The limit covers the opening alone, where the buffer is requested. Opening still succeeds,
    // and the file stays unbuffered after the limit is lifted.
    platform::ScopedAllocationLimit limit(1000);
    ASSERT_EQ(file_.OpenDataFork(kPermReadWrite), 0);
  }
  EXPECT_FALSE(file_.IsBuffered());
  const int32_t v = 77;
  ASSERT_EQ(file_.Write(&v), 0);
  EXPECT_EQ(OnDisk().size(), 4u);  // straight to the file
  ASSERT_EQ(file_.SetDataMark(0, kMarkFromStart), 0);
  int32_t r = 0;
  EXPECT_EQ(file_.Read(&r), 0);
  EXPECT_EQ(r, 77);
  EXPECT_EQ(file_.Read(&r), kFileEof);
}

TEST_P(TKivFileTest, DecimalTextCarriesAWholeMillion) {
  // The decimal separator comes from the current locale, so the test sets it rather than depend on
  // the machine's settings.
  const platform::ScopedLocale locale({',', ' ', platform::DateOrder::DayMonthYear});
  OpenNew();
  int16_t status = file_.WriteStrReel(-2.5);
  status |= file_.Write(' ');
  status |= file_.WriteStrReel(3.0);
  status |= file_.Write(' ');
  // Rounding 0.9999999 to six decimals gives 1000000 millionths, which must carry into the whole
  // part: 3,000000 and not 2,1000000. The negative value after it carries away from zero.
  status |= file_.WriteStrReel(2.9999999);
  status |= file_.Write(' ');
  status |= file_.WriteStrReel(-2.9999999);
  status |= file_.Write(' ');
  status |= file_.WriteStrReel(0.0000004);
  status |= file_.Write(' ');
  status |= file_.WriteStrReel(1234567.25);
  status |= file_.Write(' ');
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
  // `int`. Its sign cannot be handled by negating it, as the positive counterpart does not exist
  // in 32 bits.
  status |= file_.WriteStrLong(-2147483647 - 1);
  status |= file_.Write(' ');
  status |= file_.WriteTexteLine("fin");
  EXPECT_EQ(status, 0);
  {
    // Changed while the file stays open: the separator is looked up at each write, not kept from
    // the opening.
    const platform::ScopedLocale dot({'.', ',', platform::DateOrder::DayMonthYear});
    status = file_.Write(' ');
    status |= file_.WriteStrReel(0.125);
    EXPECT_EQ(status, 0);
  }
  ASSERT_EQ(file_.CloseDataFork(), 0);
  const std::vector<uint8_t> bytes = OnDisk();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "-2,500000 3,000000 3,000000 -3,000000 0,000000 1234567,250000 -2147483648 fin\r"
            " 0.125000");
}

INSTANTIATE_TEST_SUITE_P(MemoryAndReal, TKivFileTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "RealFile" : "MemoryFile";
                         });

TEST(TKivFile, MissingFileAndFailedFlushReportFailure) {
  const TempHome home("file");
  TKivFile file_;
  file_.Specify(home.root() / "data.bin");
  EXPECT_EQ(file_.OpenDataFork(kPermReadWrite), kFileNotFound);
  ASSERT_EQ(file_.CreateCFile(), 0);
  EXPECT_EQ(file_.CreateCFile(), kFileDuplicate);

  // Opened for reading only: the buffered write looks fine, the close must not.
  file_.SetPermissions(kPermRead);
  // The write below is accepted because it reaches only the buffer; the refusal comes when closing
  // flushes it. A caller must therefore check the result of the close, and the file counts as
  // closed even when that fails.
  ASSERT_EQ(file_.OpenFile(), 0);
  const int32_t v = 1;
  EXPECT_EQ(file_.Write(&v), 0);
  EXPECT_NE(file_.CloseFile(), 0);
  EXPECT_FALSE(file_.IsDataForkOpen());
}

// A new file has the rights the kernel gives any program's new file: all that the umask leaves.
TEST(TKivFile, ANewFileHasTheRightsTheUmaskLeaves) {
  const TempHome home("file");
  for (const mode_t masque : {mode_t{0}, mode_t{002}, mode_t{022}, mode_t{077}}) {
    const fs::path p = home.root() / ("masque-" + std::to_string(masque));
    TKivFile f;
    f.Specify(p);
    // The umask belongs to the whole process. It is put back before any check, so a failed ASSERT
    // cannot leave it changed for later tests.
    const mode_t avant = ::umask(masque);
    const int16_t status = f.CreateCFile();
    ::umask(avant);
    ASSERT_EQ(status, 0) << p;
    // With a mask of 022 the file gets 0666 & ~022 = 0644.
    EXPECT_EQ(fs::status(p).permissions(), static_cast<fs::perms>(0666 & ~masque)) << p;
  }
}

TEST(TKivFile, OnlyRegularFilesUnderTwoGigabytesOpen) {
  const TempHome home("file");
  const fs::path grand = home.root() / "grand.kiv";
  { std::ofstream(grand) << ""; }
  // Exactly 2^31 bytes, one more than an `int32_t` can count; marks and lengths use that type.
  // `juste`, at `INT32_MAX`, is the largest size that opens.
  fs::resize_file(grand, fs::file_size(grand) + (uint64_t{1} << 31));  // sparse: no disk used
  const fs::path juste = home.root() / "juste.kiv";
  { std::ofstream(juste) << ""; }
  fs::resize_file(juste, INT32_MAX);
  const fs::path tube = home.root() / "tube";
  // Opening a pipe for reading normally waits for a writer. None exists here, so an opening that
  // waited would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  const struct {
    fs::path path;
    int16_t status;
  } cas[] = {
      {grand, kFileTooLarge},       {juste, 0}, {home.root(), kFileNotFound}, {tube, kFileNotFound},
      {"/dev/null", kFileNotFound},
  };
  for (const auto& c : cas) {
    TKivFile f;
    f.Specify(c.path);
    EXPECT_EQ(f.OpenDataFork(kPermRead), c.status) << c.path;
    f.CloseFile();
  }
}

TEST(TKivFile, SpecifyInPrefCreatesTheFoldersOfTheName) {
  const TempHome temp("file");
  const fs::path home = temp.root();
  {
    TKivFile file(FourCC("pref"), FourCC("KIV1"));
    // The preferences folder is the application's own folder: ":KiV:" names it.
    EXPECT_EQ(file.SpecifyInPref(":KiV:Essai.prf"), 0);
    EXPECT_EQ(file.GetPath(), home / "Essai.prf");
    ASSERT_EQ(file.CreateCFile(), 0);
    ASSERT_EQ(file.OpenDataFork(kPermReadWrite), 0);
    ASSERT_EQ(gPrefUserAppHead.Write(&file), 0);
    char name[400];
    file.GetFullName(name);
    // The last ten characters are compared because the start depends on where the temporary folder
    // lies.
    EXPECT_EQ(std::string(name).substr(std::string(name).size() - 10), ":Essai.prf");
  }  // the destructor closes and flushes
  // 32 bytes is the stored size of one file header. They can be counted once the block above has
  // ended, since nothing in it closes the file.
  EXPECT_EQ(FileBytes(home / "Essai.prf").size(), 32u);
  {
    TKivFile file;
    EXPECT_EQ(file.SpecifyInPref(":Modeles:Essai.prf"), 0);
    EXPECT_EQ(file.GetPath(), home / "Modeles" / "Essai.prf");
  }

  // A preferences folder that cannot be made (its parent is a file): refused, never the working
  // folder.
  std::ofstream(home / "plain") << "x";
  // `plain` is a regular file, so no folder can be made below it. The new value takes effect at
  // once: the preferences folder is looked up at each call, not remembered from the earlier ones.
  setenv("KIV_HOME", (home / "plain" / "sub").c_str(), 1);
  TKivFile file;
  EXPECT_EQ(file.SpecifyInPref("Essai.prf"), kFileFolderNotFound);
  EXPECT_TRUE(file.GetPath().empty());
  EXPECT_EQ(file.OpenDataFork(kPermRead), kFileNotFound);
}

TEST(TKivFile, ColoursOfOldFormatsComeFromTheSystemPalette) {
  const platform::ColorTable* table = platform::ResourceBundle::shared().findColorTable(8);
  ASSERT_NE(table, nullptr);
  ASSERT_GT(table->entries.size(), 4u);
  const platform::ColorEntry& e = table->entries[4];
  // The table holds 16 bits per component. The upper 8 of each are packed as 0x00RRGGBB, so a red
  // of 0xFFFF becomes 0x00FF0000.
  const uint32_t entry4 =
      (static_cast<uint32_t>(e.red >> 8) << 16) | ((e.green >> 8) << 8) | (e.blue >> 8);

  std::vector<uint8_t> bytes;
  TKivFile file;
  EXPECT_EQ(file.GetColorFormat(), 3);
  file.SpecifyMemory(&bytes);
  ASSERT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  // The value 4 is stored twice so that the same bytes can be read under format 3, then under
  // format 2.
  for (uint32_t v : {4u, 4u, 256u, 0x00123456u, 255u}) ASSERT_EQ(file.Write(&v), 0);
  ASSERT_EQ(file.SetDataMark(0, kMarkFromStart), 0);
  uint32_t c = 0;
  EXPECT_EQ(file.ReadColor(&c), 0);
  EXPECT_EQ(c, 4u);  // format 3: direct colours
  // The format applies to the reads that follow, so it can change in the middle of a file. A
  // reader of an old file must set it before the first colour.
  file.SetColorFormat(2);
  EXPECT_EQ(file.ReadColor(&c), 0);
  EXPECT_EQ(c, entry4);
  EXPECT_EQ(file.ReadColor(&c), 0);
  EXPECT_EQ(c, 256u);  // above 255: a direct colour in any format
  EXPECT_EQ(file.ReadColor(&c), 0);
  EXPECT_EQ(c, 0x00123456u);
  EXPECT_EQ(file.ReadColor(&c), 0);
  EXPECT_EQ(c, 0u);  // the last entry of the table is black

  // A colour setting reads its own form and is rebuilt from the mapped value, limits reset.
  struct Setting {
    Setting() = default;
    explicit Setting(uint32_t v) : value(v) {}
    int16_t Read(TKivFile* f) {
      // Leaves a trace of the reading: if `limit` were still 99 afterwards, the object would have
      // been patched in place and not rebuilt from its mapped value.
      limit = 99;
      return f->Read(&value);
    }
    uint32_t GetValeur() const { return value; }
    uint32_t value = 0;
    uint32_t limit = 0;
  } setting;
  // Four bytes in is the second stored 4, which format 2 maps to the palette entry.
  ASSERT_EQ(file.SetDataMark(4, kMarkFromStart), 0);
  EXPECT_EQ(file.ReadEColor(&setting), 0);
  EXPECT_EQ(setting.value, entry4);
  EXPECT_EQ(setting.limit, 0u);
}

TEST(TKivFile, ByteOrderHelpers) {
  // 0x1234 becomes 0x3412, and -2, which is 0xFFFE, becomes 0xFEFF.
  int16_t s[2] = {0x1234, -2};
  TKivFile::Swap(s, 2);
  EXPECT_EQ(s[0], 0x3412);
  EXPECT_EQ(s[1], static_cast<int16_t>(0xFEFF));
  uint32_t l = 0x11223344u;
  // `FromMAC` reverses the bytes while `FromPC` leaves them alone, as fits a little-endian
  // machine.
  TKivFile::FromMAC(&l, 1);
  EXPECT_EQ(l, 0x44332211u);
  TKivFile::FromPC(&l, 1);
  EXPECT_EQ(l, 0x44332211u);
  double d = 3.75;
  TKivFile::ToMAC(&d, 1);
  EXPECT_NE(d, 3.75);
  TKivFile::Swap(&d, 1);
  EXPECT_EQ(d, 3.75);
  // Unlike `FromMAC`, `MacToPc` gives -5 back as it was: here it is a plain copy from one variable
  // to the other.
  int32_t out = 0;
  const int32_t in = -5;
  MacToPc(&in, &out);
  EXPECT_EQ(out, -5);
}

// The name keeps at most 22 characters before a four-character extension, 26 in all: the 30
// characters before the dot in the fourth case are cut after 'v'. Only what follows the last dot
// is replaced, so `plan.v2.kiv` keeps its `.v2`.
TEST(TKivFile, ChangeFileExtensionKeepsTwentySixCharacters) {
  const struct {
    const char* name;
    const char* ext;
    const char* result;
  } cases[] = {
      {"plan.kiv", ".txt", "plan.txt"},
      {"plan.v2.kiv", ".txt", "plan.v2.txt"},
      {"plan", ".wrl", "plan.wrl"},
      {"abcdefghijklmnopqrstuvwxyz0123.kiv", ".txt", "abcdefghijklmnopqrstuv.txt"},
      {"abcdefghijklmnopqrstuv", ".txt", "abcdefghijklmnopqrstuv.txt"},
  };
  for (const auto& c : cases) {
    // The name is changed in place and may grow, as `plan` does, so it is copied into an array
    // with room to spare.
    char name[64];
    std::snprintf(name, sizeof name, "%s", c.name);
    EXPECT_EQ(ChangeFileExtension(name, c.ext), 0);
    EXPECT_STREQ(name, c.result);
  }
}

TEST(FileHead, NativeHeaderShowsItsCodesReversedOnDisk) {
  std::vector<uint8_t> bytes;
  TKivFile file;
  file.SpecifyMemory(&bytes);
  ASSERT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  int32_t size = 0;
  gPrefDataHead.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 32);
  ASSERT_EQ(gPrefDataHead.Write(&file), 0);
  ASSERT_EQ(file.CloseDataFork(), 0);
  ASSERT_EQ(bytes.size(), 32u);
  // Seven four-letter codes, each with its bytes reversed: KF01, KIV1, DATA, 0001, 2000, 0006,
  // 0008. The eighth word is zero and is checked apart, as it is not text.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 28), "10FK1VIKATAD1000000260008000");
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.end()),
            (std::vector<uint8_t>{0, 0, 0, 0}));

  ASSERT_EQ(file.OpenDataFork(kPermRead), 0);
  FileHead read;
  EXPECT_EQ(read.Read(&file), 0);
  EXPECT_FALSE(read != gPrefDataHead);
  EXPECT_NE(read.Read(&file), 0);  // nothing more
}

TEST(FileHead, CompatibilityComparesIdentityThenEachDateWordAlone) {
  // Builds a header from readable codes. The first letter goes into the top byte, so codes made of
  // digits compare in the same order as their numbers. The casts to `uint8_t` stop a negative
  // `char` from spreading its sign over the other letters.
  const auto head = [](const char* kind, const char* creator, const char* content,
                       const char* version, const char* y, const char* m, const char* d) {
    const auto code = [](const char* s) {
      return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
             (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
    };
    return FileHead(code(kind), code(creator), code(content), code(version), code(y), code(m),
                    code(d), 0);
  };
  const struct {
    FileHead file;
    bool ok;
    const char* what;
  } cases[] = {
      {gPrefDataHead, true, "same"},
      {gPrefDataHeadLay, true, "layout kind is not compared"},
      {head("KF01", "KIV2", "DATA", "0001", "1990", "0001", "0001"), false, "creator"},
      {head("KF01", "KIV1", "DAT2", "0001", "1990", "0001", "0001"), false, "content"},
      {head("KF01", "KIV1", "DATA", "0002", "1990", "0001", "0001"), false, "version"},
      {head("KF01", "KIV1", "DATA", "0001", "2001", "0007", "0009"), false, "later in every word"},
      {head("KF01", "KIV1", "DATA", "0001", "2001", "0005", "0009"), true,
       "later year, earlier month"},
      {head("KF01", "KIV1", "DATA", "0001", "2001", "0007", "0001"), true,
       "later year and month, earlier day"},
      {head("KF01", "KIV1", "DATA", "0001", "1999", "0012", "0031"), true, "earlier year"},
  };
  // The reference is dated 2000, 0006, 0008. Among these cases a date is refused when year, month
  // and day are all later, as 2001, 0007, 0009 is; one earlier word is enough to be accepted. This
  // is not a comparison of whole dates.
  for (const auto& c : cases) EXPECT_EQ(c.file.IsCompatible(gPrefDataHead), c.ok) << c.what;

  EXPECT_TRUE(gPrefDataHead <= gPrefDataHead);
  EXPECT_TRUE(gPrefPersSaveHead <= gPrefDataHead);  // 1999 before 2000
  EXPECT_FALSE(gPrefUserAppHead <= gPrefDataHead);  // 2005 after 2000
  EXPECT_TRUE(gPrefUserAppHead != gPrefUserDocHead);
  // The year fills the upper 16 bits, the month and day one byte each: 2000, 6, 8 gives 131073544.
  EXPECT_EQ(FileHead(0, 0, 0, 0, 2000, 6, 8, 0).GetNumVersion(), 2000u * 65536 + 6 * 256 + 8);
}

}  // namespace

// A read-only memory file reads the caller's bytes in place, with the same marks and end as any
// file, and refuses every change.
TEST(TKivFileVue, ReadsInPlaceAndRefusesChanges) {
  // Holds 1 and -2 as little-endian longs plus one odd byte. The array is read where it lies, so
  // it must outlive `f`; being declared first, it does.
  const uint8_t octets[] = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 9};
  TKivFile f;
  f.SpecifyMemory(octets, sizeof octets);
  ASSERT_TRUE(f.Exists());
  ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
  EXPECT_FALSE(f.IsBuffered());
  EXPECT_EQ(f.OctetsRestants(), 9);
  int32_t a = 0;
  int32_t b = 0;
  EXPECT_EQ(f.Read(&a), 0);
  EXPECT_EQ(f.Read(&b), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -2);
  int32_t mark = 0;
  EXPECT_EQ(f.GetDataMark(mark), 0);
  EXPECT_EQ(mark, 8);
  EXPECT_EQ(f.OctetsRestants(), 1);
  EXPECT_EQ(f.Read(&a), kFileEof);  // one byte left of four
  // As with a writable file, a mark past the end reports end of file and stops at the end, hence
  // the 0 bytes left.
  EXPECT_EQ(f.SetDataMark(100, kMarkFromStart), kFileEof);
  EXPECT_EQ(f.OctetsRestants(), 0);
  // Refused at the write itself. There is no buffer to take the bytes first, unlike a real file
  // opened for reading only, where the failure waits for the close.
  EXPECT_EQ(f.Write(&a), kFilePermission);
  EXPECT_EQ(f.SetDataLength(0), kFilePermission);
  EXPECT_EQ(f.CloseDataFork(), 0);
  // Deleting is refused even after closing, because the bytes belong to the caller.
  EXPECT_EQ(f.DeleteCFile(), kFilePermission);
  EXPECT_EQ(octets[0], 1);
}

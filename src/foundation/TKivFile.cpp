// The typed file stream: a 64 KB buffer over a real file (POSIX descriptor) or a memory file, the
// little-endian typed primitives, the decimal text writers, and the file header.
//
// Buffer rules: while writing, `fPosition` counts the pending bytes; while reading, `fEnd` bytes
// have been read ahead and `fPosition` is the next one to hand out. Switching direction drops the
// read-ahead (the system's position is not moved back) or writes the pending bytes first. Blocks
// larger than the buffer are written straight through after the pending bytes.
#include "foundation/TKivFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "foundation/FileArchive.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "foundation/TAngle.h"
#include "foundation/TObject.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace {

constexpr int16_t kFileWritePermission = -61;

int16_t StatusFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return kFileNotFound;
    case ENOSPC:
    case EDQUOT: return kFileDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kFilePermission;
    case EBADF: return kFileWritePermission;
    case EEXIST: return kFileDuplicate;
    case EINVAL: return kFileParamError;
    default: return kFileIoError;
  }
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

TKivFile::TKivFile() : TKivFile(0, 0, true, 1, false, false) {}

TKivFile::TKivFile(uint32_t fileType, uint32_t creator, bool usesDataFork, int16_t usesRsrc,
                   bool keepsDataOpen, bool keepsRsrcOpen)
    : fFileType(fileType),
      fCreator(creator),
      fUsesDataFork(usesDataFork),
      fUsesRsrc(usesRsrc),
      fKeepsDataOpen(keepsDataOpen),
      fKeepsRsrcOpen(keepsRsrcOpen) {}

TKivFile::~TKivFile() { CloseFile(); }

// ---- Which file -------------------------------------------------------------------------------

void TKivFile::Specify(const std::filesystem::path& path) {
  CloseFile();
  fPath = path;
  fMemory = nullptr;
  fView = nullptr;
  fViewSize = 0;
  fIsView = false;
}

void TKivFile::SpecifyMemory(std::vector<uint8_t>* bytes) {
  CloseFile();
  fPath.clear();
  fMemory = bytes;
  fView = nullptr;
  fViewSize = 0;
  fIsView = false;
}

void TKivFile::SpecifyMemory(const uint8_t* bytes, size_t size) {
  CloseFile();
  fPath.clear();
  fMemory = nullptr;
  fView = bytes;
  fViewSize = static_cast<int64_t>(size);
  fIsView = true;
}

int16_t TKivFile::SpecifyInPref(const char* name) {
  // Without a preferences folder the name would land in the working folder: refuse it.
  if (platform::preferencesFolder().empty()) return kFileFolderNotFound;
  const std::optional<std::filesystem::path> path = platform::preferencesPath(name ? name : "");
  if (!path) return kFileParamError;
  // A name with folders of its own gets them created, as the preferences folder itself is.
  if (path->has_parent_path()) platform::createPrivateFolders(path->parent_path());
  Specify(*path);
  return 0;
}

void TKivFile::GetName(char* out, int32_t size) const {
  if (out == nullptr || size <= 0) return;
  const std::string name =
      InMemory() ? std::string() : platform::utf8ToMacRoman(fPath.filename().string());
  std::snprintf(out, static_cast<size_t>(size), "%s", name.c_str());
}

void TKivFile::GetFullName(char* out) const {
  if (out == nullptr) return;
  std::string folder;
  if (!InMemory() && !fPath.empty()) {
    std::filesystem::path parent = fPath.parent_path();
    if (!parent.empty()) folder = platform::pathToColonName(parent / "");
  }
  char name[64];
  GetName(name, sizeof name);
  // The folder's name cut to 255 characters, the file name to 63.
  std::snprintf(out, 255 + 63 + 1, "%.255s%s", folder.c_str(), name);
}

bool TKivFile::Exists() const {
  if (InMemory()) return true;
  if (fPath.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(fPath, ec);
}

// ---- File services ---------------------------------------------------------------------------

void TKivFile::SetPermissions(int16_t dataPerm, int16_t) { fDataPerm = dataPerm; }

int16_t TKivFile::CreateCFile() {
  if (InMemory()) return 0;
  if (fPath.empty()) return kFileParamError;
  const int fd = ::open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return StatusFromErrno(errno);
  ::close(fd);
  return 0;
}

int16_t TKivFile::DeleteCFile() {
  CloseFile();
  if (fIsView) return kFilePermission;
  if (fMemory) {
    fMemory->clear();
    return 0;
  }
  if (::unlink(fPath.c_str()) != 0) return StatusFromErrno(errno);
  return 0;
}

int16_t TKivFile::OpenFile() {
  if (!fUsesDataFork) return 0;
  return OpenDataFork(fDataPerm);
}

int16_t TKivFile::CloseFile() { return IsDataForkOpen() ? CloseDataFork() : 0; }

bool TKivFile::IsDataForkOpen() const { return InMemory() ? fMemoryOpen : fFd >= 0; }

int16_t TKivFile::OpenDataFork(int16_t permission) {
  if (!Exists()) return kFileNotFound;
  if (IsDataForkOpen()) return 0;
  if (InMemory()) {
    fMemoryOpen = true;
    fMemoryMark = 0;
  } else {
    int flags = O_RDWR;
    switch (permission) {
      case kPermRead: flags = O_RDONLY; break;
      case kPermWrite: flags = O_WRONLY; break;
      default: flags = O_RDWR; break;
    }
    // Only a regular file, opened without waiting: what was checked by name is checked again on
    // what was opened.
    int error = 0;
    int fd = platform::openRegularFile(fPath, flags, &error);
    if (fd < 0 && permission == kPermCurrent && (error == EACCES || error == EROFS))
      fd = platform::openRegularFile(fPath, O_RDONLY, &error);
    if (fd < 0) return error == EISDIR || error == ENODEV ? kFileNotFound : StatusFromErrno(error);
    // Every position must fit the stream's 32-bit marks.
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size > INT32_MAX) {
      ::close(fd);
      return kFileTooLarge;
    }
    fFd = fd;
  }
  StartStream();
  return 0;
}

int16_t TKivFile::OpenDataForkOn(int fd) {
  if (InMemory() || IsDataForkOpen()) return kFileParamError;
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return StatusFromErrno(errno);
  struct stat st;
  if (::fstat(own, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT32_MAX) {
    ::close(own);
    return kFileIoError;
  }
  fFd = own;
  StartStream();
  return 0;
}

void TKivFile::StartStream() {
  fCapacity = 0;
  fPosition = 0;
  fEnd = 0;
  fLastOp = 0;
  // A view is read in place: a buffer would only copy its bytes once more.
  if (!fIsView) TakeBuffer();
}

void TKivFile::TakeBuffer() {
  // The buffer; without it every transfer goes straight to the file.
  TMemo* block = new TMemo();
  char* address = nullptr;
  if (block != nullptr && block->Init(kBufferSize) == 0 && block->Lock(address) == 0) {
    fBlock = block;
    fBuffer = reinterpret_cast<uint8_t*>(address);
    fCapacity = kBufferSize;
  } else {
    delete block;
  }
}

void TKivFile::ReleaseBuffer() {
  if (fBlock != nullptr) {
    fBlock->UnlockAll();
    delete fBlock;
  }
  fBlock = nullptr;
  fBuffer = nullptr;
  fCapacity = 0;
  fPosition = 0;
  fEnd = 0;
}

int16_t TKivFile::CloseDataFork() {
  if (!IsDataForkOpen()) return kFileNotOpen;
  // A failure to write the pending bytes is reported with the close's own status, so that a save
  // whose last block did not reach the file never looks successful.
  int16_t status = WritePending();
  ReleaseBuffer();
  fLastOp = 0;
  if (InMemory()) {
    fMemoryOpen = false;
    fMemoryMark = 0;
  } else {
    if (::close(fFd) != 0) status |= StatusFromErrno(errno);
    fFd = -1;
  }
  return status;
}

int16_t TKivFile::WritePending() {
  if (fBuffer == nullptr || fLastOp != 2 || fPosition == 0) return 0;
  const int16_t status = DirectWrite(fBuffer, fPosition);
  fPosition = 0;
  return status;
}

int16_t TKivFile::Flush() { return WritePending(); }

int16_t TKivFile::GetDataMark(int32_t& mark) {
  int64_t os = 0;
  const int16_t status = OsMark(os);
  mark = static_cast<int32_t>(os - fEnd + fPosition);
  return status;
}

int16_t TKivFile::SetDataMark(int32_t offset, int16_t mode) {
  int64_t target = offset;
  if (mode == kMarkFromMark) {
    int32_t mark = 0;
    const int16_t status = GetDataMark(mark);
    if (status != 0) return status;
    target += mark;
    mode = kMarkFromStart;
  }
  int16_t status = 0;
  if (fLastOp == 1) {
    fPosition = 0;
    fEnd = 0;
  } else if (fLastOp == 2) {
    status = WritePending();
  }
  return status | OsSetMark(target, mode);
}

int64_t TKivFile::OctetsRestants() {
  int32_t mark = 0;
  int32_t fin = 0;
  if (GetDataMark(mark) != 0 || GetDataLength(fin) != 0) return -1;
  return static_cast<int64_t>(fin) - mark;
}

int16_t TKivFile::GetDataLength(int32_t& length) {
  int64_t len = 0;
  const int16_t status = OsLength(len);
  // Pending bytes count: the length is the one the file will have once they are written.
  if (fLastOp == 2 && fPosition > 0) {
    int64_t os = 0;
    OsMark(os);
    len = std::max<int64_t>(len, os + fPosition);
  }
  length = static_cast<int32_t>(len);
  return status;
}

int16_t TKivFile::SetDataLength(int32_t length) {
  if (!IsDataForkOpen()) return kFileNotOpen;
  if (length < 0) return kFileParamError;
  int16_t status = WritePending();
  if (fLastOp == 1) {
    fPosition = 0;
    fEnd = 0;
  }
  if (fIsView) {
    status |= kFilePermission;
  } else if (fMemory) {
    fMemory->resize(static_cast<size_t>(length));
    fMemoryMark = std::min<int64_t>(fMemoryMark, length);
  } else {
    if (::ftruncate(fFd, length) != 0) status |= StatusFromErrno(errno);
    const off_t at = ::lseek(fFd, 0, SEEK_CUR);
    if (at > length) ::lseek(fFd, length, SEEK_SET);
  }
  return status;
}

bool TKivFile::IsStationery() {
  // A locked file is treated like stationery: one whose mode lets nobody write it (whoever runs
  // the program, root included), or one this process may not write.
  if (InMemory() || fPath.empty()) return false;
  return Exists() && platform::isWriteProtected(fPath);
}

// ---- System position and transfers -----------------------------------------------------------

int16_t TKivFile::OsMark(int64_t& mark) const {
  mark = 0;
  if (!IsDataForkOpen()) return kFileNotOpen;
  if (InMemory()) {
    mark = fMemoryMark;
    return 0;
  }
  const off_t at = ::lseek(fFd, 0, SEEK_CUR);
  if (at < 0) return StatusFromErrno(errno);
  mark = at;
  return 0;
}

int16_t TKivFile::OsLength(int64_t& length) const {
  length = 0;
  if (!IsDataForkOpen()) return kFileNotOpen;
  if (InMemory()) {
    length = fIsView ? fViewSize : static_cast<int64_t>(fMemory->size());
    return 0;
  }
  struct stat st;
  if (::fstat(fFd, &st) != 0) return StatusFromErrno(errno);
  length = st.st_size;
  return 0;
}

// Positions past the end of file stop at the end (status kFileEof); before the start, nothing moves
// (status kFilePositionError).
int16_t TKivFile::OsSetMark(int64_t offset, int16_t mode) {
  int64_t length = 0;
  int16_t status = OsLength(length);
  if (status != 0) return status;
  int64_t base = 0;
  switch (mode) {
    case kMarkFromStart: base = 0; break;
    case kMarkFromEnd: base = length; break;
    case kMarkFromMark: {
      status = OsMark(base);
      if (status != 0) return status;
      break;
    }
    default: return kFileParamError;
  }
  int64_t target = base + offset;
  if (target < 0) return kFilePositionError;
  if (target > length) {
    target = length;
    status = kFileEof;
  }
  if (InMemory()) {
    fMemoryMark = target;
  } else if (::lseek(fFd, static_cast<off_t>(target), SEEK_SET) < 0) {
    return StatusFromErrno(errno);
  }
  return status;
}

int16_t TKivFile::DirectWrite(const void* data, int32_t len) {
  if (!IsDataForkOpen()) return kFileNotOpen;
  if (len <= 0) return 0;
  if (fIsView) return kFilePermission;
  if (fMemory) {
    const size_t end = static_cast<size_t>(fMemoryMark) + static_cast<size_t>(len);
    const auto* octets = static_cast<const uint8_t*>(data);
    // At the end, the bytes are added there (a resize would clear the room before the copy).
    if (static_cast<size_t>(fMemoryMark) == fMemory->size()) {
      fMemory->insert(fMemory->end(), octets, octets + len);
    } else {
      if (fMemory->size() < end) fMemory->resize(end);
      std::memcpy(fMemory->data() + fMemoryMark, octets, static_cast<size_t>(len));
    }
    fMemoryMark = static_cast<int64_t>(end);
    return 0;
  }
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t left = static_cast<size_t>(len);
  while (left > 0) {
    const ssize_t n = ::write(fFd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return StatusFromErrno(errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// Reads up to len bytes at the system's position; len becomes the count obtained. Fewer bytes than
// asked is kFileEof.
int16_t TKivFile::DirectRead(void* data, int32_t& len) {
  if (!IsDataForkOpen()) {
    len = 0;
    return kFileNotOpen;
  }
  const int32_t wanted = len;
  len = 0;
  if (wanted <= 0) return 0;
  if (InMemory()) {
    const uint8_t* bytes = fIsView ? fView : fMemory->data();
    const int64_t size = fIsView ? fViewSize : static_cast<int64_t>(fMemory->size());
    const int64_t left = size - fMemoryMark;
    const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(left, 0, wanted));
    if (n > 0) std::memcpy(data, bytes + fMemoryMark, static_cast<size_t>(n));
    fMemoryMark += n;
    len = n;
    return n < wanted ? kFileEof : 0;
  }
  uint8_t* p = static_cast<uint8_t*>(data);
  while (len < wanted) {
    const ssize_t n = ::read(fFd, p + len, static_cast<size_t>(wanted - len));
    if (n < 0) {
      if (errno == EINTR) continue;
      return StatusFromErrno(errno);
    }
    if (n == 0) return kFileEof;
    len += static_cast<int32_t>(n);
  }
  return 0;
}

// ---- Buffered transfers ----------------------------------------------------------------------

int16_t TKivFile::Write(const void* data, int32_t* len) {
  const int32_t n = *len;
  if (fBuffer == nullptr) return DirectWrite(data, n);
  if (n < 0) return kFileParamError;
  if (fLastOp == 1) {
    fPosition = 0;
    fEnd = 0;
  }
  if (fCapacity - fPosition < n && fPosition > 0) {
    fLastOp = 2;
    const int16_t status = WritePending();
    if (status != 0) return status;
  }
  if (n <= fCapacity) {
    if (n > 0) std::memcpy(fBuffer + fPosition, data, static_cast<size_t>(n));
    fLastOp = 2;
    fPosition += n;
    return 0;
  }
  return DirectWrite(data, n);
}

int16_t TKivFile::Read(void* data, int32_t* len) {
  if (fBuffer == nullptr) return DirectRead(data, *len);
  const int32_t wanted = *len;
  if (wanted < 0) return kFileParamError;
  if (fLastOp == 2) {
    const int16_t status = WritePending();
    fEnd = 0;
    fLastOp = 0;
    if (status != 0) return status;
  }
  uint8_t* out = static_cast<uint8_t*>(data);
  int32_t copied = 0;
  while (copied < wanted) {
    if (fPosition == fEnd) {
      int64_t mark = 0, length = 0;
      int16_t status = OsMark(mark);
      if (status == 0) status = OsLength(length);
      if (status != 0) return status;
      if (mark > length) return kFileEof;
      // A buffer's worth or more still wanted, none read ahead: straight into the caller's memory
      // rather than through the buffer (a chunk body is read whole this way).
      if (wanted - copied >= fCapacity) {
        const int32_t reste = wanted - copied;
        int32_t got = reste;
        status = DirectRead(out + copied, got);
        fPosition = 0;
        fEnd = 0;
        fLastOp = 1;
        copied += got;
        if (got < reste) return status != 0 ? status : kFileEof;
        continue;
      }
      int32_t got = fCapacity;
      status = DirectRead(fBuffer, got);
      fEnd = got;
      fPosition = 0;
      fLastOp = 1;
      if (got == 0) return status != 0 ? status : kFileEof;
    }
    const int32_t n = std::min(fEnd - fPosition, wanted - copied);
    std::memcpy(out + copied, fBuffer + fPosition, static_cast<size_t>(n));
    fLastOp = 1;
    fPosition += n;
    copied += n;
  }
  return 0;
}

// ---- Typed primitives ------------------------------------------------------------------------

// The host is little-endian, the order of the files: values go as their memory bytes.
static_assert(std::endian::native == std::endian::little);

int16_t TKivFile::Write(const TAngle* a) {
  const double radians = a->GetAngleRadian();
  const double mini = a->GetAngleIntervalleMini();
  int16_t status = Write(&radians);
  status |= Write(&mini);
  return status;
}

int16_t TKivFile::Read(TAngle* a) {
  double radians = 0.0, mini = 0.0;
  int16_t status = Read(&radians);
  status |= Read(&mini);
  a->SetAngleRadian(radians, mini);
  return status;
}

uint32_t TKivFile::MapColor(uint32_t stored) const {
  return TestIndex2BColor(stored, static_cast<uint32_t>(fColorFormat));
}

int16_t TKivFile::ReadColor(uint32_t* colour) {
  const int16_t status = Read(colour);
  *colour = MapColor(*colour);
  return status;
}

// ---- Text ------------------------------------------------------------------------------------

int16_t TKivFile::WriteStr(const char* text) {
  if (text == nullptr) return 0;
  int32_t len = static_cast<int32_t>(std::strlen(text));
  return Write(text, &len);
}

int16_t TKivFile::WriteStrLong(int32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(v));
  return WriteStr(text);
}

// Sign, integer part, the user's decimal separator and the fraction as exactly six digits. A
// fraction that rounds to a whole million carries into the integer part (2.9999999 gives "3" and
// "000000").
int16_t TKivFile::WriteStrReel(double v) {
  const char separator = platform::currentLocale().decimalSeparator;
  int16_t status = 0;
  if (v < 0.0) {
    status |= Write('-');
    v = -v;
  }
  double entier = std::trunc(v);
  double fraction = std::round((v - entier) * 1000000.0);
  if (fraction >= 1000000.0) {
    entier += 1.0;
    fraction -= 1000000.0;
  }
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", entier);
  status |= WriteStr(text);
  status |= Write(separator);
  std::snprintf(text, sizeof text, "%06ld", static_cast<long>(SaturerLong(fraction)));
  status |= WriteStr(text);
  return status;
}

int16_t TKivFile::WriteTexteLine(const char* text) {
  int16_t status = WriteStr(text);
  status |= Write('\r');
  return status;
}

// ---- Byte order ------------------------------------------------------------------------------

namespace {
template <class T>
void SwapEach(T* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &p[i], sizeof(T));
    std::reverse(b, b + sizeof(T));
    std::memcpy(&p[i], b, sizeof(T));
  }
}
}  // namespace

void TKivFile::Swap(int16_t* p, int32_t n) { SwapEach(p, n); }
void TKivFile::Swap(uint16_t* p, int32_t n) { SwapEach(p, n); }
void TKivFile::Swap(int32_t* p, int32_t n) { SwapEach(p, n); }
void TKivFile::Swap(uint32_t* p, int32_t n) { SwapEach(p, n); }
void TKivFile::Swap(double* p, int32_t n) { SwapEach(p, n); }

int16_t ChangeFileExtension(char* name, const char* ext) {
  if (name == nullptr) return 0;
  if (ext == nullptr) ext = "";
  char* dot = std::strrchr(name, '.');
  if (dot != nullptr) *dot = 0;
  const int32_t extLen = static_cast<int32_t>(std::strlen(ext));
  const int32_t nameLen = static_cast<int32_t>(std::strlen(name));
  if (nameLen + extLen + 1 > 27) {
    const int32_t keep = std::max<int32_t>(0, 26 - extLen);
    if (keep < nameLen) name[keep] = 0;
  }
  std::strcat(name, ext);
  return 0;
}

// ---- File header -----------------------------------------------------------------------------

template <class Archive>
void FileHead::Transfer(Archive& ar) {
  ar(fWord);
}

int16_t FileHead::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t FileHead::Read(TKivFile* file) { return ReadFields(*this, file); }

void FileHead::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

bool FileHead::operator!=(const FileHead& other) const {
  for (int i = 0; i < 8; ++i)
    if (fWord[i] != other.fWord[i]) return true;
  return false;
}

bool FileHead::operator<=(const FileHead& other) const {
  for (int i = 3; i < 8; ++i)
    if (fWord[i] != other.fWord[i]) return fWord[i] < other.fWord[i];
  return true;
}

// Creator, content kind and version must agree (the file kind is not compared, so drawing and
// layout documents both compare with the drawing header). The date words are then compared one by
// one: the file is compatible when its year, or else its month, or else its day is not later.
bool FileHead::IsCompatible(const FileHead& program) const {
  for (int i = 1; i <= 3; ++i)
    if (fWord[i] != program.fWord[i]) return false;
  if (fWord[4] <= program.fWord[4]) return true;
  if (fWord[5] <= program.fWord[5]) return true;
  return fWord[6] <= program.fWord[6];
}

uint32_t FileHead::GetNumVersion() const { return fWord[4] * 65536u + fWord[5] * 256u + fWord[6]; }

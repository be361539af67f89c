// The typed file stream through which the system stores every byte: a 64 KB read/write buffer over
// a file (a real file, or an in-memory byte vector for tests and benchmarks), the little-endian
// typed primitives, byte-order helpers for big-endian legacy data, and the eight-word file header.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <type_traits>
#include <vector>

#include "foundation/FourCC.h"
#include "platform/FileAccess.h"
#include "platform/gfx/LongRect.h"

class TAngle;
class TMemo;

// Short statuses of the file services (0 success).
constexpr int16_t kFileDiskFull = -34;
constexpr int16_t kFileIoError = -36;
constexpr int16_t kFileNotOpen = -38;
constexpr int16_t kFileEof = -39;            // read past the end of file
constexpr int16_t kFilePositionError = -40;  // position before the start of file
constexpr int16_t kFileNotFound = -43;
constexpr int16_t kFileDuplicate = -48;  // file already exists
constexpr int16_t kFileParamError = -50;
constexpr int16_t kFilePermission = -54;
constexpr int16_t kFileFolderNotFound = -120;
constexpr int16_t kFileTooLarge = -1309;  // 2 GiB or more: beyond the stream's 32-bit positions
constexpr int16_t kFileForeignLink = platform::kStatusForeignLink;
constexpr int16_t kFileDanglingLink = platform::kStatusDanglingLink;
constexpr int16_t kFileOtherOwner = platform::kStatusOtherOwner;
constexpr int16_t kFileChanged = platform::kStatusFileChanged;

// Fork permissions.
constexpr int16_t kPermCurrent = 0;
constexpr int16_t kPermRead = 1;
constexpr int16_t kPermWrite = 2;
constexpr int16_t kPermReadWrite = 3;

// Mark modes of SetDataMark.
constexpr int16_t kMarkFromStart = 1;
constexpr int16_t kMarkFromEnd = 2;
constexpr int16_t kMarkFromMark = 3;

// Point types written field by field: x, y (and z), each through the primitive of its own type.
template <class P>
concept FilePoint2 = requires(P p) {
  p.x;
  p.y;
}
&&!requires(P p) { p.z; };
template <class P>
concept FilePoint3 = requires(P p) {
  p.x;
  p.y;
  p.z;
};

class TKivFile {
 public:
  static constexpr int32_t kBufferSize = 65536;

  // Type 0, creator 0, data fork used, resource usage 1, no fork held open.
  TKivFile();
  TKivFile(uint32_t fileType, uint32_t creator, bool usesDataFork = true, int16_t usesRsrc = 1,
           bool keepsDataOpen = false, bool keepsRsrcOpen = false);
  virtual ~TKivFile();
  TKivFile(const TKivFile&) = delete;
  TKivFile& operator=(const TKivFile&) = delete;

  // ---- Which file ----
  void Specify(const std::filesystem::path& path);  // a real file
  void SpecifyMemory(std::vector<uint8_t>* bytes);  // a memory file; the caller keeps it alive
  // A memory file that is only read: the caller's bytes, read in place (no buffer); every write,
  // length change or deletion is refused (kFilePermission). The caller keeps the bytes alive.
  void SpecifyMemory(const uint8_t* bytes, size_t size);
  // A ':' name inside the preferences folder, whose folders are created; kFileFolderNotFound when
  // there is no preferences folder (the file is then left as it was).
  int16_t SpecifyInPref(const char* name);
  const std::filesystem::path& GetPath() const { return fPath; }
  void GetName(char* out, int32_t size) const;  // file name, Mac Roman, cut to fit
  // The folder's ':' name (at most 255 characters) then the file name (at most 63); out holds at
  // least 319 bytes.
  void GetFullName(char* out) const;
  uint32_t GetFileType() const { return fFileType; }
  uint32_t GetCreator() const { return fCreator; }
  bool Exists() const;

  // ---- File services ----
  void SetPermissions(int16_t dataPerm, int16_t rsrcPerm = kPermCurrent);
  int16_t CreateCFile();  // creates an empty file; kFileDuplicate when it exists
  int16_t OpenFile();     // opens the data fork with the permission set
  int16_t CloseFile();
  int16_t DeleteCFile();
  // kFileNotFound for a missing file. Without memory for the 64 KB buffer the file still works,
  // unbuffered.
  virtual int16_t OpenDataFork(int16_t permission);
  // Opens the file on a descriptor the caller already holds (it stays the caller's: the stream
  // works on a duplicate of it), so that the bytes go to that very file whatever its name holds.
  int16_t OpenDataForkOn(int fd);
  // Writes the pending bytes and closes; a failure of either shows in the status.
  virtual int16_t CloseDataFork();
  bool IsDataForkOpen() const;
  int16_t Flush();
  // The logical position: the system's position less the read-ahead not yet handed out, or plus
  // the bytes pending in the buffer.
  virtual int16_t GetDataMark(int32_t& mark);
  // Drops the read-ahead or writes the pending bytes, then moves the system's position. A position
  // past the end stops at the end (kFileEof); one before the start is refused (kFilePositionError).
  virtual int16_t SetDataMark(int32_t offset, int16_t mode);
  int16_t GetDataLength(int32_t& length);
  // Bytes between the logical position and the end of the file; -1 when either cannot be had.
  // Readers of outside files check every stored length and count against it.
  int64_t OctetsRestants();
  int16_t SetDataLength(int32_t length);
  virtual bool IsStationery();
  bool IsBuffered() const { return fBuffer != nullptr; }

  // ---- Raw bytes through the buffer ----
  // Small blocks gather in the buffer; a block larger than the buffer goes straight to the file
  // after the pending bytes.
  int16_t Write(const void* data, int32_t* len);
  // Fails (kFileEof) when the file ends before len bytes; the bytes that were there are copied.
  // Through the buffer len is left as it was; without one it becomes the count obtained.
  int16_t Read(void* data, int32_t* len);

  // ---- Typed primitives (little-endian) ----
  int16_t Write(const int32_t* v) { return WriteValue(v); }
  int16_t Write(const uint32_t* v) { return WriteValue(v); }
  int16_t Write(const int16_t* v) { return WriteValue(v); }
  int16_t Write(const uint16_t* v) { return WriteValue(v); }
  int16_t Write(char c) { return WriteValue(&c); }
  int16_t Write(const char* c) { return WriteValue(c); }     // the first character only
  int16_t Write(const uint8_t* c) { return WriteValue(c); }  // one byte
  int16_t Write(const double* v) { return WriteValue(v); }
  int16_t Write(const TAngle* a);  // radians, then the minimum interval
  int16_t Read(int32_t* v) { return ReadValue(v); }
  int16_t Read(uint32_t* v) { return ReadValue(v); }
  int16_t Read(int16_t* v) { return ReadValue(v); }
  int16_t Read(uint16_t* v) { return ReadValue(v); }
  int16_t Read(char* c) { return ReadValue(c); }
  int16_t Read(uint8_t* c) { return ReadValue(c); }
  int16_t Read(double* v) { return ReadValue(v); }
  int16_t Read(TAngle* a);

  // Points: x, y (2D) or x, y, z (3D), each field through its own primitive (doubles or longs).
  template <FilePoint2 P>
  int16_t Write(const P* p) {
    int16_t s = Write(&p->x);
    s |= Write(&p->y);
    return s;
  }
  template <FilePoint2 P>
  int16_t Read(P* p) {
    int16_t s = Read(&p->x);
    s |= Read(&p->y);
    return s;
  }
  template <FilePoint3 P>
  int16_t Write(const P* p) {
    int16_t s = Write(&p->x);
    s |= Write(&p->y);
    s |= Write(&p->z);
    return s;
  }
  template <FilePoint3 P>
  int16_t Read(P* p) {
    int16_t s = Read(&p->x);
    s |= Read(&p->y);
    s |= Read(&p->z);
    return s;
  }
  // n points one after the other, no count written.
  template <FilePoint3 P>
  int16_t Write(const P* p, int32_t n) {
    int16_t s = 0;
    for (int32_t i = 0; i < n; ++i) s |= Write(&p[i]);
    return s;
  }
  template <FilePoint3 P>
  int16_t Read(P* p, int32_t n) {
    int16_t s = 0;
    for (int32_t i = 0; i < n; ++i) s |= Read(&p[i]);
    return s;
  }

  // A long rectangle: its four longs in field order.
  int16_t Write(const platform::LongRect* r) { return r->Write(this); }
  int16_t Read(platform::LongRect* r) { return r->Read(this); }

  // A colour long, mapped through the file's colour format (palette indexes of old documents
  // become direct colours 0x00RRGGBB).
  int16_t ReadColor(uint32_t* colour);
  // A colour setting (an unsigned-long typed value) read in its own file form, then replaced by a
  // fresh value of the mapped colour with the default limits.
  template <class EColour>
  int16_t ReadEColor(EColour* colour) {
    const int16_t status = colour->Read(this);
    *colour = EColour(MapColor(colour->GetValeur()));
    return status;
  }
  int32_t GetColorFormat() const { return fColorFormat; }
  void SetColorFormat(int32_t format) { fColorFormat = format; }

  // ---- Text ----
  int16_t WriteStr(const char* text);        // the characters, no terminator
  int16_t WriteStrLong(int32_t v);           // "%ld"
  int16_t WriteStrReel(double v);            // sign, integer part, separator, six digits
  int16_t WriteTexteLine(const char* text);  // the characters, then a carriage return

  // ---- Byte order, n elements in place ----
  static void Swap(int16_t* p, int32_t n);
  static void Swap(uint16_t* p, int32_t n);
  static void Swap(int32_t* p, int32_t n);
  static void Swap(uint32_t* p, int32_t n);
  static void Swap(double* p, int32_t n);
  template <class T>
  static void ToMAC(T* p, int32_t n) {
    Swap(p, n);
  }
  template <class T>
  static void FromMAC(T* p, int32_t n) {
    Swap(p, n);
  }
  template <class T>
  static void FromPC(T*, int32_t) {}

 private:
  // One value: while bytes are being written and the buffer has room for it, copied there without
  // a call (the records' writers give their fields one at a time), as Write would copy it;
  // otherwise through Write.
  template <class T>
  int16_t WriteValue(const T* v) {
    if (fBuffer != nullptr && fLastOp != 1 &&
        fCapacity - fPosition >= static_cast<int32_t>(sizeof(T))) {
      std::memcpy(fBuffer + fPosition, v, sizeof(T));
      fPosition += static_cast<int32_t>(sizeof(T));
      fLastOp = 2;
      return 0;
    }
    int32_t len = sizeof(T);
    return Write(static_cast<const void*>(v), &len);
  }
  // One value: from a view, whose bytes are read in place, copied here without a call (the
  // records' readers take their fields one at a time); otherwise through the buffer.
  template <class T>
  int16_t ReadValue(T* v) {
    if (fIsView && fMemoryOpen && fViewSize - fMemoryMark >= static_cast<int64_t>(sizeof(T))) {
      std::memcpy(v, fView + fMemoryMark, sizeof(T));
      fMemoryMark += static_cast<int64_t>(sizeof(T));
      return 0;
    }
    int32_t len = sizeof(T);
    return Read(static_cast<void*>(v), &len);
  }
  // A stored colour under this file's colour format: formats 0 to 2 hold palette indexes (0..255).
  uint32_t MapColor(uint32_t stored) const;
  int16_t DirectWrite(const void* data, int32_t len);
  int16_t DirectRead(void* data, int32_t& len);
  int16_t OsMark(int64_t& mark) const;
  int16_t OsLength(int64_t& length) const;
  int16_t OsSetMark(int64_t offset, int16_t mode);
  int16_t WritePending();
  void ReleaseBuffer();
  void TakeBuffer();
  // A stream just opened: at its first byte, nothing buffered, its buffer taken (a view has none).
  void StartStream();
  bool InMemory() const { return fMemory != nullptr || fIsView; }

  // Buffer state.
  uint8_t* fBuffer = nullptr;
  int32_t fCapacity = 0;
  int32_t fPosition = 0;
  int32_t fEnd = 0;
  TMemo* fBlock = nullptr;
  int16_t fLastOp = 0;  // 0 none, 1 read, 2 write
  int32_t fColorFormat = 3;

  // File state.
  uint32_t fFileType = 0;
  uint32_t fCreator = 0;
  bool fUsesDataFork = true;
  int16_t fUsesRsrc = 1;
  bool fKeepsDataOpen = false;
  bool fKeepsRsrcOpen = false;
  int16_t fDataPerm = kPermCurrent;
  std::filesystem::path fPath;
  std::vector<uint8_t>* fMemory = nullptr;
  const uint8_t* fView = nullptr;  // a read-only memory file
  int64_t fViewSize = 0;
  bool fIsView = false;
  int fFd = -1;
  bool fMemoryOpen = false;
  int64_t fMemoryMark = 0;
};

// Values are stored in host order (little-endian) in the system's files: one value copied as is.
inline void PcToMac(const int16_t* src, int16_t* dst) { *dst = *src; }
inline void PcToMac(const int32_t* src, int32_t* dst) { *dst = *src; }
inline void PcToMac(const uint32_t* src, uint32_t* dst) { *dst = *src; }
inline void PcToMac(const double* src, double* dst) { *dst = *src; }
inline void MacToPc(const int16_t* src, int16_t* dst) { *dst = *src; }
inline void MacToPc(const int32_t* src, int32_t* dst) { *dst = *src; }
inline void MacToPc(const uint32_t* src, uint32_t* dst) { *dst = *src; }
inline void MacToPc(const double* src, double* dst) { *dst = *src; }

// Cuts the name at its last '.', shortens it so that the result holds at most 26 characters, and
// appends ext. Returns 0.
int16_t ChangeFileExtension(char* name, const char* ext);

// The eight-word header that opens every document and preference file.
class FileHead {
 public:
  constexpr FileHead() : fWord{0, 0, 0, 0, 0, 0, 0, 0} {}
  constexpr FileHead(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5,
                     uint32_t w6, uint32_t w7)
      : fWord{w0, w1, w2, w3, w4, w5, w6, w7} {}

  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);
  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);

  bool operator!=(const FileHead& other) const;
  // Words 3 to 7 in order, unsigned; the first that differs decides; true when all are equal.
  bool operator<=(const FileHead& other) const;
  // Called on the header read from a file with the program's header.
  bool IsCompatible(const FileHead& program) const;
  uint32_t GetNumVersion() const;

  constexpr uint32_t GetWord(int i) const { return fWord[i]; }
  void SetWord(int i, uint32_t v) { fWord[i] = v; }

 private:
  uint32_t fWord[8];
};

// The program's headers, fixed at compile time.
// Native drawing documents.
inline constexpr FileHead gPrefDataHead(FourCC("KF01"), FourCC("KIV1"), FourCC("DATA"),
                                        FourCC("0001"), FourCC("2000"), FourCC("0006"),
                                        FourCC("0008"), 0);
// Layout documents.
inline constexpr FileHead gPrefDataHeadLay(FourCC("KFLY"), FourCC("KIV1"), FourCC("DATA"),
                                           FourCC("0001"), FourCC("2000"), FourCC("0006"),
                                           FourCC("0008"), 0);
// Application preference file.
inline constexpr FileHead gPrefUserAppHead(FourCC("pref"), FourCC("KIV1"), FourCC("USRA"),
                                           FourCC("0001"), FourCC("2005"), FourCC("0012"),
                                           FourCC("0003"), 0);
// User profile preference file.
inline constexpr FileHead gPrefUserProHead(FourCC("pref"), FourCC("????"), FourCC("USRP"),
                                           FourCC("0001"), FourCC("2004"), FourCC("0003"),
                                           FourCC("0028"), 0);
// Document default preference files.
inline constexpr FileHead gPrefUserDocHead(FourCC("pref"), FourCC("KIV1"), FourCC("USRD"),
                                           FourCC("0001"), FourCC("2001"), FourCC("0007"),
                                           FourCC("0018"), 0);
// Saved perspective parameters.
inline constexpr FileHead gPrefPersSaveHead(FourCC("Pers"), FourCC("KIV1"), FourCC("SAVE"),
                                            FourCC("0001"), FourCC("1999"), FourCC("0002"),
                                            FourCC("0025"), 0);

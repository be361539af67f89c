// One description of a record's stored fields serves writing, reading and sizing it: a record
// lists its fields once, in stored order and widths, in a member template
//   template <class Archive> void Transfer(Archive& ar) { ar(fA, fB); ar.Colour(fC); ... }
// and its Write, Read and DoNeedDiskSpace hand that description to one of the three archives below
// (through WriteFields, ReadFields, SizeFields). Checks a reader makes beyond the fields (stored
// lengths, ranges, refusals, version branches) stay as code in the description, under
// `if constexpr (Archive::kReading)`, or around the call.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"

// The fields the file stream stores through its own primitives, at their memory width.
template <class T>
concept FilePrimitive = std::same_as<T, int32_t> || std::same_as<T, uint32_t> ||
    std::same_as<T, int16_t> || std::same_as<T, uint16_t> || std::same_as<T, char> ||
    std::same_as<T, uint8_t> || std::same_as<T, double>;

// A stored record or typed value with its own file form.
template <class T>
concept FileRecord = requires(T& t, const T& c, TKivFile* f, int32_t& n) {
  t.Read(f);
  c.Write(f);
  c.DoNeedDiskSpace(n);
};
// Records whose Write and DoNeedDiskSpace are not const (the list records).
template <class T>
concept FileMutableRecord = !FileRecord<T> && requires(T & t, TKivFile* f, int32_t& n) {
  t.Read(f);
  t.Write(f);
  t.DoNeedDiskSpace(n);
};

// What the three archives share: the accumulated status (statuses joined with |, as the records'
// readers and writers always did: every field is attempted, a failure anywhere shows) and the
// walk over fields.
template <class Derived>
class FileArchive {
 public:
  // Temporaries are taken too: a field seen through a small wrapper (a fixed-width text).
  template <class... T>
  void operator()(T&&... fields) {
    (Self().Field(fields), ...);
  }
  // Fixed arrays: each element in turn.
  template <class T, size_t N>
  void Field(T (&array)[N]) {
    for (T& t : array) Self().Field(t);
  }
  // Points: x, y (and z), each at its own width. The unused second parameter keeps these from
  // being hidden by the archives' own one-parameter templates, which some compilers do without
  // weighing the constraints.
  template <FilePoint2 P>
  void Field(P& p, int = 0) {
    Self().Field(p.x);
    Self().Field(p.y);
  }
  template <FilePoint3 P>
  void Field(P& p, int = 0) {
    Self().Field(p.x);
    Self().Field(p.y);
    Self().Field(p.z);
  }

  // Joins a status obtained by code of the record's own.
  void Join(int16_t status) { fStatus |= status; }
  int16_t Status() const { return fStatus; }

 protected:
  int16_t fStatus = 0;

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};

// Writes each field through the file stream.
class FileWriter : public FileArchive<FileWriter> {
 public:
  static constexpr bool kReading = false;
  static constexpr bool kWriting = true;

  explicit FileWriter(TKivFile* file) : fFile(file) {}
  TKivFile* File() const { return fFile; }

  using FileArchive::Field;
  template <FilePrimitive T>
  void Field(T& v) {
    fStatus |= fFile->Write(&v);
  }
  void Field(TAngle& a) { fStatus |= fFile->Write(&a); }
  template <class T>
  requires FileRecord<T> || FileMutableRecord<T>
  void Field(T& r) { fStatus |= r.Write(fFile); }
  // The part of a base class B that keeps its own Write, Read and DoNeedDiskSpace: called as B's,
  // not through the virtual.
  template <class B, class D>
  void Base(D& d) {
    fStatus |= static_cast<B&>(d).B::Write(fFile);
  }
  // n bytes as they are.
  void Bytes(void* data, int32_t n) { fStatus |= fFile->Write(data, &n); }
  // A colour long or colour setting: written as it is.
  template <class T>
  void Colour(T& c) {
    Field(c);
  }

 private:
  TKivFile* fFile;
};

// Reads each field from the file stream.
class FileReader : public FileArchive<FileReader> {
 public:
  static constexpr bool kReading = true;
  static constexpr bool kWriting = false;

  explicit FileReader(TKivFile* file) : fFile(file) {}
  TKivFile* File() const { return fFile; }

  using FileArchive::Field;
  template <FilePrimitive T>
  void Field(T& v) {
    fStatus |= fFile->Read(&v);
  }
  void Field(TAngle& a) { fStatus |= fFile->Read(&a); }
  template <class T>
  requires FileRecord<T> || FileMutableRecord<T>
  void Field(T& r) { fStatus |= r.Read(fFile); }
  template <class B, class D>
  void Base(D& d) {
    fStatus |= static_cast<B&>(d).B::Read(fFile);
  }
  void Bytes(void* data, int32_t n) { fStatus |= fFile->Read(data, &n); }
  // A colour long or colour setting, mapped through the file's colour format.
  void Colour(uint32_t& c) { fStatus |= fFile->ReadColor(&c); }
  template <FileRecord T>
  void Colour(T& c) {
    fStatus |= fFile->ReadEColor(&c);
  }

 private:
  TKivFile* fFile;
};

// Adds up the stored widths.
class FileSizer : public FileArchive<FileSizer> {
 public:
  static constexpr bool kReading = false;
  static constexpr bool kWriting = false;

  TKivFile* File() const { return nullptr; }

  using FileArchive::Field;
  template <FilePrimitive T>
  void Field(T&) {
    fSize += static_cast<int32_t>(sizeof(T));
  }
  void Field(TAngle&) { fSize += 16; }  // radians, minimum interval
  template <class T>
  requires FileRecord<T> || FileMutableRecord<T>
  void Field(T& r) { r.DoNeedDiskSpace(fSize); }
  template <class B, class D>
  void Base(D& d) {
    static_cast<B&>(d).B::DoNeedDiskSpace(fSize);
  }
  void Bytes(void*, int32_t n) { fSize += n; }
  template <class T>
  void Colour(T& c) {
    Field(c);
  }

  int32_t Size() const { return fSize; }

 private:
  int32_t fSize = 0;
};

// The three uses of a record's description. The writer and the sizer leave the record unchanged.
template <class R>
int16_t WriteFields(const R& record, TKivFile* file) {
  FileWriter ar(file);
  const_cast<R&>(record).Transfer(ar);
  return ar.Status();
}
template <class R>
int16_t ReadFields(R& record, TKivFile* file) {
  FileReader ar(file);
  record.Transfer(ar);
  return ar.Status();
}
template <class R>
void SizeFields(const R& record, int32_t& size) {
  FileSizer ar;
  const_cast<R&>(record).Transfer(ar);
  size += ar.Size();
}

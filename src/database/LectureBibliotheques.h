// Library documents met in one reading. A reading lasts from the first document opened outside any
// other until that document is read; inside it each library file is read once and handed out as
// copies, a document being read is not read again from inside itself, and the number of library
// files read is bounded, so that libraries naming each other or themselves stay cheap.
#pragma once

#include <cstdint>
#include <filesystem>

class BaseDD;

// The most library files one reading reads.
inline constexpr int32_t kMaxBibliothequesParLecture = 64;
// Message shown once for a reading that reached the bound: "…only the first %d…".
inline constexpr int16_t kMsgTropDeBibliotheques = 1029;

// Marks a document as being read for its lifetime; the outermost one frees the libraries its
// reading kept.
class DocumentEnLecture {
 public:
  explicit DocumentEnLecture(const std::filesystem::path& path);
  ~DocumentEnLecture();
  DocumentEnLecture(const DocumentEnLecture&) = delete;
  DocumentEnLecture& operator=(const DocumentEnLecture&) = delete;
};

// Whether the file is a document being read (itself, or one of the documents that name it).
bool EstEnLecture(const std::filesystem::path& path);
// A new copy of the library read from that file earlier in this reading, or null.
BaseDD* CopieBibliothequeLue(const std::filesystem::path& path);
// Keeps a copy of a library just read, for the entries of this reading that name it again.
void RetenirBibliotheque(const std::filesystem::path& path, BaseDD& base);
// Counts one more library file to read: false past the bound (the first refusal of the reading
// tells the user once).
bool LectureBibliothequePermise();
// Library files read by the current reading, or by the last one when none is under way.
int32_t BibliothequesLues();

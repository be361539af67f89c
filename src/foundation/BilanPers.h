// The anomaly register: the geometry kernel, the hidden-line engine and the perspective generation
// report every inconsistency here (SetBug) and carry on; the register counts them by reporting
// place and is written to "BilanPers.txt" in the preferences folder after each perspective or
// section.
#pragma once

#include <cstdint>
#include <cstdio>

class BilanPers {
 public:
  static constexpr int kNbTypesMax = 50;  // kinds kept in the table
  static constexpr int kLgTexte = 32;     // stored width of file and class texts

  // Records one anomaly; sets the anomaly-seen marker when it went into the table.
  // Returns 1 when recorded, 0 when the table was full (only the total counts it then). Safe to
  // call from several threads at once.
  int32_t SetBug(int32_t code, int32_t ligne, const char* fichier, const char* classe);
  // The anomalies the calling thread has reported since it started (whatever the register did
  // with them): a thread compares two readings to learn whether its own work went wrong.
  static int32_t NbSignalesFil();
  int32_t EnregistreBug(int32_t code, int32_t ligne, const char* fichier, const char* classe);

  // While one lives, the reports of the thread that made it are held back rather than recorded:
  // the work they come from may be made again. Rends records them, in their order; what is not
  // given back is forgotten with the hold.
  class Retenue {
   public:
    Retenue();
    ~Retenue();
    Retenue(const Retenue&) = delete;
    Retenue& operator=(const Retenue&) = delete;
    // Whether a held report has one of the n codes.
    bool Contient(const int32_t* codes, int n) const;
    void Rends(BilanPers& bilan);

   private:
    struct Signale {
      int32_t code, ligne;
      char fichier[kLgTexte + 1], classe[kLgTexte + 1];
    };
    Retenue* const fAvant;
    Signale* fSignales = nullptr;
    int32_t fNb = 0, fCapacite = 0;
    friend class BilanPers;
    void Ajoute(int32_t code, int32_t ligne, const char* fichier, const char* classe);
  };

  void Init();                        // sizes 0, marker -1, total 0, kinds 0, counts 0
  void RAZGenerale();                 // same reset, before each perspective or section
  void RAZBugVrac();                  // the reset without the three sizes
  void RAZTaille();                   // the three sizes 0
  void Init(const BilanPers& autre);  // copies every field

  // The perspective code passes its arena figures (requested size, size of the objects built so
  // far); the register keeps them in memory only.
  void MAJTailleDemande(int32_t tailleDemandee) { fTailleDemande = tailleDemandee; }
  void MAJTailleUtile(int32_t tailleActuelle) { fTailleUtile = tailleActuelle; }
  void MAJTailleFin(int32_t tailleActuelle) { fTailleFin = tailleActuelle; }

  // Writes the summary to "BilanPers.txt" (UTF-8, LF line ends), unless the file holds it already;
  // does nothing when the file cannot be opened.
  void WriteFile() const;
  // One number field: the value right-aligned in six characters, then a tab.
  static void WriteFile(FILE* f, int32_t valeur);

  int32_t GetTailleDemande() const { return fTailleDemande; }
  int32_t GetTailleUtile() const { return fTailleUtile; }
  int32_t GetTailleFin() const { return fTailleFin; }
  int32_t GetBugVu() const { return fBugVu; }
  int32_t GetNbBug() const { return fNbBug; }
  int32_t GetNbType() const { return fNbType; }
  int32_t GetNombre(int k) const { return fNombre[k]; }
  int32_t GetCode(int k) const { return fCode[k]; }
  int32_t GetLigne(int k) const { return fLigne[k]; }
  const char* GetFichier(int k) const { return fFichier[k]; }  // not terminated at full width
  const char* GetClasse(int k) const { return fClasse[k]; }    // not terminated at full width

 private:
  // The summary's text (Mac Roman) on f.
  void Ecrire(FILE* f) const;

  int32_t fTailleDemande;
  int32_t fTailleUtile;
  int32_t fTailleFin;
  int32_t fBugVu;   // -1 after a reset, 1 once an anomaly has been recorded
  int32_t fNbBug;   // SetBug calls since the reset, table full or not
  int32_t fNbType;  // kinds in the table, 0..50
  int32_t fNombre[kNbTypesMax];
  int32_t fCode[kNbTypesMax];
  int32_t fLigne[kNbTypesMax];
  char fFichier[kNbTypesMax][kLgTexte];
  char fClasse[kNbTypesMax][kLgTexte];
};

// The one register of the program, zero-filled at start.
extern BilanPers gBilanPers;

// PrintingParam: how a document is printed — the tiling of the drawing over pages, the print frame
// shown in the drawing view, and the five print pens (width and colour) that replace the screen
// pens. One block per document, held by PreferenceDoc and stored in its parameter record.
#pragma once

#include <cstdint>

#include "foundation/EValue.h"
#include "foundation/TObject.h"

class TKivFile;

class PrintingParam : public TObject {
 public:
  static constexpr int kNbPlumes = 5;
  // Pages across and down: at least 1 each, at most what their field holds.
  static constexpr int16_t kMinPages = 1;
  static constexpr int16_t kMaxPages = 32767;

  PrintingParam();
  ~PrintingParam();

  int16_t Write(TKivFile* file) const;
  // The frame colour and the pen colours pass through the file's colour mapping. The page counts
  // read are brought within 1 to kMaxPages, whatever limits the file gave them.
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, in this order.
  EShort fNbPagesH;             // pages side by side ('nbph')
  EShort fNbPagesV;             // pages one above the other ('nbpv')
  uint8_t fCadreVisible;        // the drawing view draws the print frame ('cadv')
  EULong fCouleurCadre;         // frame colour ('coul')
  uint8_t fCouleurPlumes;       // pens take the colour of their print pen ('scol')
  uint8_t fEpaisseurPlumes;     // when clear, every pen is drawn with thickness index 0 ('sepa')
  EReel fEpaisseur[kNbPlumes];  // pen widths in millimetres ('epa1'..'epa5')
  EULong fCouleur[kNbPlumes];   // pen colours ('col1'..'col5')
};

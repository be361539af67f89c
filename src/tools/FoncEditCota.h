// The dimension editing tools: a span's text moved to a click, texts put back in their default
// place (one span, or every span inside a dragged box), a dimension point removed (its two spans
// merge), and a linear dimension turned over. Dimensions that keep their construction history are
// refused: their next replay would undo the change.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class ElemBase;
class EqListe;

constexpr int16_t kCmdDepTextCot = 1509;     // move a text
constexpr int16_t kCmdCentreTextCot = 1510;  // texts back to their place
constexpr int16_t kCmdSupSousCot = 1515;     // remove a dimension point
constexpr int16_t kCmdRetournerCot = 1519;   // turn a dimension over

// Message: the dimension keeps its history.
constexpr int16_t kQuestionCotaHistorique = 157;
// The message line after it: what to do to edit such a dimension.
constexpr int16_t kMessageCotaHistorique = 1502;

class FoncEditCota : public FonctionT {
 public:
  explicit FoncEditCota(uint32_t commande);

  uint32_t GetCotation() const { return fCotation; }

 protected:
  double RayonCalage() const;
  // The identifier of the element under p that the filter keeps; 0 for none.
  uint32_t Chercher(const XPoint3& p, uint32_t masque, bool (*filtre)(ElemBase*));
  // The dimension under p that the filter keeps, else the one whose text (where it is drawn,
  // moved away from its line or not) lies nearest p within the pick radius; 0 for none.
  uint32_t ChercherParTexte(const XPoint3& p, bool (*filtre)(ElemBase*));
  // True (after the question box, and the message line that says how to go on) when the
  // dimension keeps its history.
  bool AvecHistorique(uint32_t id);

  uint32_t fCotation = 0;  // the dimension found by the rubber band or the last Do
};

class FoncDepTextCot : public FoncEditCota {
 public:
  explicit FoncDepTextCot(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  // Moves the text of the span whose text is drawn under a (else the span whose text handle lies
  // nearest a; or an angular dimension's text) to b; with glisser the text keeps its distance
  // across the dimension line. 0, or 255 for another kind of element.
  static int16_t RecalculCote(ElemBase* e, const XPoint3& a, const XPoint3& b, bool glisser);
};

class FoncCentreTextCot : public FoncEditCota {
 public:
  explicit FoncCentreTextCot(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  // Resets the texts of the spans of a linear dimension whose two ends lie inside the box.
  static void ModifCota(ElemBase* e, EqListe* liste);
};

class FoncSupSousCot : public FoncEditCota {
 public:
  explicit FoncSupSousCot(uint32_t commande);
  int16_t Do() override;
};

class FoncRetournerCot : public FoncEditCota {
 public:
  explicit FoncRetournerCot(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

// Command 1519: with a selection the selected linear dimensions turn over at once, otherwise the
// tool is activated.
int16_t CommandeRetournerCot(TKivDoc& doc, int16_t commande);

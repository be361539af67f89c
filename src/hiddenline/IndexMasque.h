// IndexMasque, the culling index of a mask list for one eye: each member's box, seen from the eye,
// gives a box on a picture plane facing the scene and a nearest distance; a uniform grid over the
// picture plane holds the members. An object then meets only the members whose picture boxes
// overlap its own and that come nearer the eye than its far end, in the list's order. Members of
// unknown extent, or not wholly in front of the eye, are met by every object.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/XPoint3.h"
#include "hiddenline/Envelope.h"

class EqListe;
class EqPers;
class PersObj;

class IndexMasque {
 public:
  // What a member hides lies in the shadow of its volume's box grown by this much: the volumes'
  // planes are fitted 0.01 beyond their corners and shifted by at most a few plane gaps.
  static constexpr double kMarge = 10.0;

  // The scratch of one object's question; one per thread.
  class Requete {
   public:
    // The members found by the last question, in the list's order.
    EqPers* const* GetMembres() const { return fMembres.data(); }
    int32_t GetNb() const { return static_cast<int32_t>(fMembres.size()); }

   private:
    friend class IndexMasque;
    std::vector<int32_t> fTrouves;
    std::vector<EqPers*> fMembres;
  };

  // The index of the list's members as seen from the eye: boites[i] the box of the volume that
  // member i stands for (member 0, the global entry, and members of a full or new box are met by
  // every object). boites holds one box per member.
  void Init(const XPoint3& oeil, EqListe& liste, const std::vector<Envelope>& boites);
  // The same for members kept outside the list the pass runs through: membres[i] the address of
  // member i (membres[0], the global entry's place, is not read), boites as above.
  void Init(const XPoint3& oeil, const std::vector<EqPers*>& membres,
            const std::vector<Envelope>& boites);
  // The same for an eye at infinity looking along the direction (either way): the picture plane is
  // square to it, and a member may hide whatever its picture box overlaps, at any depth.
  void InitParallele(const XVecteur3& direction, EqListe& liste,
                     const std::vector<Envelope>& boites);

  // The members that may hide something of an object lying in the convex hull of the n points.
  void Cherche(int32_t n, const XPoint3* t, Requete& r) const;
  // The list's pass over an object in that hull, through the members found only.
  void PartVisible(EqListe& liste, PersObj& obj, int32_t n, const XPoint3* t, Requete& r) const;

  int32_t GetNbGrille() const { return static_cast<int32_t>(fGrille.size()); }
  int32_t GetNbToujours() const { return static_cast<int32_t>(fToujours.size()); }
  int32_t GetNbCase() const { return fNx * fNy; }

 private:
  struct Boite {
    double x0, y0, x1, y1;  // on the picture plane
    double proche;          // distance from the eye to the grown box
    int32_t membre;
    int32_t colonne = 0, ligne = 0;  // the first cell that lists it
  };
  // A member as a cell lists it: its box again, so that a question reads each cell's entries in a
  // row.
  struct Entree {
    double x0, y0, x1, y1;
    double proche;
    int32_t membre;
    int16_t colonne, ligne;
  };
  static_assert(sizeof(Entree) == 48);
  // The picture box of the points; false when one of them is not in front of the eye. With loin,
  // the largest of it and the points' distances from a point eye.
  bool Projette(int32_t n, const XPoint3* t, Boite& b, double* loin = nullptr) const;
  int32_t Colonne(double x) const;
  int32_t Ligne(double y) const;

  static std::vector<EqPers*> Adresses(EqListe& liste);
  void Construit(const double* profondeur, const std::vector<EqPers*>& membres,
                 const std::vector<Envelope>& boites);

  XPoint3 fOeil;
  bool fParallele = false;
  double fAxe[3][3] = {};  // right, up, depth
  std::vector<EqPers*> fAdresses;  // member i's address
  std::vector<Boite> fGrille;      // members in the grid
  std::vector<int32_t> fToujours;  // members met by every object, ascending
  std::vector<int32_t> fDebut;     // per cell, its first entry in fCases (one more at the end)
  std::vector<Entree> fCases;      // the members in the grid, cell by cell
  double fX0 = 0.0, fY0 = 0.0, fPasX = 1.0, fPasY = 1.0;
  int32_t fNx = 0, fNy = 0;
};

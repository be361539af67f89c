// Light: a light source of the lighting pass that follows a perspective's hidden-line result. It
// splits every output object into what the source lights and what lies in the shadow of the
// calculation's volumes, seen from the source, and colours each part with its rule; a clip mask
// (the anti-masks of a face, a block or a cone) may first set apart what the light does not reach,
// which takes the clip colour untested. The sun light takes its direction from the heliodon.
#pragma once

#include <cstdint>

#include "foundation/BDate.h"
#include "geometry/PVec3.h"
#include "geometry/XPoint3.h"
#include "hiddenline/ColorLight.h"

class EqListe;
class Heliodon;
class PFace4;
class PersGroupe;
class PersParam;
class PrmPers;
class TmpBuffer;
class VolGroupe;

class Light {
 public:
  // The room of the clip mask list.
  static constexpr uint32_t kTailleClip = 1024;
  // The smallest block the shadow work goes on with.
  static constexpr uint32_t kTailleMini = 1024;
  // The spot's cone: half-angle and lateral faces.
  static constexpr double kAngleSpot = 1.0471975511933334;
  static constexpr int32_t kFacesSpot = 10;

  Light() = default;
  Light(const Light&) = delete;
  Light& operator=(const Light&) = delete;

  // ---- set-ups (one must run before use; each builds the clip list) ----
  void Init();
  void Init(const Light& autre);
  void InitInfini(const XVecteur3& d);
  void InitTest();
  void InitAmbiante(const PFace4& f);
  void InitSpot(const XPoint3& p, const XVecteur3& axe);
  void InitPonctuelle(const XPoint3& p);
  // The light from a direction with the parameters' shadow and clear percentages; below the
  // horizon (d.z < 0) what it lights takes the shadow rule.
  void InitInfini(const XVecteur3& d, const PersParam& param);
  // The sun of the parameters, of a heliodon, or of a date at a whole-number latitude in radians.
  void InitHeliodon(const PersParam& param);
  void InitHeliodon(const Heliodon& h);
  void InitHeliodon(const BDate& date, int32_t latitude, int32_t ombre, int32_t claire);

  // ---- clip ----
  // An empty list answering '__VI' with its fixed '__PA' entry.
  void RAZClip();
  void AddClip(EqListe& liste);
  // The anti-masks of the face's volume, of the block between two faces.
  void AddClip(const PFace4& f);
  void AddClip(const PFace4& bas, const PFace4& haut);
  void SetClip(const PFace4& f);
  void SetClip(const PFace4& bas, const PFace4& haut);
  // The anti-masks of an infinite cone from the apex along the axis.
  void SetClip(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t faces);
  // The same from the source when it is a point; otherwise only an empty clip.
  void SetClip(const XVecteur3& axe, double angle, int32_t faces);
  EqListe* GetClip() { return fClip; }

  // ---- source and colour rules ----
  void SetSource() { fSource.Init(); }
  void SetSource(const PVec3& s) { fSource.Init(s); }
  void SetSource(const XPoint3& p) { fSource.Init(p); }
  void SetSource(const XVecteur3& v) { fSource.Init(v); }
  const PVec3& GetSource() const { return fSource; }
  void TransmetSource();
  void SetCouleurClip(const ColorLight& c) { fCouleurClip = c; }
  void SetCouleurOmbre(const ColorLight& c) { fCouleurOmbre = c; }
  void SetCouleurClaire(const ColorLight& c) { fCouleurClaire = c; }
  void SetCouleurClip() { fCouleurClip.InitNoColor(); }
  void SetCouleurOmbre() { fCouleurOmbre.InitNoColor(); }
  void SetCouleurClaire() { fCouleurClaire.InitNoColor(); }
  void SetNoirClip() { Noir(fCouleurClip); }
  void SetNoirOmbre() { Noir(fCouleurOmbre); }
  void SetNoirClaire() { Noir(fCouleurClaire); }
  void SetGrisClip() { Gris(fCouleurClip); }
  void SetGrisOmbre() { Gris(fCouleurOmbre); }
  void SetGrisClaire() { Gris(fCouleurClaire); }
  const ColorLight& GetCouleurClip() const { return fCouleurClip; }
  const ColorLight& GetCouleurOmbre() const { return fCouleurOmbre; }
  const ColorLight& GetCouleurClaire() const { return fCouleurClaire; }

  // ---- shadows ----
  // The result of a run shadowed by the run's volumes; nothing without either.
  void Ombrer(PrmPers& prm);
  // The result group shadowed by the volume group. Every failure leaves it whole and simply lit.
  void Ombrer(VolGroupe& volumes, PersGroupe& resultat);
  void Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& resultat);
  bool Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& resultat, TmpBuffer& bloc);
  // The volumes' mask room plus seven times the group's size.
  static uint32_t GetTailleOmbrage(VolGroupe& volumes, PersGroupe& source);
  // The volumes' masks seen from the source, in a list built at the start of the area; none for
  // an area of kTailleMini bytes or less.
  EqListe* CalculMasqueOmbre(VolGroupe& volumes, char* zone, uint32_t taille);
  // What goes on to the shadow test, in a group built at the start of the area: the whole source
  // when the clip is empty, otherwise what the clip hides (what it leaves visible goes to a new
  // sub-group of the result in the clip colour).
  PersGroupe* CalculClipOmbre(PersGroupe& source, PersGroupe& resultat, char* zone,
                              uint32_t taille);

 private:
  static void Noir(ColorLight& c) {
    c.InitFixe();
    c.SetCouleurNoir();
  }
  static void Gris(ColorLight& c) {
    c.InitFixe();
    c.SetCouleurGris();
  }
  // The sun or view light: the direction, the shadow rule and the clear rule (the shadow rule
  // below the horizon).
  void InitPourcentages(const XVecteur3& d, int32_t ombre, int32_t claire);

  PVec3 fSource;
  EqListe* fClip = nullptr;
  alignas(8) char fZoneClip[kTailleClip] = {};
  ColorLight fCouleurClip;
  ColorLight fCouleurOmbre;
  ColorLight fCouleurClaire;
};

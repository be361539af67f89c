// The plain scene: volumes and masks of every block, then the visibility pass over its edges.
#include "hiddenline/ScenePers.h"

#include <chrono>
#include <new>

#include "geometry/PVec3.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolTrou.h"

namespace {

// The run: a point eye, what lies inside the volumes hidden, every plane pulled back by the
// tolerance so that the edges lying on a block's own faces stay visible.
class PrmScene final : public PrmMasque {
 public:
  PVec3 GetObs() override { return fObs; }
  EqListe* GetMasque() override { return fListe; }
  bool IsCacheInt() override { return true; }
  int32_t GetGenreSFace() override { return 1; }
  int32_t GetGenreSBord() override { return 1; }
  int32_t GetGenreFace() override { return 1; }
  int32_t GetGenreBord() override { return 1; }

  PVec3 fObs;
  EqListe* fListe = nullptr;
};

double Secondes(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

void ScenePers::AjouteBloc(const XPoint3* bas, const XPoint3* haut) {
  Bloc b;
  for (int32_t i = 0; i < 4; ++i) {
    b.bas[i] = bas[i];
    b.haut[i] = haut[i];
  }
  fBlocs.push_back(b);
}

void ScenePers::AjouteTrou(const XPoint3* debuts, const XPoint3* fins) {
  if (fBlocs.empty()) return;
  Trou t;
  for (int32_t i = 0; i < 4; ++i) {
    t.debuts[i] = debuts[i];
    t.fins[i] = fins[i];
  }
  fBlocs.back().trous.push_back(t);
}

std::vector<ScenePers::Piece> ScenePers::GetAretes() const {
  std::vector<Piece> a;
  for (const Bloc& b : fBlocs) {
    for (int32_t i = 0; i < 4; ++i) {
      a.push_back({b.bas[i], b.bas[(i + 1) % 4]});
      a.push_back({b.haut[i], b.haut[(i + 1) % 4]});
      a.push_back({b.bas[i], b.haut[i]});
    }
    for (const Trou& t : b.trous)
      for (int32_t i = 0; i < 4; ++i) {
        a.push_back({t.debuts[i], t.debuts[(i + 1) % 4]});
        a.push_back({t.fins[i], t.fins[(i + 1) % 4]});
        a.push_back({t.debuts[i], t.fins[i]});
      }
  }
  return a;
}

std::vector<ScenePers::Piece> ScenePers::Calcule(const XPoint3& oeil, Bilan* bilan) const {
  Bilan b;
  const auto t0 = std::chrono::steady_clock::now();

  // One volume record at a time (the block and its holes), the masks into the main list.
  std::vector<uint64_t> zoneVol(1024, 0);
  uint32_t taille = 65536;
  for (const Bloc& bl : fBlocs) taille += 4u * (1876u + 3224u * uint32_t(bl.trous.size()));
  std::vector<uint64_t> zoneMasque(taille / 8 + 1, 0);
  EqListe* liste = new (zoneMasque.data()) EqListe;
  liste->Init(taille, kCodeCA);
  liste->AjouteFixe(kCodePA);
  PrmScene prm;
  prm.fObs.Init(oeil);
  prm.fListe = liste;
  for (const Bloc& bl : fBlocs) {
    VolBloc* v = new (zoneVol.data()) VolBloc;
    v->Init(bl.bas.data(), bl.haut.data());
    v->SetTaille(static_cast<uint32_t>(zoneVol.size() * 8));
    for (const Trou& t : bl.trous) {
      BipO cotes[4];
      for (int32_t i = 0; i < 4; ++i) cotes[i].Init(t.debuts[i], t.fins[i]);
      v->Ajoute(cotes, 4);
    }
    const int32_t avant = liste->GetNbElem();
    v->CalculMasque(prm);
    b.masques += liste->GetNbElem() - avant;
    b.volumes += 1;
    b.faces += 6 + 4 * static_cast<int32_t>(bl.trous.size());
    v->~VolBloc();
  }
  b.octets = liste->GetTaille();
  b.tMasques = Secondes(t0);

  const auto t1 = std::chrono::steady_clock::now();
  std::vector<uint64_t> surplu(1 << 17, 0);
  CoupSeg::InitSurplu(surplu.data(), static_cast<uint32_t>(surplu.size() * 8));
  std::vector<Piece> vus;
  for (const Piece& a : GetAretes()) {
    ++b.aretes;
    PersSeg s;
    s.Init(a[0], a[1]);
    liste->PartVisible(s);
    if (s.EstVide()) continue;
    for (int32_t i = 0; i < s.GetNbSousElement(); ++i)
      vus.push_back({s.GetDebutSousElement(i), s.GetFinSousElement(i)});
  }
  CoupSeg::FinSurplu();
  b.tVisibilite = Secondes(t1);
  b.pieces = static_cast<int32_t>(vus.size());
  if (bilan != nullptr) *bilan = b;
  return vus;
}

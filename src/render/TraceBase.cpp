// Tracing a database on a model device (render/TraceBase.h): the walk in two passes with clipping
// and interruption, the marking of the elements inside the view, the database's box and bounding
// box, and the key poll that lets long work stop. OpenGL lists stay empty: no device draws through
// OpenGL yet.
#include "render/TraceBase.h"

#include <algorithm>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/Palette.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PasseVisible.h"
#include "params/PreferenceApp.h"
#include "platform/Clock.h"
#include "platform/framework/Busy.h"
#include "platform/framework/Events.h"
#include "platform/framework/Services.h"
#include "render/Interruption.h"
#include "render/ProcDessinGL.h"
#include "render/TDessin.h"

namespace {

// Contours, rooms and multi-faces are filled in the first pass.
bool EstRemplissage(uint32_t type) {
  return type == kTypeContour || type == kTypeContourPiece || type == kTypeMultiFace;
}

bool EstContour(uint32_t type) { return type == kTypeContour || type == kTypeContourPiece; }

// Whether the element's box (which holds its family) lies wholly inside the clip: then none of
// its lines needs cutting.
bool EntierementDansLeClip(ElemBase* e, EqListe* clip) {
  XPoint3 mini, maxi;
  if (!e->GetEncombrement(&mini, &maxi)) return false;
  Envelope boite;
  boite.InitMinMax(mini, maxi);
  return clip->ExactVoir(boite) == kCodeVI;
}

// Drawn by the walk itself: inside the clip, neither a child nor a late element, nor the family
// the device leaves out.
bool TraceDirectement(const ElemBase* e, const TDessin* device) {
  return e->Is(kElemDansClip) && e->GetIDPere() == 0 && e->GetIDMere() == 0 &&
         !e->Is(kElemTardif) && e->GetID() != device->GetFamilleCachee();
}

// The interruptible-work state of the process.
uint8_t gKbArret = 0;
int32_t gKbProfondeur = 0;
uint32_t gKbDernierTick = 0;
bool gKbPremierRegard = false;  // the run's first look at the keyboard is not put off
int32_t gKbDiffere = 0;         // levels of work that finishes whole before a stop is answered

// Whether exactly the keys of `voulues` are down among the eight codes from `premier` (a multiple
// of 8) in the map of the keys down.
bool SeulesTouches(const platform::KeyboardState::KeyMap& touches, uint8_t premier,
                   std::initializer_list<uint8_t> voulues) {
  uint8_t attendu = 0;
  for (uint8_t v : voulues) attendu |= static_cast<uint8_t>(1u << (v - premier));
  return touches[premier / 8] == attendu;
}

}  // namespace

uint8_t gKbDown = 0;
uint8_t gKbArretFlecheStop = 0;

// =============================================================================================
// The key poll

void KbArretStart(uint8_t arrowStops) {
  if (gKbProfondeur == 0) {
    gKbArret = 0;
    gKbArretFlecheStop = arrowStops;
    gKbDernierTick = platform::tickCount();
    // A key already held when the run starts stops it however short the run.
    gKbPremierRegard = true;
  }
  ++gKbProfondeur;
}

namespace {

bool EchapEnfonce(const platform::KeyboardState::KeyMap& touches) {
  return (touches[platform::kEscapeKeyCode / 8] >> (platform::kEscapeKeyCode % 8) & 1) != 0;
}

// Whether a stop is asked for, kept once it is. The Escape that stops the work is the work's: held
// on after the stop, it stops nothing more (the redraw that follows first), and none of its events
// reaches the document until it is let go.
uint8_t RegardArret() {
  if (gKbArret != 0) return gKbArret;
  // In a run that serves the window's events, Escape comes as an event: a tap of any length.
  platform::BusyScope::serve();
  if (platform::BusyScope::stopRequested()) {
    gKbArret = 1;
    gKbDown = 0;
    platform::KeyboardState& clavier = platform::keyboardState();
    if (EchapEnfonce(clavier.keysDownNow())) clavier.holdOver(platform::kEscapeKeyCode);
    return 1;
  }
  const double intervalle = gPref != nullptr ? static_cast<double>(gPref->fIntervalleClavier) : 0.1;
  const uint32_t maintenant = platform::tickCount();
  if (!gKbPremierRegard && static_cast<double>(maintenant - gKbDernierTick) < 60.0 * intervalle)
    return 0;
  gKbPremierRegard = false;
  gKbDernierTick = maintenant;
  // The keyboard as it is now, not as the last delivered events left it: outside a run that
  // serves them, no event comes in while the work runs.
  const platform::KeyboardState::KeyMap touches = platform::keyboardState().keysDownNow();
  // Escape alone among the keys of its group of eight codes.
  if (SeulesTouches(touches, 48, {platform::kEscapeKeyCode})) {
    gKbArret = 1;
    gKbDown = 0;
    platform::keyboardState().holdOver(platform::kEscapeKeyCode);
    // Its press, still on its way unless delivered before the work, is the work's however late
    // it comes.
    platform::keyboardState().ownByWork(platform::kEscapeKeyCode, true);
    return 1;
  }
  // One arrow key alone among its group.
  const uint8_t fleches[4] = {platform::kLeftArrowKeyCode, platform::kRightArrowKeyCode,
                              platform::kDownArrowKeyCode, platform::kUpArrowKeyCode};
  for (uint8_t f : fleches) {
    if (gKbArretFlecheStop != 0 && SeulesTouches(touches, 120, {f})) {
      gKbArret = 1;
      gKbDown = 1;
      return 1;
    }
  }
  gKbArret = 0;
  gKbDown = 0;
  return 0;
}

}  // namespace

uint8_t KbArretClavier() {
  if (gKbDiffere == 0) return RegardArret();
  // The stop is noted, not answered; once it is, the windows are still served.
  if (RegardArret() != 0) platform::BusyScope::serve();
  return 0;
}

KbArretDiffere::KbArretDiffere() { ++gKbDiffere; }

KbArretDiffere::~KbArretDiffere() {
  if (gKbDiffere > 0) --gKbDiffere;
}

void KbArretEnd() {
  if (gKbProfondeur == 0) return;
  if (--gKbProfondeur == 0) gKbArretFlecheStop = 0;
}

// =============================================================================================
// The walk

void TracerBase(BaseDD& base, TDessin* device, EqListe* extraClip, uint8_t forceFlush) {
  if (device->UseOpenGL()) {
    CreerGL(base, device);
    return;
  }
  const bool verrouille = base.IsLocked();
  const int16_t passe = device->GetPasse();
  device->SetPers(0);
  KbArretStart(1);
  EqListe* clip = nullptr;
  bool alias = false;
  bool seul = false;
  if (KbArretClavier() == 0) {
    clip = device->GetClip();
    if (clip != nullptr && extraClip != nullptr) {
      alias = clip->AjouteAlias(*extraClip);
    } else if (extraClip != nullptr) {
      // A device without clip list still limits the walk to the extra list (a placed drawing's
      // frame).
      clip = extraClip;
      device->SetClip(clip);
      seul = true;
    }
    base.RemettreCompteTraces();
    device->SetPasse(2);
    const uint32_t nb = base.GetNbElem();
    if (device->IsNewClip() && clip != nullptr) {
      // A new clip: every element is judged again by its box, and the fills drawn on the way.
      device->SetNewClip(0);
      for (uint32_t id = 1; id <= nb; ++id) {
        ElemBase* e = base.GetElemBase(id);
        if (e == nullptr) continue;
        if (e->Is(kElemTardif) || e->GetIDPere() != 0 || e->GetIDMere() != 0) {
          e->FlagON(kElemDansClip);
          continue;
        }
        e->FlagOFF(kElemDansClip);
        if (!e->Is(kElemAffichable)) continue;
        XPoint3 mini, maxi;
        if (e->GetEncombrement(&mini, &maxi)) {
          Envelope boite;
          boite.InitMinMax(mini, maxi);
          if (clip->ExactVoir(boite) == kCodeCA) {
            base.CompterTrace(false);
          } else {
            e->FlagON(kElemDansClip);
            base.CompterTrace(true);
            if (EstRemplissage(e->GetType()) && e->GetID() != device->GetFamilleCachee())
              e->TraceFamille(device);
          }
        }
        device->FlushPixMap(0);
        if (KbArretClavier() != 0) break;
      }
    } else {
      for (uint32_t id = 1; id <= nb; ++id) {
        ElemBase* e = base.GetElemBase(id);
        if (e == nullptr || !EstRemplissage(e->GetType())) continue;
        if (TraceDirectement(e, device)) e->TraceFamille(device);
        device->FlushPixMap(0);
        if (KbArretClavier() != 0) break;
      }
    }
    device->FlushPixMap(0);
    if (KbArretClavier() == 0) {
      // Lines: everything but contours and rooms; multi-faces again, now their edges.
      device->SetPasse(1);
      for (uint32_t id = 1; id <= nb; ++id) {
        ElemBase* e = base.GetElemBase(id);
        if (e == nullptr || EstContour(e->GetType())) continue;
        if (TraceDirectement(e, device)) {
          const bool sansCoupe = clip != nullptr && EntierementDansLeClip(e, clip);
          if (sansCoupe) device->SetClip(nullptr);
          e->TraceFamille(device);
          if (sansCoupe) device->SetClip(clip);
          device->FlushPixMap(0);
        }
        if (KbArretClavier() != 0) break;
      }
    }
  }
  device->FlushPixMap(forceFlush);
  if (gKbDown != 0) TraceEncombrementBase(base, device);
  KbArretEnd();
  if (alias) clip->EnleveLeDernier();
  if (seul) device->SetClip(nullptr);
  device->SetPasse(passe);
  if (!verrouille) base.Unlock();
}

void TraceBDD(BaseDD& base, TDessin* device) {
  device->MiseAJourClipVol();
  TracerBase(base, device, nullptr, 1);
}

void UpdateScreenClipping(BaseDD& base, TDessin* device, uint8_t resetScale) {
  const bool verrouille = base.IsLocked();
  EqListe* clip = nullptr;
  if (device != nullptr) {
    if (resetScale != 0) {
      const XPoint2 origine(0.0, 0.0);
      device->SetScale(&origine, device->GetNum(), device->GetDen(), 1);
    }
    device->MiseAJourClipVol();
    clip = device->GetClip();
    device->SetNewClip(0);
  }
  // Element e marked inside the clip when it is shown and its box is not wholly outside.
  const auto marquer = [clip](ElemBase& e) {
    e.FlagOFF(kElemDansClip);
    XPoint3 mini, maxi;
    if (!e.Is(kElemAffichable) || !e.GetEncombrement(&mini, &maxi)) return;
    if (clip != nullptr) {
      Envelope boite;
      boite.InitMinMax(mini, maxi);
      if (clip->ExactVoir(boite) == kCodeCA) return;
    }
    e.FlagON(kElemDansClip);
  };
  const uint32_t nb = base.GetNbElem();
  if (nb > 0 && base.GetElemBase(1) != nullptr) {  // the block held where it is meanwhile
    // The elements shared out among the engine's threads in runs, each marking its own; those
    // whose box is still to be made (making it may read other elements) are marked here after.
    constexpr uint32_t kParPart = 1024;
    const uint32_t parts = (nb + kParPart - 1) / kParPart;
    const int32_t fils = NbFils(0, parts);
    std::vector<ParFil<std::vector<uint32_t>>> aFaire(static_cast<size_t>(fils));
    const auto partager = [&](int32_t f) {
      for (uint32_t t = static_cast<uint32_t>(f); t < parts; t += static_cast<uint32_t>(fils))
        for (uint32_t id = t * kParPart + 1, fin = std::min(nb, (t + 1) * kParPart); id <= fin;
             ++id) {
          auto* e = static_cast<ElemBase*>(base.GetElementFast(id));
          if (e->Is(kElemAffichable) && e->Is(kElemEncombrement))
            aFaire[static_cast<size_t>(f)].v.push_back(id);
          else
            marquer(*e);
        }
    };
    if (!EnParallele(fils, partager, {}, true)) {
      // Room refused to a thread: all of them here, in order.
      for (auto& p : aFaire) p.v.clear();
      for (uint32_t id = 1; id <= nb; ++id)
        marquer(*static_cast<ElemBase*>(base.GetElementFast(id)));
    }
    for (const auto& p : aFaire)
      for (uint32_t id : p.v) marquer(*static_cast<ElemBase*>(base.GetElementFast(id)));
  }
  if (!verrouille) base.Unlock();
}

// The OpenGL road (CreerGL, CreateGL, FlushGL) is in TDessinGL.cpp.

namespace {

// The eight corners of the box of a and b, x = a.x first, and the markers at a and b.
void TracerBoite(TDessin* device, const XPoint3& a, const XPoint3& b) {
  const XPoint3 coins[8] = {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z},
                            {b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}};
  const uint32_t couleur = gPref != nullptr ? gPref->fCouleurBoite.GetValeur() : ColorFromClut(5);
  device->SelectPen(0, 0, couleur);
  device->DrawOptBlocTrav(coins);
  device->StartPath();
  device->DrawMarker(&a, 7, couleur);
  device->DrawMarker(&b, 7, couleur);
  device->EndPath();
}

}  // namespace

// Through OpenGL both compile the database's box list (TDessinGL.cpp).
void TraceBoite(BaseDD& base, TDessin* device) {
  if (base.GetBoiteVisible() == 0) return;
  XPoint3 a, b;
  base.GetBoite(&a, &b);
  if (device->UseOpenGL())
    CompilerBoiteGL(base, *device, a, b);
  else
    TracerBoite(device, a, b);
}

void TraceEncombrementBase(BaseDD& base, TDessin* device) {
  XPoint3 a, b;
  base.GetEncombrement(&a, &b);
  if (device->UseOpenGL())
    CompilerBoiteGL(base, *device, a, b);
  else
    TracerBoite(device, a, b);
}

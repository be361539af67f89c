// The tool libraries' launch and exit: every tool command registered in the command table with the
// factory that makes its tool, and those commands taken out of the table again at exit.

#include "tools/ToolsAtLaunch.h"

#include "app/RegistreCommandes.h"
#include "app/TApplicationKiV.h"
#include "interaction/InteractionAtLaunch.h"
#include "tools/FoncAcc.h"
#include "tools/FoncBloc.h"
#include "tools/FoncCercle.h"
#include "tools/FoncContour.h"
#include "tools/FoncCota.h"
#include "tools/FoncCoupePlan.h"
#include "tools/FoncEditCota.h"
#include "tools/FoncEditOuv.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncCrRoofBloc.h"
#include "tools/FoncDeformerBlocLasso.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncEditSegment.h"
#include "tools/FoncHui.h"
#include "tools/FoncMultiFace.h"
#include "tools/FoncOuv.h"
#include "tools/FoncPiece.h"
#include "tools/FoncPoint.h"
#include "tools/FoncRaccord.h"
#include "tools/FoncRotationChaine.h"
#include "tools/FoncSegment.h"
#include "tools/FoncTexte.h"

namespace {

// Binds command numbers to the functions that make their tools, in the one shared command table,
// and takes tool commands out again at exit. A factory passes the number it was called with to the
// tool's constructor, so one class can serve several commands. Families with their own
// registration function are called in between the direct entries, and some of these can stop the
// launch. A command added here needs its removal in the exit function, by name, within a span or
// through its family's own call.
template <class Outil>
Fonction* Fabriquer(int16_t commande) {
  return new Outil(static_cast<uint32_t>(commande));
}

}  // namespace

// Stops with -1 at the first of the text, room, roof or contour steps that fails. Nothing is
// rolled back: what was registered before the failure stays in the table, and what follows is not
// registered.
int16_t ToolsAtLaunch() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Outil(kCmdMur, &Fabriquer<FoncCrBloc>);
  r.Outil(kCmdMursChaines, &Fabriquer<FoncCrBloc>);
  r.Outil(kCmdRaccordL, &Fabriquer<FoncRaccordL>);
  r.Outil(kCmdRaccordLFaces, &Fabriquer<FoncRaccordL>);
  r.Outil(kCmdRaccordT, &Fabriquer<FoncRaccordT>);
  r.Outil(kCmdRaccordTFaces, &Fabriquer<FoncRaccordT>);
  r.Outil(kCmdRaccord0, &Fabriquer<FoncRaccord0>);
  r.Outil(kCmdDeformerLasso, &Fabriquer<FoncDeformerBlocLasso>);
  r.Outil(kCmdRotationChaine, &Fabriquer<FoncRotationChaine>);
  r.Outil(kCmdRotationChaineRaccord, &Fabriquer<FoncRotationChaine>);
  // Drafting: segments and their edits.
  for (int16_t c : {kCmdSeg, kCmdSegLongueur, kCmdSegCentre, kCmdSegDecale, kCmdSegFerme})
    r.Outil(c, &Fabriquer<FoncCrSeg>);
  r.Outil(kCmdSegChaine, &Fabriquer<FoncCrSegCh>);
  r.Outil(kCmdSegPerp, &Fabriquer<FoncCrSegPerPar>);
  r.Outil(kCmdSegPar, &Fabriquer<FoncCrSegPerPar>);
  r.Outil(kCmdSegTang, &Fabriquer<FoncCrSegTang>);
  r.Outil(kCmdRaccordTSeg, &Fabriquer<FoncRaccordSeg>);
  r.Outil(kCmdRaccordLSeg, &Fabriquer<FoncRaccordSeg>);
  // One factory for a whole run of commands, given by its first and last number; a new number
  // placed inside the run gets this tool too.
  r.Outils(kCmdAllongerSeg, kCmdDeplacerFinCommune, &Fabriquer<FoncDeformerSeg>);
  r.Outil(kCmdTrimT, &Fabriquer<FoncTrimT>);
  // Drafting: circles and arcs.
  for (int16_t c : {kCmdCercle3Pt, kCmdArc3Pt, kCmdArcCentreRayon, kCmdArcCentreDir})
    r.Outil(c, &Fabriquer<FoncCrCercle>);
  r.Outil(kCmdCercleCentre, &Fabriquer<FoncCrCercle1Pt>);
  r.Outil(kCmdArcCentre, &Fabriquer<FoncCrCercle1Pt>);
  for (int16_t c : {kCmdCercleDiametre, kCmdCercleCentrePt, kCmdCerclesConcentr, kCmdArcCentrePt})
    r.Outil(c, &Fabriquer<FoncCrCercle2Pt>);
  r.Outil(kCmdCercleTang1, &Fabriquer<FoncCrCercleTang1>);
  r.Outil(kCmdArcTang1, &Fabriquer<FoncCrCercleTang1>);
  r.Outil(kCmdCercleTang2, &Fabriquer<FoncCrCercleTang2>);
  r.Outil(kCmdArcTang2, &Fabriquer<FoncCrCercleTang2>);
  // Drafting: construction points.
  r.Outils(kCmdPntB, kCmdPntBDivise, &Fabriquer<FoncCrPntB>);
  r.Outil(kCmdNPntB, &Fabriquer<FoncCrNPntB>);
  r.Outil(kCmdDPntB, &Fabriquer<FoncCrDPntB>);
  r.Outil(kCmdNCerPntB, &Fabriquer<FoncCrNCerPntB>);
  // Shares the class of the command above, whereas kCmdNPntB and kCmdDPntB have one each; the
  // number given to the constructor is what distinguishes the two.
  r.Outil(kCmdDCerPntB, &Fabriquer<FoncCrNCerPntB>);
  // Openings.
  EnregistrerOutilsOuv();
  // Drafting: dimensions (the overall span 1513 is a history function only, no command).
  r.Outil(kCmdCota2Pt, &Fabriquer<FoncCrCotation>);
  for (int16_t c : {kCmdCotaAuto, kCmdCotaAutoSO, kCmdCotaAutoVisible, kCmdCotaAutoVisibleSO})
    r.Outil(c, &Fabriquer<FoncCrCotAuto>);
  r.Outil(kCmdCotaAuto3, &Fabriquer<FoncCrCotAuto3>);
  r.Outil(kCmdCotaAuto3Visible, &Fabriquer<FoncCrCotAuto3>);
  for (int16_t c : {kCmdCotaChaine, kCmdCotaChaineCumul, kCmdCotaChaineTotale})
    r.Outil(c, &Fabriquer<FoncCrCotChaine>);
  // Only the ends of the run are named here; it also covers kCmdCotaRayonExt and kCmdCotaDiamInt,
  // which the exit function lists one by one.
  r.Outils(kCmdCotaRayonInt, kCmdCotaDiamExt, &Fabriquer<FoncCrCotRadial>);
  r.Outil(kCmdCotaAngle, &Fabriquer<FoncCrCotAngle>);
  r.Outil(kCmdDepTextCot, &Fabriquer<FoncDepTextCot>);
  r.Outil(kCmdCentreTextCot, &Fabriquer<FoncCentreTextCot>);
  r.Outil(kCmdSupSousCot, &Fabriquer<FoncSupSousCot>);
  // Turning dimensions over acts on the selection when there is one, else it is a tool.
  // Takes over the document's flip of the selection, which it runs when something is selected.
  r.Retirer(kCmdRetournerCot);
  // Bound to a function to run, not to a factory, because the choice between acting at once and
  // starting a tool depends on the selection at that moment.
  r.Commande(kCmdRetournerCot, &CommandeRetournerCot);
  // Available whatever the document holds: with nothing selected the command still has a use, as a
  // tool.
  r.Possible(kCmdRetournerCot, [](TKivDoc&) { return true; });
  // Drafting: texts.
  if (TexteAtLaunch() != 0) return -1;
  EnregistrerOutilsBlocs();
  // Drafting: rooms and their labels.
  if (PieceAtLaunch() != 0) return -1;
  // A failure here leaves walls, dimensions, texts and rooms registered, but no library objects,
  // frames, placed drawings or contours.
  if (ToitAtLaunch() != 0) return -1;
  // Library objects and door and window frames.
  EnregistrerOutilsAcc();
  EnregistrerOutilsHui();
  // Placed drawings of layout sheets.
  EnregistrerOutilsDessinPlace();
  // Drafting: contours and their edits.
  if (ContourAtLaunch() != 0) return -1;
  // These last three return nothing, so they cannot make the launch fail; 0 means that the four
  // checked steps succeeded.
  EnregistrerEditionsOuv();
  EnregistrerCoupes();
  EnregistrerOutilMultiFace();
  return 0;
}

// Releases the families in the order the launch registered them, not in reverse.
void ToolsAtExit() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c :
       {kCmdMur, kCmdMursChaines, kCmdRaccordL, kCmdRaccordLFaces, kCmdRaccordT, kCmdRaccordTFaces,
        kCmdRaccord0, kCmdDeformerLasso, kCmdRotationChaine, kCmdRotationChaineRaccord})
    r.Retirer(c);
  // Spans run over the numbers themselves, so each holds only while its two named constants stay
  // the lowest and highest of their group. A command numbered outside them needs its own removal.
  for (int16_t c = kCmdSeg; c <= kCmdTrimT; ++c) r.Retirer(c);
  for (int16_t c = kCmdCercleCentre; c <= kCmdArcCentreDir; ++c) r.Retirer(c);
  for (int16_t c = kCmdPntB; c <= kCmdDCerPntB; ++c) r.Retirer(c);
  RetirerOutilsOuv();
  // Dimensions are removed by name, not as a span, so a new dimension command must be added to
  // this list as well.
  for (int16_t c : {kCmdCota2Pt, kCmdCotaAuto, kCmdCotaAutoSO, kCmdCotaAutoVisible,
                    kCmdCotaAutoVisibleSO, kCmdCotaAuto3, kCmdCotaAuto3Visible, kCmdCotaChaine,
                    kCmdCotaChaineCumul, kCmdCotaChaineTotale, kCmdCotaRayonInt, kCmdCotaRayonExt,
                    kCmdCotaDiamInt, kCmdCotaDiamExt, kCmdCotaAngle, kCmdDepTextCot,
                    kCmdCentreTextCot, kCmdSupSousCot})
    r.Retirer(c);
  TexteAtExit();
  RetirerOutilsBlocs();
  PieceAtExit();
  ToitAtExit();
  RetirerOutilsAcc();
  RetirerOutilsHui();
  RetirerOutilsDessinPlace();
  ContourAtExit();
  RetirerEditionsOuv();
  RetirerCoupes();
  RetirerOutilMultiFace();
}

// Only hands over pairs of function addresses; no command enters the table until the launch runs
// them. Each start-up travels with its matching exit, and the interaction pair is added before the
// tools.
void InstallerBibliothequesOutils() {
  AjouterDemarrage({&InteractionAtLaunch, &InteractionAtExit});
  AjouterDemarrage({&ToolsAtLaunch, &ToolsAtExit});
}

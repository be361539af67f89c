// TKiVPrintHandler: the print handler of a document. It keeps the document's page settings, runs
// page setup (176) and print (178) through the platform's print host, and lays the model out at
// the database's print scale over the nx × ny pages of the printing parameters, centred on the
// database's print origin, drawing each page through a printer device that borrows the drawing
// view's projection. It also draws the print frame, the outline of those pages, in a drawing view.
#pragma once

#include <cstdint>

#include "database/MiseEnPage.h"
#include "geometry/XPoint2.h"
#include "platform/framework/Printing.h"

class Projection;
class TDessin;
class TKivDoc;

// The screen's projection lent to the printer device for one page: the printer device's own comes
// back when the loan ends, also when the drawing is left by an exception, so the printer device
// never destroys what it borrowed.
class ProjectionEmpruntee {
 public:
  ProjectionEmpruntee(TDessin& emprunteur, Projection* pret);
  ~ProjectionEmpruntee();
  ProjectionEmpruntee(const ProjectionEmpruntee&) = delete;
  ProjectionEmpruntee& operator=(const ProjectionEmpruntee&) = delete;

 private:
  TDessin& fEmprunteur;
  Projection* fPropre;
};

class TKiVPrintHandler {
 public:
  // Messages of printing.
  static constexpr int16_t kMessageSansSortie = 750;      // no printer and no file chosen
  static constexpr int16_t kMessageEchelleNulle = 751;    // the print scale is not positive
  static constexpr int16_t kMessagePagePetite = 752;      // the page is smaller than its margins
  static constexpr int16_t kMessageEchec = 753;           // the output could not be written
  static constexpr int16_t kMessageImprime = 754;         // the pages went out
  static constexpr int16_t kMessagePage = 755;            // page n of m is being printed
  static constexpr int16_t kMessageArrete = 756;          // Escape stopped the print after n of m
  static constexpr int16_t kMessageHorsPages = 757;       // the drawing lies outside the pages
  static constexpr int16_t kMessageEnPartieHors = 758;    // the drawing lies partly outside them
  static constexpr int16_t kVueHorsPages = 1750;          // that warning, with Cancel and Print
  static constexpr int16_t kMessagePersArretee = 174;     // the hidden-line run was stopped
  static constexpr int16_t kQuestionImprimante = 8;       // no printer is available
  static constexpr int16_t kCommandeCadrage = 32305;      // the print framing tool

  explicit TKiVPrintHandler(TKivDoc& doc);

  platform::PrintSettings& Reglages() { return fReglages; }
  // The page set-up the document keeps: the settings' paper, orientation and margins, none when
  // they are the default ones.
  MiseEnPage MiseEnPageDocument() const;
  // The page set-up a document kept onto the settings; the default paper when it kept none.
  void PrendreMiseEnPage(const MiseEnPage& mise);
  // Page setup (176) and print (178); with Option held, page setup starts the framing tool and a
  // print sends no PostScript. A drawing that lies wholly or partly outside the pages chosen is
  // said before printing (how many pages at this scale would hold it, and that the print frame
  // moves the pages), the print going on with Print and not with Cancel. False when nothing was
  // printed or set.
  bool DoPrintCommand(int32_t command);

  // Prints the pages settings.firstPage to settings.lastPage to the settings' output without a
  // dialog: 0, or the number of the message that says why nothing was printed (it is shown).
  int16_t Imprimer(const platform::PrintSettings& settings);

  // Where the drawing lies against the pages settings.firstPage to settings.lastPage, by the
  // extent of the displayed elements as the drawing view projects them: inside them all, partly
  // or wholly outside; with the pages across and down that would hold it at the print scale. A
  // layout's sheet, laid out on its own paper, counts as inside.
  enum class Place { kDedans, kEnPartie, kDehors };
  struct Cadrage {
    Place place = Place::kDedans;
    int32_t pagesH = 1, pagesV = 1;
  };
  Cadrage CadrageDessin(const platform::PrintSettings& settings);

  // Pages across and down of the printing parameters, at least 1.
  int32_t PagesH() const;
  int32_t PagesV() const;

  // The centre of page (i, j), i = 1 .. nx from the left and j = 1 .. ny from the bottom, for
  // pages of h × v dots of ex × ey model units laid out symmetrically about o. The halvings are
  // taken in whole dots.
  static XPoint2 CentrePage(const XPoint2& o, int32_t i, int32_t j, int32_t nx, int32_t ny,
                            int32_t h, int32_t v, double ex, double ey);

  // The print frame in the view's device: the outline of the nx × ny pages around `origine` (none:
  // the database's print origin), in the device's current write mode. Nothing on a printer device,
  // without a print host, a database or preferences, or while the frame is not shown.
  static void DrawCadreImpression(TKivDoc& doc, TDessin& device, const XPoint2* origine);

 private:
  // One page, numbered from 1 left to right and top to bottom.
  // One page of h × v dots, numbered from 1 left to right and top to bottom, at the fraction
  // f / g of e model units a dot.
  void DessinerPage(TDessin& imprimante, platform::gfx::Surface& page, int32_t numero, int32_t h,
                    int32_t v, int32_t f, int32_t g, double e);
  void Message(int16_t n, const char* detail = nullptr);
  // The warning of a drawing outside the pages chosen, when it is: true to print all the same.
  bool ConfirmerCadrage(const platform::PrintSettings& settings);
  // Message n, which takes the page number and the number of pages.
  void AfficherPage(int16_t n, int32_t page, int32_t nombre);

  TKivDoc& fDoc;
  platform::PrintSettings fReglages;
};

// Registers page setup and print (176, 178, 32304, 32306).
int16_t ImpressionAtLaunch();

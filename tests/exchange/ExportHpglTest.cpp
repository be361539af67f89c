// The HPGL/2 export: the header of an empty drawing, paper units at the print scale, segments
// chained from the pen, pens written once with the nearest colour-table pen and a bounded width,
// labels whole with the projected direction, and which elements are plotted.
#include <gtest/gtest.h>

#include <string>

#include "ExportEssai.h"
#include "exchange/ProcExportHPGL2.h"
#include "foundation/Palette.h"
#include "params/PrintingParam.h"
#include "render/ProjAxo.h"

namespace {

using namespace export_essai;

class Hpgl : public BaseExport {
 protected:
  std::string Exporter() {
    const std::string texte =
        Ecrit([&](TKivFile* f) { return WriteHPGL2File(base, f, plan, &impression); });
    base.Unlock();
    return texte;
  }
  // The lines after the 256 pens, without the closing one.
  static std::string Trace(const std::string& texte) {
    std::string r = texte.substr(texte.find('\n', texte.find("PC255,")) + 1);
    if (r.size() >= 2 && r.compare(r.size() - 2, 2, ";\n") == 0) r.resize(r.size() - 2);
    return r;
  }
  // What the sink writes for what `envoyer` sends it, after its header.
  std::string Envoi(const std::function<void(ProcExportHPGL2&)>& envoyer) {
    const std::string texte = Ecrit([&](TKivFile* f) {
      ProcExportHPGL2 sink(f, XPoint2(0, 0), XPoint2(0, 0), &base, kModeExplosion, &plan,
                           &impression);
      envoyer(sink);
      return sink.Erreur();
    });
    return Trace(texte);
  }

  ProjZ plan;
  PrintingParam impression;
};

TEST_F(Hpgl, AnEmptyDrawingIsTheHeaderAndTheEnd) {
  std::string attendu = "BP\nCR0,65535,0,65535,0,65535\nIW0,0,0,0\nPU0,0PD0,0\n";
  for (int i = 0; i < 256; ++i) {
    const RGBColour c = HVIndex2Color(static_cast<uint32_t>(i));
    attendu += "PC" + std::to_string(i) + "," + std::to_string(c.red) + "," +
               std::to_string(c.green) + "," + std::to_string(c.blue) + "\n";
  }
  EXPECT_EQ(Exporter(), attendu + ";\n");
}

TEST_F(Hpgl, SegmentsAreChainedFromThePenInPlotterUnitsAtThePrintScale) {
  // A metre at 1:100 is 10 mm, 400 plotter units; the input window spans the drawing on paper.
  Segment(base, XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  Segment(base, XPoint3(100000, 0, 0), XPoint3(100000, 100000, 0));
  Segment(base, XPoint3(0, 100000, 0), XPoint3(100000, 100000, 0));  // received backwards
  Segment(base, XPoint3(0, 0, 0), XPoint3(100, 0, 0));              // nothing on paper
  const std::string texte = Exporter();
  EXPECT_NE(texte.find("IW0,0,400,400\n"), std::string::npos);
  const std::string trace = Trace(texte);
  EXPECT_EQ(trace.substr(trace.find("PU")), "PU0,0PD400,0\nPD400,400\nPD0,400\n");

  // At 1:50 the print origin moves with the scale.
  base.GetEchelleImp().Set(50.0);
  base.GetOrigineImpX().Set(100000.0);
  EXPECT_NE(Exporter().find("PU800,0PD0,0\nPC0,"), std::string::npos);
}

TEST_F(Hpgl, PensAreWrittenOnlyWhenTheyChange) {
  impression.fEpaisseur[4].Set(0.7);
  const std::string rouge = std::to_string(HVColor2Index(BColor2RGBColor(0xFF0000), 8));
  const std::string trace = Envoi([](ProcExportHPGL2& s) {
    s.ActionPlume(2, 7, 0xFF0000, 0);
    s.ActionPlume(2, 7, 0xFF0000, 0);
    s.ActionPlume(16, 7, 0xFF0000, 0);
  });
  EXPECT_EQ(trace, "SP" + rouge + "\nPW0.70\nLT2,10.00,1\n");
}

TEST_F(Hpgl, LabelsAreWholeAndFollowTheViewsDirection) {
  const std::string long_(300, 'a');
  const std::string trace = Envoi([&](ProcExportHPGL2& s) {
    s.ActionTxt(XPoint3(100000, 0, 0), XVecteur3(0, 1000, 0), XVecteur3(0, 0, 0), 0, 0, "x");
    s.ActionTxt(XPoint3(100000, 0, 0), XVecteur3(0, 100000, 0), XVecteur3(100000, 0, 0), 0, 0,
                long_.c_str());
  });
  EXPECT_EQ(trace, "PU400,0\nSI0.50,1.00\nDI100000,0\nLB" + long_ + "\x03\n");
}

TEST_F(Hpgl, ACircleIsPlottedAsAClosedChain) {
  // With the pen at its 0-degree point the circle is one line of 36 pen-down moves: its 37th
  // segment, from the 360-degree point back to the first, is empty on paper.
  const std::string trace = Envoi([](ProcExportHPGL2& s) {
    s.ActionSeg(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    s.ActionCer(XPoint3(100000, 0, 0), XPoint3(-100000, 0, 0), XPoint3(0, 100000, 0));
  });
  int lignes = 0, posees = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    lignes += trace[i] == '\n' ? 1 : 0;
    posees += trace.compare(i, 3, "\nPD") == 0 ? 1 : 0;
  }
  EXPECT_EQ(trace.rfind("PU0,0PD400,0\nPD394,69\n", 0), 0u) << trace;
  EXPECT_EQ(lignes, 37) << trace;
  EXPECT_EQ(posees, 36) << trace;
  EXPECT_EQ(trace.substr(trace.size() - 18), "PD394,-69\nPD400,0\n");
}

TEST_F(Hpgl, KilledHiddenAndChildElementsAreNotPlotted) {
  const XPoint3 a(0, 0, 0), b(100000, 0, 0);
  Segment(base, XPoint3(0, 0, 0), XPoint3(0, 100000, 0));
  for (uint32_t drapeau : {uint32_t{kElemTue}, uint32_t{kElemNonCache}, 0u}) {
    const uint32_t id = Segment(base, a, b);
    if (drapeau == kElemTue) base.GetElemBase(id)->FlagON(kElemTue);
    if (drapeau == kElemNonCache) base.GetElemBase(id)->FlagOFF(kElemNonCache);
    if (drapeau == 0) base.GetElemBase(id)->SetIDPere(1);
  }
  base.Unlock();
  const std::string trace = Trace(Exporter());
  EXPECT_EQ(trace.substr(trace.find("PU")), "PU0,0PD0,400\n");
}

}  // namespace

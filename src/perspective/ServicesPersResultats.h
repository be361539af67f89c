// What the hidden-line engine asks of the program once the element kinds exist: on top of the
// stop request and the origin elements, the elements a result is written back as (segments,
// circles and arcs, construction points, face meshes of edges and of visible faces, texts and
// dimensions), and the faces that stand for elements drawn on a model device: cut faces hatched
// as 4-point contours, texts and dimensions drawn as themselves.
#pragma once

#include "render/ServicesRendu.h"

class ServicesPersResultats : public ServicesPersRendu {
 public:
  // The kind byte of the style the hatch names in its base's hatch list; 0 without one.
  int32_t GetGenreHachure(const PHachure& h) override;
  // Each visible sub-facet of more than two corners drawn as a 4-point contour filled by the
  // face's hatch style, without outline; closed for the hatch trace. Only on a model device.
  void TraceFaceCoupe(PersFace& face, DessinPers* d, bool hachure) override;
  // The face's origin text at the face's frame, or its origin dimension through the face's matrix
  // (anomaly 0 for any other origin). Only on a model device.
  void TraceFaceSupport(PersFace& face, DessinPers* d) override;
  // The normal of the block face the attribute names (BlocGeo::GetPlanCN).
  bool GetNormaleBloc(const Attribut& a, XVecteur3& n) override;
  XPoint3 ProjettePlan(Projection* p, const XPoint3& point) override;
  uint32_t TailleElement(ElementResultat k) override;
  uint32_t TailleMultiFace(uint32_t p, uint32_t s, uint32_t t, uint32_t q) override;
  bool AjouteSeg(BaseDD* b, const XPoint3& p, const XPoint3& q, const Attribut& a) override;
  bool AjouteCercle(BaseDD* b, const XPoint3* trois, bool entier, const Attribut& a) override;
  bool AjoutePntB(BaseDD* b, const XPoint3& p, double taille, const Attribut& a) override;
  Aretes EcritAretes(BaseDD* b, uint32_t taille, const XPoint3* extremites, int32_t nbAretes,
                     const Attribut& a) override;
  // A face's visible quadrilaterals as one face mesh, or as hatched contours for a cut face; a
  // text or dimension face as a new element made from its origin element, whole.
  void EcritFacePers(PersSur& face, BaseDD* b, Projection* p, EcritureFace quoi) override;

 private:
  // The plain facet: its mesh shrunk to its content and kept unless empty.
  void EcritFacette(PersSur& face, BaseDD* b, Projection* p);
  // The origin text with the face's frame (anomaly 0 when the origin is no text or there is no
  // room); the origin dimension through the base's dimension conversion.
  void EcritTexte(PersFace& face, BaseDD* b, Projection* p);
  void EcritCotation(PersFace& face, BaseDD* b, Projection* p);
};

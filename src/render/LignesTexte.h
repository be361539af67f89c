// How a text is measured and broken into lines, the same for the text layout of the drafting
// elements and for the devices that draw texts: advances through the font table's measure, lines
// ended by returns and, within a width, wrapped between words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The advance of the units [debut, fin) of the text in a font at a size (points) and face (the
// system's style bits: bold, italic, condensed and extended change it); 0 for an unknown font or an
// empty range.
double AvanceUnites(const std::string& police, double taille, const std::u16string& texte,
                    size_t debut, size_t fin, int16_t face = 0);

// One line: its first unit, its end (past its return when it has one), and whether a return ends
// it.
struct LigneTexte {
  size_t debut, fin;
  bool retour;
};

// Lines end at returns and, with limite, where the next word no longer fits the width (measured at
// the size in the face): a line takes as many words as fit (spaces after a word hang past the
// width), and a word wider than the width alone is cut between characters, at least one to a line.
std::vector<LigneTexte> CouperLignes(const std::string& police, double taille,
                                     const std::u16string& texte, double largeur, bool limite,
                                     int16_t face = 0);

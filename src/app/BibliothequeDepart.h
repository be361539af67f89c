// The starter library that ships with the program: library documents of door and window frames
// (its folder `Frames`) and of objects (`Objects`), in the folder `library` beside the program. A
// drawing that names no frame library, or no object library, is offered the starter library's when
// the user goes to place one or opens its palette page; a library document added to these folders
// is offered the same way.
#pragma once

#include <cstdint>
#include <filesystem>

class TKivDoc;

// The folder of the starter library, beside the program.
std::filesystem::path DossierBibliothequeDepart();

// When the document's library list of that kind (kBddHui or kBddAcc3) names no live library, names
// the documents of the starter library's folder for it, by name order and relative to the program's
// folder, and chooses the window (frames) or the table (objects), else the first, in the placing
// parameters. The document's changed state is kept: nothing is placed yet. True when it named some.
bool OffrirBibliothequeDepart(TKivDoc& doc, uint32_t quoi);

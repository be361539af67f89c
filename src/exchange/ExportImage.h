// The picture exports of the active view: a bitmap picture file (PICT), a vector picture file
// (PICT recorded while the database is drawn through the view's device) and a JPEG file; and the
// 3D-scene formats, announced but not written.
#pragma once

#include <cstdint>
#include <vector>

class BaseDD;
class TKivDoc;
class TKivFile;
struct PixelsRGB;

// JPEG quality of the next JPEG exports, 0 to 100 (85 at start).
int32_t QualiteJPEG();
void SetQualiteJPEG(int32_t qualite);
// Asks the quality of the JPEG export (dialog 1730) before it is written: a quality that is no
// whole number from 0 to 100 is refused with a message and asked again; a cancel keeps the one
// there was.
void DemanderQualiteJPEG();

// The 512 zero bytes of a PICT file's header, then the picture. The status of the writes.
int16_t EcrirePICT(TKivFile* file, const std::vector<uint8_t>& picture);

// The view's picture as last drawn, at most 2048 pixels on its longer side, as a PICT file; -1,
// nothing written, when the view has no picture.
int16_t WritePICTbmpFile(TKivFile* file, TKivDoc* doc);
// The database drawn through the view's device (every element, explosion mode 1) into a vector
// picture; -1, nothing written, without a drawing view.
int16_t WritePICTvecFile(TKivFile* file, TKivDoc* doc);
// The vector picture of the database drawn through the view's device; empty without one.
std::vector<uint8_t> CreatePictHandle(TKivDoc& doc, BaseDD& base);
// The view's picture as last drawn, compressed at the JPEG quality, which the settings dialog asks
// first; -1, nothing written, when the view has no picture or it cannot be compressed.
int16_t WriteJPGFile(TKivFile* file, TKivDoc* doc);
// The 3D-scene formats: the notice, nothing written; 0.
int16_t WriteQd3dFile(TKivFile* file, TKivDoc* doc);

// The pixels of a JPEG file; false when the bytes are no JPEG.
bool DecoderJPEG(const std::vector<uint8_t>& jpeg, PixelsRGB* image);

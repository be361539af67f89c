// The recording surface: each call appends one record with a copy of the current state.
#include "platform/gfx/Recorder.h"

namespace platform::gfx {

namespace {
// Turns drawing calls into entries of a log instead of pixels. A setter whose value has a place in
// the record changes the running state first and appends afterwards, so its own entry already
// shows the new value. Calls that bring settings of their own, such as fillPoly and showText, put
// them into the state for one record and then take them out again. The port's pen position and
// text settings are kept outside the record and show only through arguments.
std::vector<double> Points(const std::vector<IntPoint>& points) {
  std::vector<double> args;
  for (const IntPoint& p : points) {
    args.push_back(p.h);
    args.push_back(p.v);
  }
  return args;
}
std::vector<double> Rect(const LongRect& r) {
  return {1.0 * r.left, 1.0 * r.top, 1.0 * r.right, 1.0 * r.bottom};
}
}  // namespace

// Returns copies, so the result stays usable after clearLog or further drawing; an operation that
// was never called gives an empty vector.
std::vector<Record> Recorder::only(const std::string& op) const {
  std::vector<Record> out;
  for (const Record& r : log_)
    if (r.op == op) out.push_back(r);
  return out;
}

void Recorder::add(const char* op, std::vector<double> args, std::u16string text) {
  // Only the copy receives op, args and text; state_ keeps its own empty, so nothing of one call
  // leaks into the next record.
  Record r = state_;
  r.op = op;
  r.args = std::move(args);
  r.text = std::move(text);
  log_.push_back(std::move(r));
}

void Recorder::penSize(int16_t h, int16_t v) {
  state_.penSize = {h, v};
  add("penSize", {1.0 * h, 1.0 * v});
}
void Recorder::penMode(PenMode mode) {
  state_.mode = mode;
  add("penMode", {1.0 * static_cast<int16_t>(mode)});
}
void Recorder::penPattern(const Pattern8& pattern) {
  state_.pattern = pattern;
  add("penPattern");
}
void Recorder::foreColour(const RGB16& c) {
  state_.fore = c;
  add("foreColour", {1.0 * c.red, 1.0 * c.green, 1.0 * c.blue});
}
void Recorder::backColour(const RGB16& c) {
  state_.back = c;
  add("backColour", {1.0 * c.red, 1.0 * c.green, 1.0 * c.blue});
}
void Recorder::moveTo(int32_t h, int32_t v) {
  pen_ = {h, v};
  add("moveTo", {1.0 * h, 1.0 * v});
}
void Recorder::lineTo(int32_t h, int32_t v) {
  // Logged before the pen moves, since the start point comes from pen_: moveTo(10, 10) then
  // lineTo(20, 10) gives the arguments 10, 10, 20, 10.
  add("lineTo", {1.0 * pen_.h, 1.0 * pen_.v, 1.0 * h, 1.0 * v});
  pen_ = {h, v};
}
void Recorder::paintRect(const LongRect& r) { add("paintRect", Rect(r)); }
void Recorder::eraseRect(const LongRect& r) { add("eraseRect", Rect(r)); }
void Recorder::frameArc(const LongRect& r, int16_t startDeg, int16_t arcDeg) {
  std::vector<double> args = Rect(r);
  args.push_back(startDeg);
  args.push_back(arcDeg);
  add("frameArc", std::move(args));
}
void Recorder::frameOval(const LongRect& r) { add("frameOval", Rect(r)); }
void Recorder::paintOval(const LongRect& r) { add("paintOval", Rect(r)); }
void Recorder::fillPoly(const std::vector<IntPoint>& points, const Pattern8& pattern) {
  // The pattern belongs to this call alone: the record shows it in place of the pen's, and the
  // restore below gives later records the pen pattern back.
  Record saved = state_;
  state_.pattern = pattern;
  add("fillPoly", Points(points));
  state_ = saved;
}
void Recorder::erasePoly(const std::vector<IntPoint>& points) { add("erasePoly", Points(points)); }
void Recorder::framePoly(const std::vector<IntPoint>& points) { add("framePoly", Points(points)); }
void Recorder::setOrigin(int32_t h, int32_t v) {
  state_.origin = {h, v};
  add("setOrigin", {1.0 * h, 1.0 * v});
}
void Recorder::picComment(int16_t kind, const char* data, int32_t length) {
  std::u16string text;
  // Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
  // 0x00E9, not 0xFFE9. A length of zero or less reads nothing and leaves the text empty.
  for (int32_t i = 0; i < length; ++i) text.push_back(static_cast<unsigned char>(data[i]));
  add("picComment", {1.0 * kind, 1.0 * length}, std::move(text));
}
void Recorder::textFont(int16_t font) {
  // The port's font number has no field in the record; Record::font is the context's font name,
  // set by selectFont and showText.
  font_ = font;
  add("textFont", {1.0 * font});
}
void Recorder::textFace(int16_t face) {
  face_ = face;
  add("textFace", {1.0 * face});
}
void Recorder::textSize(int16_t size) {
  size_ = size;
  add("textSize", {1.0 * size});
}
void Recorder::textMode(TextMode mode) { add("textMode", {1.0 * static_cast<int16_t>(mode)}); }
void Recorder::drawChar(char16_t c) {
  add("drawChar", {1.0 * pen_.h, 1.0 * pen_.v}, std::u16string(1, c));
  // The record holds the position before this advance. Every character moves the pen by half the
  // text size in whole pixels, whatever the face: 6 at size 12, 4 at size 9.
  pen_.h += size_ / 2;
}
std::unique_ptr<Surface> Recorder::newOffscreen(const LongRect& bounds) {
  add("newOffscreen", Rect(bounds));
  // The buffer is a recorder with its own empty log and default state, so what is drawn into it
  // does not appear in this log.
  return std::make_unique<Recorder>(bounds.width(), bounds.height());
}
void Recorder::copyBits(Surface&, const LongRect& from, const LongRect& to) {
  // Eight numbers: left, top, right, bottom of the source rectangle, then the same of the
  // destination. The source surface itself is neither read nor logged.
  std::vector<double> args = Rect(from);
  for (double v : Rect(to)) args.push_back(v);
  add("copyBits", std::move(args));
}
std::vector<uint8_t> Recorder::grabJpeg(const LongRect& from, int32_t width, int32_t height,
                                        int32_t quality) {
  std::vector<double> args = Rect(from);
  args.insert(args.end(), {1.0 * width, 1.0 * height, 1.0 * quality});
  add("grabJpeg", std::move(args));
  // Filler bytes rather than an encoded picture: 100 of them when both sizes are positive, none
  // otherwise, so callers can meet both the filled and the empty result.
  return std::vector<uint8_t>(static_cast<size_t>(width > 0 && height > 0 ? 100 : 0), 0xFF);
}

void Recorder::beginPath() { add("beginPath"); }
void Recorder::moveToPoint(double x, double y) { add("moveToPoint", {x, y}); }
void Recorder::addLineToPoint(double x, double y) { add("addLineToPoint", {x, y}); }
void Recorder::addArc(double cx, double cy, double r, double a0, double a1) {
  add("addArc", {cx, cy, r, a0, a1});
}
void Recorder::closePath() { add("closePath"); }
void Recorder::strokePath() { add("strokePath"); }
void Recorder::fillPath() { add("fillPath"); }
void Recorder::setLineWidth(double width) {
  state_.lineWidth = width;
  add("setLineWidth", {width});
}
void Recorder::setLineDash(double phase, const std::vector<double>& lengths) {
  state_.dashPhase = phase;
  state_.dash = lengths;
  // The arguments are the lengths alone, empty for a solid line; the phase is found in the
  // record's dashPhase.
  add("setLineDash", lengths);
}
void Recorder::setStrokeColour(double r, double g, double b, double a) {
  state_.stroke[0] = r, state_.stroke[1] = g, state_.stroke[2] = b, state_.stroke[3] = a;
  add("setStrokeColour", {r, g, b, a});
}
void Recorder::setFillColour(double r, double g, double b, double a) {
  state_.fill[0] = r, state_.fill[1] = g, state_.fill[2] = b, state_.fill[3] = a;
  add("setFillColour", {r, g, b, a});
}
void Recorder::fillRect(double x, double y, double w, double h) { add("fillRect", {x, y, w, h}); }
void Recorder::clearRect(double x, double y, double w, double h) { add("clearRect", {x, y, w, h}); }
void Recorder::clipToRect(double x, double y, double w, double h) {
  state_.clipped = true;
  state_.clip[0] = x, state_.clip[1] = y, state_.clip[2] = w, state_.clip[3] = h;
  add("clipToRect", {x, y, w, h});
}
void Recorder::clipToPolygon(const std::vector<double>& xy) {
  state_.clipped = true;
  // The points go into the arguments as they came, x and y in turn; the record's clip array is not
  // changed here.
  add("clipToPolygon", xy);
}
void Recorder::resetClip() {
  state_.clipped = false;
  add("resetClip");
}
void Recorder::setShouldAntialias(bool on) { add("setShouldAntialias", {on ? 1.0 : 0.0}); }
void Recorder::saveState() {
  // Pushed before the call is logged; the whole state is copied, so each saveState needs its own
  // restoreState to come back to it.
  saved_.push_back(state_);
  add("saveState");
}
void Recorder::restoreState() {
  // With nothing saved the state stays as it is, but the call is logged all the same, so an
  // unbalanced restore can be seen in the log.
  if (!saved_.empty()) {
    const IntPoint taille = state_.penSize;
    const PenMode mode = state_.mode;
    state_ = saved_.back();
    state_.penSize = taille;  // the port's pen is not part of the context state
    state_.mode = mode;
    saved_.pop_back();
  }
  add("restoreState");
}
void Recorder::concatTransform(double a, double b, double c, double d, double tx, double ty) {
  const double* m = state_.transform;
  // The new matrix applies to a point first, the one in force after it. With a scale of 2 and a
  // shift of 10 in force, adding a shift of 5 gives tx = 5 * 2 + 10 = 20. The result is built in n
  // because m points into the state being overwritten.
  const double n[6] = {a * m[0] + b * m[2],          a * m[1] + b * m[3],
                       c * m[0] + d * m[2],          c * m[1] + d * m[3],
                       tx * m[0] + ty * m[2] + m[4], tx * m[1] + ty * m[3] + m[5]};
  for (int i = 0; i < 6; ++i) state_.transform[i] = n[i];
  add("concatTransform", {a, b, c, d, tx, ty});
}
bool Recorder::drawImage(double x, double y, double w, double h, const std::vector<uint8_t>& file) {
  add("drawImage", {x, y, w, h, 1.0 * file.size()});
  // The bytes are not decoded: any non-empty file counts as drawn, and only its size is logged.
  return !file.empty();
}
void Recorder::selectFont(const std::string& name, double size) {
  state_.font = name;
  state_.fontSize = size;
  add("selectFont", {size});
}
void Recorder::setFontSize(double size) {
  state_.fontSize = size;
  add("setFontSize", {size});
}
void Recorder::showText(double x, double y, double degrees, double shear, double scale,
                        const std::string& font, double size, const std::u16string& text,
                        int16_t face) {
  // Font, size and face are arguments here, not settings, so they last for one record; a font
  // chosen with selectFont is in force again afterwards.
  Record saved = state_;
  state_.font = font;
  state_.fontSize = size;
  state_.face = face;
  add("showText", {x, y, degrees, shear, scale}, text);
  state_ = saved;
}
void Recorder::flush() { add("flush"); }

}  // namespace platform::gfx

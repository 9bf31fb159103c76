// The photo puzzle's room ("game_photopuzzle"): a family album open on a
// writing table. Six small photos lie scattered on the table; the album's
// six empty frames each hold a faint pencil sketch of the picture that
// belongs there. A photo put in its own frame is fixed with a sparkle
// ("effect_door" in "photoParticleSystem"); one put in a wrong frame may be
// taken out again.

#include <algorithm>
#include <cmath>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

constexpr int kPhotos = 6;
constexpr int kPhotoW = 140;
constexpr int kPhotoH = 104;
constexpr int kElementW = 96;
constexpr int kElementH = 72;
int FrameX(int i) { return 282 + 230 * (i % 3); }
int FrameY(int i) { return 190 + 170 * (i / 3); }
// Where each photo lies on the table, and its tilt: clear of the game
// screen's hint and skip button in the lower right corner.
constexpr int kElementAt[kPhotos][2] = {{700, 630}, {190, 610}, {460, 660}, {820, 600}, {330, 680}, {590, 600}};
constexpr const char* kElementAngle[kPhotos] = {"0.2", "-0.15", "0.1", "-0.25", "0.3", "-0.05"};

// One picture of the album, w x h: sky and ground, a sun or moon, and the
// motif of photo i (sea, hills, a tree, a house, a boat, a mountain).
void PaintMotif(Canvas& canvas, int i, int w, int h) {
  static constexpr Color kSky[kPhotos] = {{0.55, 0.75, 0.95}, {0.10, 0.12, 0.30}, {0.70, 0.85, 0.95},
                                          {0.95, 0.70, 0.45}, {0.60, 0.80, 0.90}, {0.75, 0.80, 0.90}};
  static constexpr Color kGround[kPhotos] = {{0.15, 0.35, 0.65}, {0.10, 0.25, 0.12}, {0.35, 0.60, 0.25},
                                             {0.45, 0.55, 0.25}, {0.20, 0.40, 0.60}, {0.40, 0.50, 0.30}};
  const double horizon = h * 0.62;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double grain = Fractal(x / 6.0, y / 6.0, 2, 5101 + i);
      const Color c = y < horizon ? Scale(kSky[i], 0.85 + 0.3 * (1.0 - y / horizon) * 0.5 + 0.05 * grain)
                                  : Scale(kGround[i], 0.8 + 0.2 * grain);
      canvas.Blend(x, y, c, 1);
    }
  const double s = w / 140.0;
  const Color light = i == 1 ? Color{0.95, 0.95, 0.85} : Color{1.0, 0.85, 0.30};
  canvas.FillDisc(w * (i % 2 == 0 ? 0.78 : 0.25), h * 0.25, 11 * s, light, 1);
  const Color dark{0.20, 0.15, 0.10};
  switch (i) {
    case 0:  // waves on the sea
      for (int k = 0; k < 4; ++k)
        canvas.FillRect(w * (0.1 + 0.2 * k), horizon + 12 * s + 6 * s * (k % 2), 16 * s, 2 * s, Color{0.9, 0.95, 1.0},
                        0.8);
      break;
    case 1:  // two hills under the moon
      canvas.FillDisc(w * 0.35, horizon + 30 * s, 45 * s, Color{0.08, 0.18, 0.10}, 1);
      canvas.FillDisc(w * 0.8, horizon + 40 * s, 50 * s, Color{0.06, 0.15, 0.08}, 1);
      break;
    case 2:  // a tree
      canvas.FillRect(w * 0.45, h * 0.40, 10 * s, h * 0.35, dark, 1);
      canvas.FillDisc(w * 0.45 + 5 * s, h * 0.35, 24 * s, Color{0.15, 0.45, 0.15}, 1);
      break;
    case 3:  // a house with a red roof
      canvas.FillRect(w * 0.30, h * 0.45, 50 * s, 34 * s, Color{0.90, 0.85, 0.70}, 1);
      canvas.FillTriangle(w * 0.30 - 6 * s, h * 0.45, w * 0.30 + 56 * s, h * 0.45, w * 0.30 + 25 * s, h * 0.45 - 24 * s,
                          Color{0.70, 0.15, 0.10}, 1);
      canvas.FillRect(w * 0.30 + 20 * s, h * 0.45 + 16 * s, 10 * s, 18 * s, dark, 1);
      break;
    case 4:  // a sailing boat
      canvas.FillTriangle(w * 0.35, horizon + 4 * s, w * 0.65, horizon + 4 * s, w * 0.60, horizon + 14 * s, dark, 1);
      canvas.FillTriangle(w * 0.50, horizon + 2 * s, w * 0.50, horizon - 40 * s, w * 0.64, horizon + 2 * s,
                          Color{0.98, 0.98, 0.95}, 1);
      break;
    default:  // a snowy mountain
      canvas.FillTriangle(w * 0.15, horizon, w * 0.85, horizon, w * 0.5, h * 0.15, Color{0.45, 0.42, 0.45}, 1);
      canvas.FillTriangle(w * 0.41, h * 0.30, w * 0.59, h * 0.30, w * 0.5, h * 0.15, Color{0.97, 0.97, 1.0}, 1);
      break;
  }
}

// A photo: the motif inside a white border.
Picture PaintPhoto(int i, int w, int h) {
  const int border = std::max(3, w / 20);
  Canvas motif(w - 2 * border, h - 2 * border);
  PaintMotif(motif, i, motif.Width(), motif.Height());
  Canvas canvas(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) canvas.At(x, y) = Color{0.96, 0.94, 0.88};
  for (int y = 0; y < motif.Height(); ++y)
    for (int x = 0; x < motif.Width(); ++x) canvas.At(x + border, y + border) = motif.At(x, y);
  return canvas.ToImage();
}

// An empty frame of the album: a dark mount around the motif in faint
// pencil, so the player sees which photo belongs there.
Picture PaintFrame(int i) {
  Canvas motif(kPhotoW, kPhotoH);
  PaintMotif(motif, i, kPhotoW, kPhotoH);
  Canvas canvas(kPhotoW, kPhotoH);
  for (int y = 0; y < kPhotoH; ++y)
    for (int x = 0; x < kPhotoW; ++x) {
      const Color& m = motif.At(x, y);
      const double grey = 0.3 * m.r + 0.55 * m.g + 0.15 * m.b;
      const Color paper = Scale(Color{0.88, 0.85, 0.76}, 0.95 + 0.08 * Fractal(x / 2.0, y / 2.0, 2, 5121));
      Color c = Mix(paper, Scale(Color{grey, grey, grey}, 0.9), 0.25);
      const int edge = std::min(std::min(x, y), std::min(kPhotoW - 1 - x, kPhotoH - 1 - y));
      if (edge < 4) c = Color{0.25, 0.18, 0.12};
      canvas.At(x, y) = c;
    }
  return canvas.ToImage();
}

// The writing table with the album open on it.
WidePicture PaintTable() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 90.0, y / 6.0, 4, 5131);
      Color c = Scale(Color{0.42, 0.25, 0.13}, 0.75 + 0.35 * grain);
      // The album's two pages and its spine.
      if (x > 110 && x < 914 && y > 70 && y < 470) {
        c = Scale(Color{0.90, 0.86, 0.74}, 0.92 + 0.08 * Fractal(x / 3.0, y / 3.0, 2, 5133));
        if (std::abs(x - 512) < 4) c = Scale(c, 0.7);
      }
      canvas.At(x, y) = c;
    }
  ClipToPlayArea(canvas);
  return SplitWide(canvas);
}

}  // namespace

Room PhotoPuzzleRoom() {
  Room room;
  room.location = "mg_photo_puzzle";
  room.title = "PHOTOS";
  AddBackground(room.pictures, "IMAGE_MG_PHOTO_TABLE", "table.jpg", PaintTable());
  std::string parts;
  for (int i = 0; i < kPhotos; ++i) {
    const int n = i + 1;
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_PHOTO_ELEM_%d", n), Orvo::FormatString("elem%d.png", n),
                             PaintPhoto(i, kElementW, kElementH)});
    room.pictures.push_back(
        {Orvo::FormatString("IMAGE_MG_PHOTO_POS_%d", n), Orvo::FormatString("frame%d.png", n), PaintFrame(i)});
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_PHOTO_%d", n), Orvo::FormatString("photo%d.png", n),
                             PaintPhoto(i, kPhotoW, kPhotoH)});
    // Elements and photos are shown and hidden by the game: both start
    // hidden, the game shows the table on its first active tick.
    parts +=
        Orvo::FormatString("    <object type=\"gameObject\" id=\"pos_%d\" texture=\"IMAGE_MG_PHOTO_POS_%d\">", n, n) +
        RoomStill(FrameX(i), FrameY(i), kPhotoW, kPhotoH) + "</object>\n";
    parts += Orvo::FormatString(
                 "    <object type=\"gameObject\" id=\"elem_%d\" texture=\"IMAGE_MG_PHOTO_ELEM_%d\" "
                 "_bShow=\"0\">",
                 n, n) +
             RoomStill(kElementAt[i][0], kElementAt[i][1], kElementW, kElementH,
                       Orvo::FormatString("angle=\"%s\"", kElementAngle[i])) +
             "</object>\n";
  }
  std::string photos;
  for (int n = 1; n <= kPhotos; ++n)
    photos += Orvo::FormatString(
                  "    <object type=\"gameObject\" id=\"photo_%d\" texture=\"IMAGE_MG_PHOTO_%d\" "
                  "_bShow=\"0\">",
                  n, n) +
              RoomStill(0, 0, kPhotoW, kPhotoH) + "</object>\n";
  room.sounds.push_back({"LOC_18_TRUE", "right", RingingNote(1180, 0.3, 14)});
  room.sounds.push_back({"LOC_18_FALSE", "wrong", RingingNote(160, 0.25, 16)});
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_PHOTO_TABLE">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="photos" game_type="game_photopuzzle" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="photos_area" _VklBack="1">)" + RoomStill(512, 384, 964, 708) + R"(</object>
    <object id="elements_on_table" count=")" + std::to_string(kPhotos) + R"(">)" + RoomStill(0, 0, 0, 0) + R"(</object>
)" + parts + photos +
                                            R"(    <object type="particle_system" id="photoParticleSystem" )"
                                            R"(_iNumPart="2000" _iNumEmitter="4">)" +
                                            RoomStill(0, 0, 0, 0) + R"(</object>
    <object id="photos_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo

// Painters of the screens' frames. Index, in file order:
//   shared looks (marker, stars, buttons, round buttons and their icons, rings, panels);
//   play screen (score bar, goals panel, moves disc, mascot pad, booster buttons);
//   settings (checker boxes, switches); lottery (sign, wheel back, wheel, bulbs);
//   trophy room (rays, cup, ribbon, badge strip, booster pack); map (path band, nebulas,
//   twinkling stars); splash (loading bar); praise words; the painter table by frame name;
//   then the free-standing pictures: buttons, prizes, badges, planets, flags, map
//   decorations, tips and the hand.
#include "tools/artgen/Ui.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Math.h"
#include "tools/artgen/Items.h"
#include "tools/artgen/Layout.h"
#include "tools/artgen/Names.h"

namespace artgen {

namespace {

const Rgba kInk = hex(0x1c0f4a);
// Shared colours: gold for stars, cups and trims, the two panel colours as glassPanel's default
// gradient, and kRim for pale blue outlines. Changing one recolours many frames at once.
const Rgba kGold = hex(0xffc83a);
const Rgba kPanelTop = hex(0x4a3bb5);
const Rgba kPanelBottom = hex(0x23195e);
const Rgba kRim = hex(0x8fe3ff);

// A marker frame: a screen reads only its position or size, so it is drawn faintly.
Painter marker() {
    return [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_fill(cr);
    };
}

// Draws either a lit gold star or, with socket set, the dark hollow it sits in. The score bar and
// stars_frame draw sockets at the layout positions of the star frames, so a gold star shown there
// fills its hollow. The sockets use 0.44 and 0.42 of the star's width against 0.47 in star(), so
// on a square frame the gold one covers the hollow.
void goldStar(cairo_t* cr, double cx, double cy, double r, bool socket) {
    starPath(cr, cx, cy, r, r * 0.5, 5);
    if (socket) {
        setColor(cr, hex(0x120a36, 0.65));
        cairo_fill_preserve(cr);
        strokeKeep(cr, r * 0.08, hex(0x6a5bd8, 0.8));
        // The stroke leaves the path in place. Without this the next shape would be joined to the
        // star's outline.
        cairo_new_path(cr);
        return;
    }
    glossyFill(cr, cx, cy, r, kGold, r * 0.08);
}

// The returned painter keeps its own copy of the flag, since it is called long after this function
// has ended. The other painter makers here capture by value for the same reason.
Painter star(bool socket) {
    return [socket](cairo_t* cr, double w, double h) {
        goldStar(cr, w / 2, h / 2 + h * 0.03, std::min(w, h) * 0.47, socket);
    };
}

Painter button(Rgba c, bool pressed) {
    return [c, pressed](cairo_t* cr, double w, double h) { drawButton(cr, w, h, c, pressed); };
}

// Shadow, face, then icon. The shadow stays put while a pressed face moves down 4 and darkens, so
// the button seems to sink. On a 200 by 200 frame r is 90: the shadow reaches down to 109 + 90 =
// 199, just inside the frame, and the face has a radius of 86.4.
Painter roundButton(Rgba c, bool pressed,
                    std::function<void(cairo_t*, double, double, double)> icon) {
    return [c, pressed, icon](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) * 0.45, cx = w / 2, cy = h / 2 + (pressed ? 4 : 0);
        cairo_arc(cr, w / 2, h / 2 + r * 0.1, r, 0, 2 * engine::kPi);
        cairo_set_source_rgba(cr, 0.05, 0, 0.15, 0.5);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * engine::kPi);
        glossyFill(cr, cx, cy, r, pressed ? darker(c, 0.25) : c, r * 0.08);
        // The icon gets the moved centre, so it travels down with a pressed face. An empty
        // function is allowed and leaves the face plain.
        if (icon) icon(cr, cx, cy, r);
    };
}

void iconX(cairo_t* cr, double cx, double cy, double r) {
    // The two passes add the two diagonals to one path: s = -1 runs from bottom left to top right,
    // s = 1 from top left to bottom right. One stroke then paints the whole cross.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx - r * 0.38, cy - s * r * 0.38);
        cairo_line_to(cr, cx + r * 0.38, cy + s * r * 0.38);
    }
    strokeKeep(cr, r * 0.22, hex(0xffffff));
    cairo_new_path(cr);
}

void iconPlus(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.45, cy);
    cairo_line_to(cr, cx + r * 0.45, cy);
    cairo_move_to(cr, cx, cy - r * 0.45);
    cairo_line_to(cr, cx, cy + r * 0.45);
    strokeKeep(cr, r * 0.24, hex(0xffffff));
    cairo_new_path(cr);
}

// Traces the house clockwise from the tip of the roof, with the eaves reaching 0.55 r and the
// walls 0.38 r. Sizes are fractions of the button's radius, so the icon scales with it.
void iconHome(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.02);
    cairo_line_to(cr, cx + r * 0.38, cy - r * 0.02);
    cairo_line_to(cr, cx + r * 0.38, cy + r * 0.48);
    cairo_line_to(cr, cx - r * 0.38, cy + r * 0.48);
    cairo_line_to(cr, cx - r * 0.38, cy - r * 0.02);
    cairo_line_to(cr, cx - r * 0.55, cy - r * 0.02);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    roundedRect(cr, cx - r * 0.12, cy + r * 0.14, r * 0.24, r * 0.34, r * 0.05);
    // The door has a fixed blue close to the home button's face, so it looks like an opening. A
    // new colour for that button in the table needs a matching change here.
    setColor(cr, hex(0x2f7de0));
    cairo_fill(cr);
}

void iconGear(cairo_t* cr, double cx, double cy, double r) {
    // Eight points with an inner radius near the outer one, 0.46 against 0.62, read as the teeth
    // of a gear and not as a star.
    starPath(cr, cx, cy, r * 0.62, r * 0.46, 8);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * engine::kPi);
    // The same colour as the settings button in the painter table, so the hub looks like a hole.
    // Change the two together.
    setColor(cr, hex(0x6a5bd8));
    cairo_fill(cr);
}

// Goes clockwise from the left of the rim: along the rim, down the right side of the bowl, the
// stem and the foot, then back up in mirror image. A change to one side needs the same change on
// the other.
void iconCup(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.45, cy + r * 0.1, cx + r * 0.2, cy + r * 0.2, cx + r * 0.1,
                   cy + r * 0.22);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.38);
    cairo_line_to(cr, cx + r * 0.3, cy + r * 0.5);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.5);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.38);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.22);
    cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.2, cx - r * 0.45, cy + r * 0.1, cx - r * 0.45,
                   cy - r * 0.45);
    cairo_close_path(cr);
    glossyFill(cr, cx, cy, r * 0.6, kGold, r * 0.05);
    starPath(cr, cx, cy - r * 0.15, r * 0.16, r * 0.07, 5);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void miniWheel(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 6; ++i) {
        // Starting each wedge at the centre matters: cairo_arc draws a line from the current point
        // to the start of the arc, and closing the path adds the other straight side. Six arcs of
        // 60 degrees fill the disc, using piece colours 1 to 6.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 0.6, i * engine::kPi / 3, (i + 1) * engine::kPi / 3);
        cairo_close_path(cr);
        setColor(cr, pieceColour(i + 1));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * engine::kPi);
    strokeKeep(cr, r * 0.08, hex(0xffffff));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.14, 0, 2 * engine::kPi);
    glossyFill(cr, cx, cy, r * 0.14, kGold, r * 0.03);
}

Painter ring(Rgba c) {
    return [c](cairo_t* cr, double w, double h) {
        double r = std::min(w, h) * 0.47;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * engine::kPi);
        // The inner circle runs the opposite way to the outer one, so under cairo's default
        // winding rule the middle counts as outside and stays clear. Both meet at the same angle,
        // which makes the joining line invisible. On a 200 frame the ring lies between radius 94
        // and about 73.
        cairo_arc_negative(cr, w / 2, h / 2, r * 0.78, 2 * engine::kPi, 0);
        glossyFill(cr, w / 2, h / 2, r, c, r * 0.04);
    };
}

// The panel is inset 12 at the sides and 8 at the top but 20 at the bottom, as 8 + (h - 28) ends
// at h - 20. The extra strip below is left free within the frame.
Painter glassPanel(double radius, Rgba top = kPanelTop, Rgba bottom = kPanelBottom) {
    return [radius, top, bottom](cairo_t* cr, double w, double h) {
        panel(cr, 12, 8, w - 24, h - 28, radius, top, bottom, kRim, 8);
    };
}

// Draws the popup's body, dots and title ribbon in that order, each over the last. The ribbon
// takes its place and size from the layout entry of title_txt.png, so moving the title in the
// layout moves the ribbon with it.
void windowBase(cairo_t* cr, double w, double h) {
    const Element& self = element("window_base.png");
    const Element& title = element("title_txt.png");
    // The title ribbon sits on the top edge of the window: its box is the title's box.
    double top = self.y + self.h / 2;
    // Layout y grows upwards from an element's centre, while cairo's y grows downwards from the
    // top of the frame. With the window's top edge at 1500, a title at y 1400 lands at 100 in the
    // picture.
    auto py = [&](double y) { return top - y; };
    panel(cr, 20, 90, w - 40, h - 120, 70, hex(0x3b2f9a), hex(0x1b1450), kRim, 10);
    // Constellation dots inside.
    Rng rng(9);
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(80, w - 80), y = rng.range(300, h - 200);
        cairo_arc(cr, x, y, rng.range(1.5, 4), 0, 2 * engine::kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.15, 0.45));
        cairo_fill(cr);
    }
    double rx = title.x - (self.x - self.w / 2), ry = py(title.y);
    // The ribbon is wider than the title's box by 100 at each side and taller by 15 above and
    // below, so the text has a margin.
    double rw = title.w + 200, rh = title.h + 30;
    // Ribbon tails.
    for (int s = -1; s <= 1; s += 2) {
        // For a ribbon 1000 wide a tail runs from 420 to 580 off the centre, with its notch at
        // 520. The ribbon itself ends at 500 and is painted later, so it hides where the tails
        // begin.
        cairo_move_to(cr, rx + s * rw * 0.42, ry - rh * 0.2);
        cairo_line_to(cr, rx + s * (rw * 0.58), ry - rh * 0.2);
        cairo_line_to(cr, rx + s * (rw * 0.52), ry + rh * 0.2);
        cairo_line_to(cr, rx + s * (rw * 0.58), ry + rh * 0.6);
        cairo_line_to(cr, rx + s * rw * 0.42, ry + rh * 0.6);
        cairo_close_path(cr);
        fillVertical(cr, ry - rh, ry + rh, hex(0xb02a78), hex(0x6a1248));
        strokeKeep(cr, 6, hex(0x3a0828));
        cairo_new_path(cr);
    }
    roundedRect(cr, rx - rw / 2, ry - rh / 2, rw, rh, rh * 0.4);
    fillVertical(cr, ry - rh / 2, ry + rh / 2, hex(0xff5fb0), hex(0xc2307c));
    strokeKeep(cr, 8, hex(0x5a0c38));
    cairo_new_path(cr);
    roundedRect(cr, rx - rw / 2 + 14, ry - rh / 2 + 10, rw - 28, rh * 0.35, rh * 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {
        // One star near each end of the ribbon, 50 in from the edge and level with its middle.
        starPath(cr, rx + s * (rw / 2 - 50), ry, 26, 11, 5);
        setColor(cr, kGold);
        cairo_fill(cr);
    }
}

// The bar is centred on the score text's layout position rather than on the frame, and the three
// star sockets sit where the hud_star frames do. Text, stars and bar therefore stay aligned when
// the layout moves them.
void scoreBar(cairo_t* cr, double w, double h) {
    const Element& self = element("hud_score_bar.png");
    double left = self.x - self.w / 2, top = self.y + self.h / 2;
    const Element& txt = element("score_ui_txt.png");
    double by = top - txt.y;
    // The corner radius is half the height of 120, which gives fully round ends.
    roundedRect(cr, 20, by - 60, w - 40, 120, 60);
    fillVertical(cr, by - 60, by + 60, hex(0x2b1f78), hex(0x150e40));
    strokeKeep(cr, 7, kRim);
    cairo_new_path(cr);
    for (int i = 1; i <= 3; ++i) {
        const Element& s = element("hud_star_" + std::to_string(i) + ".png");
        double sx = s.x - left, sy = top - s.y;
        // This disc is painted after the bar and is wider than the star, 0.56 of its width against
        // 0.44 for the socket, so each star gets its own round seat on top of the bar.
        cairo_arc(cr, sx, sy, s.w * 0.56, 0, 2 * engine::kPi);
        setColor(cr, hex(0x1b1450));
        cairo_fill_preserve(cr);
        strokeKeep(cr, 5, kRim);
        cairo_new_path(cr);
        goldStar(cr, sx, sy + 3, s.w * 0.44, true);
    }
    (void)h;
}

void goalsPanel(cairo_t* cr, double w, double h) {
    const Element& self = element("hud_goals_panel.png");
    double left = self.x - self.w / 2, top = self.y + self.h / 2;
    panel(cr, 10, 8, w - 20, h - 26, 56, hex(0x3b2f9a, 0.92), hex(0x1b1450, 0.92), kRim, 7);
    // One round seat for each goal position in the play layout, turned from layout to picture
    // coordinates in the same way as in scoreBar. More positions in the layout give more seats
    // without a change here.
    for (auto [x, y] : playLayout().goalIcons) {
        double cx = x - left, cy = top - y;
        cairo_arc(cr, cx, cy, 70, 0, 2 * engine::kPi);
        fillRadial(cr, cx, cy, 70, hex(0x5a4ad0, 0.6), hex(0x120a36, 0.6));
        cairo_new_path(cr);
    }
}

// The gold disc is painted first and the dark one at 0.8 r over it, which leaves a gold ring.
void movesPanel(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.46;
    cairo_arc(cr, cx, cy + 8, r, 0, 2 * engine::kPi);
    cairo_set_source_rgba(cr, 0.02, 0, 0.1, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
    glossyFill(cr, cx, cy, r, kGold, 8);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * engine::kPi);
    fillRadial(cr, cx, cy - r * 0.3, r, hex(0x4a3bb5), hex(0x160f48));
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * engine::kPi / 6;
        // The twelve studs stand 30 degrees apart at 0.9 r, the middle of the ring. With r = 100
        // the ring runs from 80 to 100 and the studs sit at 90.
        cairo_arc(cr, cx + r * 0.9 * std::cos(a), cy + r * 0.9 * std::sin(a), 5, 0,
                  2 * engine::kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
}

void mascotPad(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h * 0.5, w * 0.5, hex(0x6adfff, 0.35));
    // The ellipse is a unit circle built under a scaled transform. Restoring before painting keeps
    // the path's shape but brings back even units, so the 5-wide outline has the same thickness
    // all round. It is 0.3 h high each way, from 0.2 h to 0.8 h, which is the span given to the
    // gradient below.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.5);
    cairo_scale(cr, w * 0.42, h * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
    cairo_restore(cr);
    fillVertical(cr, h * 0.2, h * 0.8, hex(0x9aa8d8), hex(0x4a5380));
    strokeKeep(cr, 5, hex(0x8fe3ff));
    cairo_new_path(cr);
}

// Draws a round seat with the booster's icon on it. The icon's size is its full width, so 1.55 r
// reaches 0.775 r from the centre and stays inside the disc. The name has to be one that
// drawPrizeIcon knows, or the seat stays empty.
void boosterButton(cairo_t* cr, const std::string& booster, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.45;
    cairo_arc(cr, cx, cy + 8, r, 0, 2 * engine::kPi);
    cairo_set_source_rgba(cr, 0.02, 0, 0.1, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
    fillRadial(cr, cx, cy - r * 0.4, r * 1.2, hex(0x6c5ce7), hex(0x251a6e));
    strokeKeep(cr, 8, kRim);
    cairo_new_path(cr);
    drawPrizeIcon(cr, booster, cx, cy, r * 1.55);
}

void checkerBoxes(cairo_t* cr, double w, double h) {
    const Element& self = element("checker_boxes.png");
    double left = self.x - self.w / 2, top = self.y + self.h / 2;
    panel(cr, 10, 8, w - 20, h - 26, 50, hex(0x2f2486, 0.9), hex(0x1a1250, 0.9), kRim, 6);
    // The boxes take their places and sizes from the switched-on frames, so a tick shown there
    // falls on its box. The order matters: the icons below are chosen by index, 0 for music, 1 for
    // sounds and 2 for notifications.
    const char* on[3] = {"music_on.png", "sounds_on.png", "notif_on.png"};
    for (int i = 0; i < 3; ++i) {
        const Element& e = element(on[i]);
        double cx = e.x - left, cy = top - e.y;
        roundedRect(cr, cx - e.w / 2, cy - e.h / 2, e.w, e.h, 30);
        setColor(cr, hex(0x120a36));
        cairo_fill_preserve(cr);
        strokeKeep(cr, 6, hex(0x6a5bd8));
        cairo_new_path(cr);
        // Row icon: a note, a speaker, a bell, faint in the empty box.
        cairo_save(cr);
        setColor(cr, hex(0x6a5bd8, 0.9));
        if (i == 0) {
            cairo_arc(cr, cx - 18, cy + 28, 18, 0, 2 * engine::kPi);
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 4, cy - 40, 9, 70);
            cairo_fill(cr);
            cairo_rectangle(cr, cx - 4, cy - 40, 40, 12);
            cairo_fill(cr);
        } else if (i == 1) {
            cairo_move_to(cr, cx - 40, cy - 16);
            cairo_line_to(cr, cx - 18, cy - 16);
            cairo_line_to(cr, cx + 12, cy - 40);
            cairo_line_to(cr, cx + 12, cy + 40);
            cairo_line_to(cr, cx - 18, cy + 16);
            cairo_line_to(cr, cx - 40, cy + 16);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, cx - 36, cy + 24);
            cairo_curve_to(cr, cx - 30, cy - 40, cx + 30, cy - 40, cx + 36, cy + 24);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy + 32, 9, 0, 2 * engine::kPi);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

// The lit state of a settings box: a green tile with a tick. The tick is one path with a bend, so
// a single stroke draws it without a seam.
Painter switchOn() {
    return [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 6, 6, w - 12, h - 12, 30);
        glossyFill(cr, w / 2, h / 2, w / 2, hex(0x35d07f), 6);
        cairo_move_to(cr, w * 0.25, h * 0.52);
        cairo_line_to(cr, w * 0.44, h * 0.7);
        cairo_line_to(cr, w * 0.76, h * 0.3);
        strokeKeep(cr, w * 0.12, hex(0xffffff));
        cairo_new_path(cr);
    };
}

void lotterySign(cairo_t* cr, double w, double h) {
    const Element& self = element("daily_lottery_sign.png");
    const Element& wheel = element("daily_lottery_wheel.png");
    double top = self.y + self.h / 2;
    // The upper edge of the wheel's frame, measured in this sign's picture. With the sign's top at
    // 1000 and a wheel 600 high centred on y 400, the wheel starts at 1000 - 700 = 300, and the
    // pointer's tip below ends at 294.
    double wheelTop = top - (wheel.y + wheel.h / 2);
    // Board.
    panel(cr, 40, 20, w - 80, h * 0.6, 70, hex(0xff5fb0), hex(0xa0205e), hex(0xffe27a), 10);
    for (int i = 0; i < 14; ++i) {
        // Fourteen lamps have thirteen gaps between them, hence the 13, and the first and last
        // stand 90 in from the sides. The two rows lie 30 inside the board, whose edges are at 20
        // and 0.6 h + 20.
        double x = 90 + i * (w - 180) / 13.0;
        for (double y : {50.0, h * 0.6 - 10}) {
            cairo_arc(cr, x, y, 12, 0, 2 * engine::kPi);
            fillRadial(cr, x, y, 12, hex(0xffffff), hex(0xffd84a));
            cairo_new_path(cr);
        }
    }
    for (int i = 0; i < 5; ++i) {
        // Five stars 150 apart around the middle. The odd ones hang 20 lower than the even ones,
        // and the centre star is the largest.
        double x = w / 2 + (i - 2) * 150, y = h * 0.3 + ((i % 2) ? 10 : -10);
        goldStar(cr, x, y, i == 2 ? 78 : 54, false);
    }
    // Pointer hanging down to the wheel's rim.
    double px = w / 2, tip = wheelTop - 6;
    // The pointer starts 10 above the board's lower edge and is painted after the board, so no gap
    // shows between them.
    cairo_move_to(cr, px - 60, h * 0.6 + 10);
    cairo_line_to(cr, px + 60, h * 0.6 + 10);
    cairo_line_to(cr, px, tip);
    cairo_close_path(cr);
    glossyFill(cr, px, (h * 0.6 + tip) / 2, 80, hex(0xffd84a), 6);
}

// Takes the wheel's centre and radius from the layout, so the backing stays behind the wheel when
// either element moves. The stand goes first, since the discs must cover its upper end.
void wheelBack(cairo_t* cr, double w, double h) {
    const Element& self = element("daily_lottery_wheel_back.png");
    const Element& wheel = element("daily_lottery_wheel.png");
    double left = self.x - self.w / 2, top = self.y + self.h / 2;
    double cx = wheel.x - left, cy = top - wheel.y, r = wheel.w / 2;
    // Stand.
    cairo_move_to(cr, cx - 80, cy);
    cairo_line_to(cr, cx + 80, cy);
    cairo_line_to(cr, cx + 260, h - 20);
    cairo_line_to(cr, cx - 260, h - 20);
    cairo_close_path(cr);
    fillVertical(cr, cy, h, hex(0x6c5ce7), hex(0x2a1f78));
    strokeKeep(cr, 8, hex(0x140c40));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + 70, 0, 2 * engine::kPi);
    glossyFill(cr, cx, cy, r + 70, hex(0xc2307c), 8);
    // The dark disc is 20 wider than the wheel all round and the coloured one 70 wider. That
    // leaves a band 50 wide outside the dark edge.
    cairo_arc(cr, cx, cy, r + 20, 0, 2 * engine::kPi);
    setColor(cr, hex(0x2a0c2a));
    cairo_fill(cr);
    (void)w;
}

// Paints six wedges with a prize in each, then the gold rim and the hub on top to cover the outer
// edges and the point where the wedges meet. The prizes and colours arrays are read with the same
// index, so they have to be reordered together.
void wheel(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    // Segments clockwise from the pointer: rocket, live, gun, bomb, dynamite, three lives.
    const char* prizes[6] = {"rocket", "live", "gun", "bomb", "dynamite", "three_lives"};
    const Rgba colours[6] = {hex(0x3f7cff), hex(0xff5f8a), hex(0x35c46a),
                             hex(0xffb13a), hex(0xa64dff), hex(0xff6a3a)};
    for (int i = 0; i < 6; ++i) {
        // Segment 0 is centred straight up. Cairo's y points down, so growing angles turn
        // clockwise: segment 1 is centred at -30 degrees and covers -60 to 0.
        double mid = -engine::kPi / 2 + i * engine::kPi / 3;  // screen angle, clockwise
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, mid - engine::kPi / 6, mid + engine::kPi / 6);
        cairo_close_path(cr);
        fillRadial(cr, cx, cy, r, lighter(colours[i], 0.35), colours[i]);
        strokeKeep(cr, 10, hex(0xffffff));
        cairo_new_path(cr);
        double ix = cx + r * 0.63 * std::cos(mid), iy = cy + r * 0.63 * std::sin(mid);
        cairo_save(cr);
        cairo_translate(cr, ix, iy);
        // Turns each icon so that its top faces the rim. The rocket at the top is not turned at
        // all and the bomb at the bottom is upside down, so a prize stands upright once its
        // segment has come round to the pointer.
        cairo_rotate(cr, mid + engine::kPi / 2);
        drawPrizeIcon(cr, prizes[i], 0, 0, r * 0.42);
        cairo_restore(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
    strokeKeep(cr, 16, hex(0xffe27a));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.14, 0, 2 * engine::kPi);
    glossyFill(cr, cx, cy, r * 0.14, hex(0xffd84a), 6);
    starPath(cr, cx, cy, r * 0.08, r * 0.04, 5);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

// A glow over the whole frame width with a small bright core at 0.22 of the width. The core fades
// from white to the bulb's colour, so it looks lit from within.
Painter bulb(Rgba c) {
    return [c](cairo_t* cr, double w, double h) {
        glow(cr, w / 2, h / 2, w / 2, withAlpha(c, 0.8));
        cairo_arc(cr, w / 2, h / 2, w * 0.22, 0, 2 * engine::kPi);
        fillRadial(cr, w / 2, h / 2, w * 0.22, hex(0xffffff), c);
        cairo_new_path(cr);
    };
}

void rays(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    cairo_save(cr);
    // The sixteen wedges are gathered into one path and filled once. Each is 0.18 radians wide,
    // about 10 degrees, and they start 22.5 degrees apart, so there are clear gaps between them.
    for (int i = 0; i < 16; ++i) {
        double a = i * engine::kPi / 8;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.85, 0.4, 0.45);
    // The colour is fully transparent at the radius where the wedges end, so the rays fade away
    // with no visible rim.
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    glow(cr, cx, cy, r * 0.5, hex(0xfff2b0, 0.6));
}

void cup(cairo_t* cr, double w, double h) {
    double cx = w / 2;
    glow(cr, cx, h * 0.4, w * 0.5, hex(0xfff2b0, 0.4));
    // Handles.
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * w * 0.32, h * 0.28, w * 0.14, 0, 2 * engine::kPi);
        cairo_arc_negative(cr, cx + s * w * 0.32, h * 0.28, w * 0.08, 2 * engine::kPi, 0);
        glossyFill(cr, cx + s * w * 0.32, h * 0.28, w * 0.14, kGold, 5);
    }
    cairo_move_to(cr, cx - w * 0.36, h * 0.1);
    cairo_line_to(cr, cx + w * 0.36, h * 0.1);
    cairo_curve_to(cr, cx + w * 0.36, h * 0.5, cx + w * 0.15, h * 0.58, cx + w * 0.08, h * 0.6);
    cairo_line_to(cr, cx + w * 0.08, h * 0.72);
    cairo_line_to(cr, cx - w * 0.08, h * 0.72);
    cairo_line_to(cr, cx - w * 0.08, h * 0.6);
    cairo_curve_to(cr, cx - w * 0.15, h * 0.58, cx - w * 0.36, h * 0.5, cx - w * 0.36, h * 0.1);
    cairo_close_path(cr);
    glossyFill(cr, cx, h * 0.35, w * 0.4, kGold, 6);
    // The foot starts at 0.72 h, exactly where the stem ends, so the two must be moved together.
    roundedRect(cr, cx - w * 0.28, h * 0.72, w * 0.56, h * 0.2, 18);
    glossyFill(cr, cx, h * 0.82, w * 0.3, hex(0x8a4a20), 5);
    starPath(cr, cx, h * 0.3, w * 0.12, w * 0.055, 5);
    setColor(cr, hex(0xfff6d0));
    cairo_fill(cr);
}

void ribbon(cairo_t* cr, double w, double h) {
    for (int s = -1; s <= 1; s += 2) {
        // On a width of 1000 the right tail runs from 860 to 992 with its notch at 942. The body
        // painted later ends at 880, so it covers the inner edge of the tail.
        double x0 = w / 2 + s * w * 0.36, x1 = w / 2 + s * (w / 2 - 8);
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, x1, h * 0.3);
        cairo_line_to(cr, x1 - s * 50, h * 0.6);
        cairo_line_to(cr, x1, h * 0.92);
        cairo_line_to(cr, x0, h * 0.92);
        cairo_close_path(cr);
        fillVertical(cr, 0, h, hex(0xd0305a), hex(0x801030));
        strokeKeep(cr, 6, hex(0x4a0818));
        cairo_new_path(cr);
    }
    roundedRect(cr, w * 0.12, h * 0.08, w * 0.76, h * 0.7, 40);
    fillVertical(cr, 0, h * 0.8, hex(0xff5a7a), hex(0xc0204a));
    strokeKeep(cr, 7, hex(0x5a0820));
    cairo_new_path(cr);
}

void badgesDisplay(cairo_t* cr, double w, double h) {
    panel(cr, 10, 10, w - 20, h - 30, (h - 30) / 2, hex(0x241a6a, 0.9), hex(0x120a36, 0.9), kRim,
          6);
    for (int i = 0; i < 7; ++i) {
        // The spacing of 199 is fixed and does not follow the frame's width. The outer sockets end
        // 3 * 199 + 78 = 675 from the middle, so the row takes 1350 in all and needs a frame wider
        // than that.
        double x = w / 2 + (i - 3) * 199;
        cairo_arc(cr, x, h / 2 - 10, 78, 0, 2 * engine::kPi);
        setColor(cr, hex(0x0a0626, 0.5));
        cairo_fill(cr);
    }
}

// Icons first, box second: the box hides the lower parts of the icons, so they seem to stick out
// of it. The boosters stand at 0.2, 0.4, 0.6 and 0.8 of the width, tilted by -0.3, -0.1, 0.1 and
// 0.3 radians like a fan. The list of boosters must hold at least four names.
void boosterPack(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 4; ++i) {
        double x = w * (0.2 + 0.2 * i), y = h * 0.32 + (i % 2) * 14;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, (i - 1.5) * 0.2);
        drawPrizeIcon(cr, boosters()[i], 0, 0, w * 0.3);
        cairo_restore(cr);
    }
    cairo_move_to(cr, w * 0.06, h * 0.42);
    cairo_line_to(cr, w * 0.94, h * 0.42);
    cairo_line_to(cr, w * 0.86, h * 0.96);
    cairo_line_to(cr, w * 0.14, h * 0.96);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.42, h, hex(0x35c4e0), hex(0x1a6a9a));
    strokeKeep(cr, 6, hex(0x0a2a40));
    cairo_new_path(cr);
    starPath(cr, w / 2, h * 0.68, h * 0.16, h * 0.07, 5);
    setColor(cr, kGold);
    cairo_fill(cr);
}

// Draws the trail through the six level slots of one map page, first as two wide faint strokes and
// then as a bright dotted line. The element passed in only sets the origin, so two frames at
// different places still show parts of the same trail.
void pathBand(cairo_t* cr, const Element& self, double w, double h) {
    double left = self.x - self.w / 2, top = self.y + self.h / 2;
    std::vector<std::pair<double, double>> pts;
    // The previous page's last slot and the next page's first slot make the band continuous.
    pts.push_back({element("map_position_6.png").x - left,
                   top - (element("map_position_6.png").y - kDesignHeight)});
    for (int s = 1; s <= 6; ++s) {
        const Element& p = element("map_position_" + std::to_string(s) + ".png");
        pts.push_back({p.x - left, top - p.y});
    }
    pts.push_back({element("map_position_1.png").x - left,
                   top - (element("map_position_1.png").y + kDesignHeight)});
    auto curve = [&]() {
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i - 1];
            auto [x1, y1] = pts[i];
            // Both control points lie at the middle height, straight above or below the ends. Each
            // piece thus leaves and enters a slot vertically, and neighbouring pieces meet without
            // a corner.
            double my = (y0 + y1) / 2;
            cairo_curve_to(cr, x0, my, x1, my, x1, y1);
        }
    };
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // Cuts off the parts of the trail that belong to the neighbouring pages. cairo_clip also
    // clears the path, so the rectangle does not become part of the curve.
    cairo_clip(cr);
    curve();
    strokeKeep(cr, 120, hex(0x7a5cff, 0.16));
    strokeKeep(cr, 60, hex(0x9a8cff, 0.2));
    cairo_new_path(cr);
    curve();
    // Two units drawn and 46 skipped, so there is a mark every 48 units along the curve.
    double dash[2] = {2, 46};
    cairo_set_dash(cr, dash, 2, 0);
    strokeKeep(cr, 18, hex(0xfff2b0, 0.85));
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Lays soft puffs of colour over one another, each with its own mix of the two colours. wispy
// gives fewer, wide and flat puffs for clouds, otherwise they are round. The seed fixes the
// picture, and the four frames that use this pass different ones.
void nebula(cairo_t* cr, double w, double h, uint64_t seed, Rgba a, Rgba b, bool wispy) {
    Rng rng(seed);
    for (int i = 0; i < (wispy ? 9 : 14); ++i) {
        double x = rng.range(w * 0.25, w * 0.75), y = rng.range(h * 0.3, h * 0.7);
        double r = rng.range(0.15, 0.32) * std::min(w, h);
        // Each puff fades out before the canvas edge, so the trimmed frame has no hard edge.
        double rx = std::min(r * (wispy ? 2.2 : 1.0), std::min(x, w - x) - 2);
        // Take a canvas 1000 by 800 with r = 240 and x = 300: a wispy puff would be 528 wide each
        // way but is held to 298. Both radii must stay above zero, as cairo cannot use a zero
        // scale. The ranges for x and y see to that on a canvas more than 8 wide and 7 high.
        double ry = std::min(r * (wispy ? 0.6 : 1.0), std::min(y, h - y) - 2);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        Rgba c = mix(a, b, rng.uniform());
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.32);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        // Filled while the scale is still in force, so the gradient is stretched into the same
        // ellipse as the circle and reaches zero exactly at its edge.
        cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

// The star's number picks its colour in turn: 1 is warm yellow, 2 white, 3 pale blue, then again
// from the start. The inner radius is a sixth of the outer one, which gives four thin spikes.
Painter twinkle(int n) {
    return [n](cairo_t* cr, double w, double h) {
        Rgba c = n % 3 == 0 ? hex(0xbfe4ff) : (n % 3 == 1 ? hex(0xfff2b0) : hex(0xffffff));
        glow(cr, w / 2, h / 2, w / 2, withAlpha(c, 0.5));
        starPath(cr, w / 2, h / 2, w * 0.48, w * 0.08, 4);
        setColor(cr, c);
        cairo_fill(cr);
    };
}

void loadFrame(cairo_t* cr, double w, double h) {
    roundedRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2);
    roundedRect(cr, 22, 19, w - 44, h - 38, (h - 38) / 2);
    // With the even-odd rule the area inside both rounded boxes is left out, so only a rim is
    // painted, 16 wide at the ends and 13 above and below. The rule is part of the context's
    // state, so it is set back afterwards, or later shapes on this context would be filled by it
    // too.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    glossyFill(cr, w / 2, h / 2, h, hex(0xffc83a), 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void wordArt(cairo_t* cr, const std::string& text, double w, double h, Rgba top, Rgba bottom) {
    // Seeded by the length of the text, so a word gets the same sparkles on each run, and two
    // words of equal length would share a pattern. The sparkles are drawn before the text, so the
    // letters lie over them.
    Rng rng(text.size());
    for (int i = 0; i < 8; ++i) {
        double x = rng.range(w * 0.05, w * 0.95), y = rng.range(h * 0.1, h * 0.9);
        starPath(cr, x, y, rng.range(12, 26), 5, 4);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.9);
        cairo_fill(cr);
    }
    outlinedText(cr, text, w / 2, h / 2, h * 0.62, w * 0.92, top, bottom, hex(0x2a0c5a), h * 0.035);
}

// The table from frame name to painter. It is built once, on the first call, and then only read,
// so the reference stays valid until the program ends. Keys must match the frame names to the
// letter, as uiPainter looks for an exact match.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> kTable = [] {
        std::map<std::string, Painter> m;
        // Play screen.
        m["hud_goals_panel.png"] = goalsPanel;
        m["hud_moves_panel.png"] = movesPanel;
        m["hud_score_bar.png"] = scoreBar;
        m["score_ui_txt.png"] = marker();
        for (int i = 1; i <= 3; ++i) m["hud_star_" + std::to_string(i) + ".png"] = star(false);
        m["hud_mascot_pad.png"] = mascotPad;
        m["UI_character.png"] = marker();
        m["button_home.png"] = roundButton(hex(0x2f9df0), false, iconHome);
        m["button_home_down.png"] = roundButton(hex(0x2f9df0), true, iconHome);
        m["icon_checked.png"] =
            roundButton(hex(0x35d07f), false, [](cairo_t* cr, double cx, double cy, double r) {
                cairo_move_to(cr, cx - r * 0.45, cy);
                cairo_line_to(cr, cx - r * 0.1, cy + r * 0.35);
                cairo_line_to(cr, cx + r * 0.5, cy - r * 0.35);
                strokeKeep(cr, r * 0.25, hex(0xffffff));
                cairo_new_path(cr);
            });
        m["hud_booster_bar.png"] = glassPanel(90, hex(0x3b2f9a, 0.92), hex(0x1b1450, 0.92));
        for (int i = 0; i < 4; ++i) {
            // A copy made for this pass of the loop. The painter below captures it by value
            // because it runs long after the loop is over.
            std::string b = boosters()[i];
            m["booster_" + b + ".png"] = [b](cairo_t* cr, double w, double h) {
                boosterButton(cr, b, w, h);
            };
            // The numbers in these names start at 1 and have two digits, so i = 0 gives
            // booster_display_01.png.
            m[fmt("booster_display_%02d.png", i + 1)] = [](cairo_t* cr, double w, double h) {
                roundedRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2);
                fillVertical(cr, 6, h - 6, hex(0x1b1450), hex(0x0c0830));
                strokeKeep(cr, 5, kGold);
                cairo_new_path(cr);
            };
            m[fmt("button_plus_%02d.png", i + 1)] = roundButton(hex(0x35d07f), false, iconPlus);
            m[fmt("button_plus_%02d_down.png", i + 1)] = roundButton(hex(0x35d07f), true, iconPlus);
        }
        // Popups.
        m["window_base.png"] = windowBase;
        m["title_txt.png"] = marker();
        m["button_x.png"] = roundButton(hex(0xff4a5a), false, iconX);
        m["button_x_down.png"] = roundButton(hex(0xff4a5a), true, iconX);
        m["stars_frame.png"] = [](cairo_t* cr, double w, double h) {
            const Element& self = element("stars_frame.png");
            // The sockets are placed from the layout of the window_star frames, so the gold stars
            // shown over this frame meet their hollows.
            double left = self.x - self.w / 2, top = self.y + self.h / 2;
            roundedRect(cr, 20, h * 0.3, w - 40, h * 0.55, h * 0.27);
            fillVertical(cr, h * 0.3, h * 0.85, hex(0x160f48), hex(0x0c0830));
            strokeKeep(cr, 6, kRim);
            cairo_new_path(cr);
            for (int i = 1; i <= 3; ++i) {
                const Element& s = element("window_star_" + std::to_string(i) + ".png");
                goldStar(cr, s.x - left, top - s.y, s.w * 0.42, true);
            }
        };
        for (int i = 1; i <= 3; ++i) m["window_star_" + std::to_string(i) + ".png"] = star(false);
        m["score_txt.png"] = [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2);
            fillVertical(cr, 6, h - 6, hex(0x120a36, 0.8), hex(0x241a6a, 0.8));
            strokeKeep(cr, 4, hex(0x6a5bd8));
            cairo_new_path(cr);
        };
        m["window_large.png"] = [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 8, 8, w - 16, h - 16, 50);
            fillVertical(cr, 8, h - 8, hex(0x150e40, 0.85), hex(0x2a1f78, 0.85));
            strokeKeep(cr, 5, hex(0x6a5bd8));
            cairo_new_path(cr);
        };
        m["window_small.png"] = glassPanel(60);
        m["content_txt_large.png"] = marker();
        m["content_pixel.png"] = marker();
        m["shadow.png"] = [](cairo_t* cr, double w, double h) {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            // The gradient is drawn inside the stretched transform, so it becomes an ellipse that
            // fades to nothing 2 short of the frame's edges.
            cairo_scale(cr, w / 2 - 2, h / 2 - 2);
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.02, 0, 0.08, 0.6);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0, 0.08, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, 0, 0, 1, 0, 2 * engine::kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        };
        const std::pair<const char*, uint32_t> buttons[] = {{"button_1", 0x35c46a},
                                                            {"button_2", 0x35c46a},
                                                            {"button_3", 0xff8a2a},
                                                            {"button_4", 0x2f9df0},
                                                            {"daily_lottery_button", 0x35c46a},
                                                            {"daily_lottery_button_1", 0xff8a2a},
                                                            {"daily_lottery_button_2", 0xa64dff},
                                                            {"splash_play_button", 0x35c46a},
                                                            {"trophy_button", 0x35c46a}};
        // Each row makes two frames, the plain one and its _down twin, from the same colour. A new
        // button of this look needs only a row above.
        for (auto [name, colour] : buttons) {
            m[std::string(name) + ".png"] = button(hex(colour), false);
            m[std::string(name) + "_down.png"] = button(hex(colour), true);
        }
        // Settings.
        m["checker_boxes.png"] = checkerBoxes;
        for (const char* n : {"music_on.png", "sounds_on.png", "notif_on.png"}) m[n] = switchOn();
        for (const char* n : {"music_txt.png", "sounds_txt.png", "notifications_txt.png"})
            m[n] = marker();
        for (const vantile::Language& l : vantile::kLanguages)
            m[vantile::flagFrame(l.code)] = [flag = l.flag](cairo_t* cr, double w, double h) {
                drawFlag(cr, flag, w, h);
            };
        // Map top bar.
        m["UI_map_lives.png"] = [](cairo_t* cr, double w, double h) {
            roundedRect(cr, w * 0.25, h * 0.22, w * 0.7, h * 0.56, h * 0.28);
            fillVertical(cr, h * 0.22, h * 0.78, hex(0x2b1f78), hex(0x150e40));
            strokeKeep(cr, 6, kRim);
            cairo_new_path(cr);
            for (int i = 0; i < 3; ++i) {
                heartPath(cr, w * (0.56 + 0.13 * i), h * 0.52, h * 0.13);
                glossyFill(cr, w * (0.56 + 0.13 * i), h * 0.5, h * 0.13, hex(0xff4a6a, 0.8), 2);
            }
        };
        // Works like roundButton with a heart as the face: pressed, it moves down 4 and takes a
        // darker red. It has no shadow beneath it.
        auto heartButton = [](bool pressed) {
            return [pressed](cairo_t* cr, double w, double h) {
                double s = std::min(w, h) * 0.44;
                heartPath(cr, w / 2, h / 2 + (pressed ? 4 : 0), s);
                glossyFill(cr, w / 2, h / 2, s, pressed ? hex(0xc02a48) : hex(0xff3a5a), 7);
            };
        };
        m["UI_map_lives_button.png"] = heartButton(false);
        m["UI_map_lives_button_down.png"] = heartButton(true);
        m["UI_lives_txt.png"] = marker();
        m["UI_map_settings.png"] = ring(hex(0x8fe3ff));
        m["UI_map_settings_button.png"] = roundButton(hex(0x6a5bd8), false, iconGear);
        m["UI_map_settings_button_down.png"] = roundButton(hex(0x6a5bd8), true, iconGear);
        m["UI_map_trophy.png"] = ring(kGold);
        m["UI_map_trophy_button.png"] = roundButton(hex(0x2f9df0), false, iconCup);
        m["UI_map_trophy_button_down.png"] = roundButton(hex(0x2f9df0), true, iconCup);
        m["UI_map_lottery.png"] = ring(hex(0xff5fb0));
        m["UI_map_lottery_button.png"] = roundButton(hex(0x2a1f78), false, miniWheel);
        m["UI_map_lottery_button_down.png"] = roundButton(hex(0x2a1f78), true, miniWheel);
        for (int n = 1; n <= 12; ++n) m[fmt("UI_map_light_%d.png", n)] = bulb(hex(0xffe27a));
        // Map page.
        for (int n = 1; n <= 6; ++n) m[fmt("map_position_%d.png", n)] = marker();
        m["path_nebula_1.png"] = [](cairo_t* cr, double w, double h) {
            // The frame looks up its own layout entry to find its origin. The name here has to be
            // the same as the key, or the trail would be shifted.
            pathBand(cr, element("path_nebula_1.png"), w, h);
        };
        m["path_nebula_2.png"] = [](cairo_t* cr, double w, double h) {
            pathBand(cr, element("path_nebula_2.png"), w, h);
        };
        m["nebula_1.png"] = [](cairo_t* cr, double w, double h) {
            nebula(cr, w, h, 11, hex(0xff4fa8), hex(0x7a5cff), false);
        };
        m["nebula_2.png"] = [](cairo_t* cr, double w, double h) {
            nebula(cr, w, h, 12, hex(0x3fd0ff), hex(0x5a3bff), false);
        };
        m["clouds_1.png"] = [](cairo_t* cr, double w, double h) {
            nebula(cr, w, h, 13, hex(0x9a8cff), hex(0xffffff), true);
        };
        m["clouds_2.png"] = [](cairo_t* cr, double w, double h) {
            nebula(cr, w, h, 14, hex(0xff8ac0), hex(0xbfe4ff), true);
        };
        for (int n = 1; n <= 60; ++n) m[fmt("star_%d.png", n)] = twinkle(n);
        // Lottery.
        m["daily_lottery_sign.png"] = lotterySign;
        m["daily_lottery_wheel_back.png"] = wheelBack;
        m["daily_lottery_wheel.png"] = wheel;
        m["daily_lottery_vokra.png"] = marker();
        for (int n = 1; n <= 12; ++n) m[fmt("bulb_on_%d.png", n)] = bulb(hex(0xfff27a));
        for (const std::string& p : prizes())
            m["daily_lottery_" + p + ".png"] = [p](cairo_t* cr, double w, double h) {
                glow(cr, w / 2, h / 2, w * 0.5, hex(0xfff2b0, 0.45));
                drawPrizeIcon(cr, p, w / 2, h / 2, std::min(w, h) * 0.86);
            };
        // Trophy room.
        m["trophy_rays.png"] = rays;
        m["trophy_head_cup.png"] = cup;
        m["trophy_ribbon.png"] = ribbon;
        for (const char* n :
             {"trophy_total_score_txt.png", "trophy_score_count_txt.png",
              "trophy_challenge_title_txt.png", "trophy_challenge_description_txt.png",
              "trophy_challenge_progress_txt.png", "trophy_badge_position.png"})
            m[n] = marker();
        m["trophy_challenge_badges_display.png"] = badgesDisplay;
        m["trophy_challenge_area.png"] = glassPanel(60);
        m["trophy_booster_pack.png"] = boosterPack;
        for (int id = 1; id <= 7; ++id)
            m[fmt("trophy_icon_%02d.png", id)] = [id](cairo_t* cr, double w, double h) {
                double r = std::min(w, h) * 0.46;
                cairo_arc(cr, w / 2, h / 2, r, 0, 2 * engine::kPi);
                fillRadial(cr, w / 2, h / 2 - r * 0.3, r * 1.2, hex(0x6c5ce7), hex(0x1b1450));
                strokeKeep(cr, 7, kRim);
                cairo_new_path(cr);
                // The picture's size of 1.2 r reaches 0.6 r from the centre, so it stays clear of
                // the outline.
                drawBadgePicture(cr, badgePicture(id), w / 2, h / 2, r * 1.2);
            };
        // Splash.
        m["splash_load_frame.png"] = loadFrame;
        m["splash_load_bg.png"] = [](cairo_t* cr, double w, double h) {
            // The same inset and rounding as splash_load.png below, so the bar covers this
            // background exactly when both have the same size and place.
            roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
            setColor(cr, hex(0x0c0830, 0.9));
            cairo_fill(cr);
        };
        m["splash_load.png"] = [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.25, 0.85, 1.0);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.4, 1.0);
            cairo_set_source(cr, p);
            // The path is kept only to be cleared two lines on. The pattern is released here by
            // its creator, while the context holds its own reference for as long as it is the
            // source.
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_new_path(cr);
            roundedRect(cr, 10, 6, w - 20, h * 0.35, h * 0.17);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_fill(cr);
        };
        m["splash_play.png"] = [](cairo_t* cr, double w, double h) {
            glow(cr, w / 2, h / 2, std::min(w, h) * 0.5, hex(0xfff2b0, 0.55));
            for (int i = 0; i < 10; ++i) {
                // Ten sparkles 36 degrees apart on an ellipse that follows the frame's shape.
                double a = i * engine::kPi / 5;
                starPath(cr, w / 2 + std::cos(a) * w * 0.44, h / 2 + std::sin(a) * h * 0.42, 18, 6,
                         4);
                setColor(cr, hex(0xffffff, 0.9));
                cairo_fill(cr);
            }
        };
        // Praise words and the victory banner.
        m["txt_you_won.png"] = [](cairo_t* cr, double w, double h) {
            wordArt(cr, "YOU WON!", w, h, hex(0xfff27a), hex(0xff8a1f));
        };
        m["txt_great.png"] = [](cairo_t* cr, double w, double h) {
            wordArt(cr, "GREAT!", w, h, hex(0x9dff6a), hex(0x1fb05a));
        };
        m["txt_cosmically.png"] = [](cairo_t* cr, double w, double h) {
            wordArt(cr, "COSMIC!", w, h, hex(0xbfe4ff), hex(0x4a7cff));
        };
        m["txt__futuristic.png"] = [](cairo_t* cr, double w, double h) {
            wordArt(cr, "FUTURISTIC!", w, h, hex(0xffb0e8), hex(0xb040ff));
        };
        return m;
    }();
    return kTable;
}

}  // namespace

// Returns a copy of the table's painter. A name without one still gets a painter, the faint
// marker, so a missing entry shows up as a log line and a pale box rather than a stop.
Painter uiPainter(const std::string& frameName) {
    auto it = painters().find(frameName);
    if (it != painters().end()) return it->second;
    std::fprintf(stderr, "ARTGEN: no painter for %s, drawing a marker\n", frameName.c_str());
    return marker();
}

// Builds the button from a fixed shadow, a body and a highlight. The body starts at 6, or at 12
// when pressed, against 16 for the shadow, so pressing brings it closer to its shadow without
// covering it whole. The frame must be wider than 60, since the highlight takes 30 off each side.
void drawButton(cairo_t* cr, double w, double h, Rgba c, bool pressed) {
    double dy = pressed ? 6 : 0;
    roundedRect(cr, 10, 16, w - 20, h - 26, (h - 26) * 0.42);
    cairo_set_source_rgba(cr, 0.02, 0, 0.12, 0.5);
    cairo_fill(cr);
    Rgba body = pressed ? darker(c, 0.2) : c;
    roundedRect(cr, 10, 6 + dy, w - 20, h - 26, (h - 26) * 0.42);
    // The gradient covers exactly the body: it starts at 6 + dy and ends h - 26 further down,
    // which is h - 20 + dy.
    fillVertical(cr, 6 + dy, h - 20 + dy, lighter(body, 0.25), darker(body, 0.2));
    // Made from the unpressed colour, so the outline is the same in both states.
    strokeKeep(cr, 7, darker(c, 0.6));
    cairo_new_path(cr);
    roundedRect(cr, 30, 16 + dy, w - 60, (h - 26) * 0.38, (h - 26) * 0.19);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.18 : 0.32);
    cairo_fill(cr);
}

// Draws one prize or booster, centred on cx, cy, in a square of the given size. s is half of that
// size, and the shapes are written as fractions of it. A name that matches no branch draws nothing
// and gives no warning.
void drawPrizeIcon(cairo_t* cr, const std::string& name, double cx, double cy, double size) {
    double s = size / 2;
    if (name == "rocket") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The rocket is described standing upright around the origin and then turned by 45
        // degrees, so its nose points to the upper right. The flame and the fins come first
        // because the hull has to cover their inner parts.
        cairo_rotate(cr, engine::kPi / 4);
        glow(cr, 0, s * 0.75, s * 0.35, hex(0xffb13a, 0.9));
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * s * 0.2, s * 0.15);
            cairo_line_to(cr, side * s * 0.45, s * 0.55);
            cairo_line_to(cr, side * s * 0.2, s * 0.5);
            cairo_close_path(cr);
            glossyFill(cr, side * s * 0.3, s * 0.4, s * 0.25, hex(0xe8453c), s * 0.03);
        }
        cairo_move_to(cr, 0, -s * 0.85);
        cairo_curve_to(cr, s * 0.35, -s * 0.5, s * 0.28, s * 0.3, s * 0.2, s * 0.55);
        cairo_line_to(cr, -s * 0.2, s * 0.55);
        cairo_curve_to(cr, -s * 0.28, s * 0.3, -s * 0.35, -s * 0.5, 0, -s * 0.85);
        cairo_close_path(cr);
        glossyFill(cr, 0, 0, s * 0.6, hex(0xeef2ff), s * 0.04);
        cairo_arc(cr, 0, -s * 0.2, s * 0.12, 0, 2 * engine::kPi);
        glossyFill(cr, 0, -s * 0.2, s * 0.12, hex(0x3aa0ff), s * 0.025);
        cairo_restore(cr);
    } else if (name == "gun") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.35);
        // The grip goes in before the barrel, which covers its top end. The whole gun is turned
        // 0.35 radians anticlockwise, so the muzzle at the right points a little upwards.
        roundedRect(cr, -s * 0.3, s * 0.0, s * 0.3, s * 0.6, s * 0.08);
        glossyFill(cr, -s * 0.15, s * 0.3, s * 0.3, hex(0x6b4cc2), s * 0.03);
        roundedRect(cr, -s * 0.55, -s * 0.3, s * 1.0, s * 0.38, s * 0.18);
        glossyFill(cr, -s * 0.05, -s * 0.1, s * 0.5, hex(0x35c4e0), s * 0.035);
        for (int i = 0; i < 3; ++i) {
            // Three rings towards the muzzle's tip, at 0.52, 0.64 and 0.76 of s, shrinking from
            // 0.1 to 0.06.
            cairo_arc(cr, s * (0.52 + i * 0.12), -s * 0.11, s * (0.1 - i * 0.02), 0,
                      2 * engine::kPi);
            glossyFill(cr, s * 0.55, -s * 0.11, s * 0.1, hex(0x9dff6a), s * 0.02);
        }
        glow(cr, s * 0.85, -s * 0.11, s * 0.22, hex(0x9dff6a, 0.9));
        cairo_restore(cr);
    } else if (name == "bomb") {
        // The fuse starts inside the area of the metal cap. The cap is painted last and hides that
        // end, so the fuse seems to come out of it.
        cairo_move_to(cr, cx + s * 0.25, cy - s * 0.5);
        cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.8, cx + s * 0.65, cy - s * 0.65, cx + s * 0.7,
                       cy - s * 0.82);
        strokeKeep(cr, s * 0.07, hex(0x5a4632));
        cairo_new_path(cr);
        glow(cr, cx + s * 0.7, cy - s * 0.82, s * 0.25, hex(0xffd84a));
        cairo_arc(cr, cx, cy + s * 0.08, s * 0.62, 0, 2 * engine::kPi);
        glossyFill(cr, cx, cy + s * 0.08, s * 0.62, hex(0x3a3f5a), s * 0.05);
        roundedRect(cr, cx + s * 0.08, cy - s * 0.62, s * 0.3, s * 0.2, s * 0.05);
        glossyFill(cr, cx + s * 0.2, cy - s * 0.5, s * 0.15, hex(0x8a90a8), s * 0.02);
    } else if (name == "dynamite") {
        for (int i = -1; i <= 1; ++i) {
            // The sticks are 0.3 s wide and 0.3 s apart, so they touch side by side. Together they
            // span 0.9 s, and the strap below is 1.0 s long, so it shows a little at both sides.
            roundedRect(cr, cx + i * s * 0.3 - s * 0.15, cy - s * 0.5, s * 0.3, s * 1.1, s * 0.1);
            glossyFill(cr, cx + i * s * 0.3, cy + s * 0.05, s * 0.35, hex(0xe8453c), s * 0.03);
        }
        cairo_rectangle(cr, cx - s * 0.5, cy + s * 0.05, s * 1.0, s * 0.16);
        setColor(cr, hex(0x5a4632));
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy - s * 0.5);
        cairo_curve_to(cr, cx + s * 0.1, cy - s * 0.75, cx + s * 0.3, cy - s * 0.7, cx + s * 0.35,
                       cy - s * 0.88);
        strokeKeep(cr, s * 0.06, hex(0x5a4632));
        cairo_new_path(cr);
        glow(cr, cx + s * 0.35, cy - s * 0.88, s * 0.22, hex(0xffd84a));
    } else if (name == "live") {
        heartPath(cr, cx, cy, s * 0.78);
        glossyFill(cr, cx, cy, s * 0.78, hex(0xff3a5a), s * 0.05);
    } else if (name == "three_lives") {
        // Each row holds the offset to the side, the offset down and the size, as parts of s. The
        // larger middle heart is last so that it lies in front of the other two.
        const double pos[3][3] = {{-0.42, 0.12, 0.46}, {0.42, 0.12, 0.46}, {0, -0.18, 0.56}};
        for (auto& p : pos) {
            heartPath(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s);
            glossyFill(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s, hex(0xff3a5a), s * 0.04);
        }
    }
}

// Draws the small picture on a badge. Unlike drawPrizeIcon it has a fallback: a name without a
// branch of its own gives a gold star.
void drawBadgePicture(cairo_t* cr, const std::string& picture, double cx, double cy, double size) {
    double s = size / 2;
    if (picture == "water") {
        dropPath(cr, cx, cy - s * 0.05, s * 0.55);
        glossyFill(cr, cx, cy, s * 0.5, hex(0x3aa0ff), s * 0.04);
    } else if (picture == "fruit") {
        cairo_arc(cr, cx, cy + s * 0.08, s * 0.45, 0, 2 * engine::kPi);
        glossyFill(cr, cx, cy, s * 0.45, hex(0xff5a3a), s * 0.04);
        // The leaf is a circle flattened and tilted by the transform. The transform is undone
        // before the fill, so the shading works in the picture's own coordinates, where its centre
        // is given.
        cairo_save(cr);
        cairo_translate(cr, cx + s * 0.12, cy - s * 0.42);
        cairo_rotate(cr, -0.6);
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, s * 0.2, 0, 2 * engine::kPi);
        cairo_restore(cr);
        glossyFill(cr, cx, cy - s * 0.4, s * 0.2, hex(0x3fcf4a), s * 0.02);
    } else if (picture == "cloud") {
        const double puffs[4][3] = {
            {-0.3, 0.08, 0.26}, {0.0, -0.1, 0.34}, {0.3, 0.06, 0.28}, {0.0, 0.18, 0.28}};
        cairo_new_path(cr);
        for (auto& p : puffs) {
            // Starts each circle apart from the last, as cairo_arc would otherwise draw a line
            // between them. The circles run the same way round, so their overlaps stay filled and
            // they read as one cloud.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s, 0, 2 * engine::kPi);
        }
        glossyFill(cr, cx, cy, s * 0.5, hex(0xeef6ff), s * 0.03);
    } else if (picture == "alien") {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 0.85, 1.0);
        cairo_arc(cr, 0, 0, s * 0.5, 0, 2 * engine::kPi);
        cairo_restore(cr);
        glossyFill(cr, cx, cy, s * 0.5, hex(0x6ae04a), s * 0.04);
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, cx + side * s * 0.18, cy - s * 0.02);
            // Turning by side * 0.5 tilts the two eyes in opposite directions, so the face is
            // symmetrical.
            cairo_rotate(cr, side * 0.5);
            cairo_scale(cr, 1, 0.6);
            cairo_arc(cr, 0, 0, s * 0.15, 0, 2 * engine::kPi);
            cairo_restore(cr);
            setColor(cr, hex(0x101020));
            cairo_fill(cr);
        }
    } else if (picture == "flower") {
        for (int i = 0; i < 6; ++i) {
            double a = i * engine::kPi / 3;
            cairo_arc(cr, cx + s * 0.28 * std::cos(a), cy + s * 0.28 * std::sin(a), s * 0.2, 0,
                      2 * engine::kPi);
            // The petals share the flower's centre and radius for their shading, so the light
            // falls across the whole flower and not on each petal alone.
            glossyFill(cr, cx, cy, s * 0.5, hex(0xff7ac8), s * 0.02);
        }
        cairo_arc(cr, cx, cy, s * 0.16, 0, 2 * engine::kPi);
        glossyFill(cr, cx, cy, s * 0.16, hex(0xffd84a), s * 0.02);
    } else if (picture == "diamond") {
        cairo_move_to(cr, cx - s * 0.5, cy - s * 0.15);
        cairo_line_to(cr, cx - s * 0.25, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.25, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.5, cy - s * 0.15);
        cairo_line_to(cr, cx, cy + s * 0.5);
        cairo_close_path(cr);
        glossyFill(cr, cx, cy, s * 0.5, hex(0x7fe8ff), s * 0.03);
    } else {
        goldStar(cr, cx, cy, s * 0.5, false);
    }
}

// Layers a badge from back to front: ribbon tails, a metal edge with twelve points, a dark disc
// and the picture. A grade other than gold or silver gets the bronze colour.
void drawBadge(cairo_t* cr, const std::string& picture, const std::string& grade, double cx,
               double cy, double size) {
    // The tails reach furthest down, 1.25 r below the centre, which is 1.25 * 0.4 = 0.5 of the
    // size. A badge of size 200 has r = 80 and ends 100 below its centre, on the edge of its
    // square.
    double r = size * 0.4;
    Rgba metal = grade == "gold"     ? hex(0xffc83a)
                 : grade == "silver" ? hex(0xc8d2e6)
                                     : hex(0xd08a4a);
    // Ribbon tails.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, cx + s * r * 0.2, cy + r * 0.5);
        cairo_line_to(cr, cx + s * r * 0.75, cy + r * 1.22);
        cairo_line_to(cr, cx + s * r * 0.45, cy + r * 1.1);
        cairo_line_to(cr, cx + s * r * 0.3, cy + r * 1.25);
        // The -0.1 puts this corner just across the middle line, so the two tails overlap behind
        // the badge and leave no gap.
        cairo_line_to(cr, cx + s * r * -0.1, cy + r * 0.6);
        cairo_close_path(cr);
        setColor(cr, s < 0 ? hex(0x3a6aff) : hex(0xff4a7a));
        cairo_fill(cr);
    }
    starPath(cr, cx, cy, r * 1.02, r * 0.86, 12);
    glossyFill(cr, cx, cy, r, metal, r * 0.05);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * engine::kPi);
    fillRadial(cr, cx, cy - r * 0.3, r, hex(0x5a4ad0), hex(0x1b1450));
    strokeKeep(cr, r * 0.05, darker(metal, 0.4));
    cairo_new_path(cr);
    // The picture reaches 0.625 r from the centre, inside the disc of 0.72 r.
    drawBadgePicture(cr, picture, cx, cy, r * 1.25);
}

// Gives the colours in the order base, light, dark, accent. Four planets have fixed ones, and any
// other name gets a colour computed from its letters, so a new planet needs no entry and looks the
// same on each run.
PlanetPalette planetPalette(const std::string& planet) {
    if (planet == "mars") return {hex(0xe0623a), hex(0xffa57a), hex(0x8a2a14), hex(0xffd0a0)};
    if (planet == "moon") return {hex(0xb8bccc), hex(0xeef0f8), hex(0x5e6276), hex(0x8a90a8)};
    if (planet == "ice") return {hex(0x7fd8ff), hex(0xe8fbff), hex(0x2a78b0), hex(0xffffff)};
    if (planet == "jungle") return {hex(0x3fbf5a), hex(0xaaf07a), hex(0x16603a), hex(0x2f8cff)};
    uint32_t hsh = 2166136261u;
    // The product is meant to wrap round in 32 bits. The cast makes letters outside ASCII count
    // the same whether or not char is signed on the platform.
    for (char c : planet) hsh = (hsh ^ static_cast<unsigned char>(c)) * 16777619u;
    Rgba base = hex(0x808080);
    // One byte of the hash for each channel: 0 gives 0.3, 200 gives 0.8 and 255 about 0.94, so the
    // base is never very dark nor fully bright. Only the alpha of the starting grey is kept.
    base.r = 0.3 + ((hsh >> 0) & 0xff) / 400.0;
    base.g = 0.3 + ((hsh >> 8) & 0xff) / 400.0;
    base.b = 0.3 + ((hsh >> 16) & 0xff) / 400.0;
    return {base, lighter(base, 0.5), darker(base, 0.5), lighter(base, 0.7)};
}

// Paints from back to front: glow, far half of the ring, globe, surface, shade, near half of the
// ring. Splitting the ring around the globe is what makes it seem to pass behind and in front.
void drawPlanet(cairo_t* cr, const std::string& planet, double cx, double cy, double r) {
    PlanetPalette p = planetPalette(planet);
    glow(cr, cx, cy, r * 1.35, withAlpha(p.light, 0.45));
    // Ice and planets without fixed colours have a ring, while mars, moon and jungle do not.
    bool ringed = planet == "ice" || (planet != "mars" && planet != "moon" && planet != "jungle");
    if (ringed) {  // back half of the ring
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.3);
        cairo_scale(cr, 1.0, 0.28);
        // With y pointing down, the angles from pi to 2 pi are the upper half of the ellipse, the
        // far side. The near side further down uses 0 to pi with the same radius, tilt and
        // flattening, and these must stay equal for the halves to meet.
        cairo_arc(cr, 0, 0, r * 1.45, engine::kPi, 2 * engine::kPi);
        cairo_restore(cr);
        strokeKeep(cr, r * 0.12, withAlpha(p.accent, 0.8));
        cairo_new_path(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
    glossyFill(cr, cx, cy, r, p.base, r * 0.05);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r * 0.97, 0, 2 * engine::kPi);
    // Keeps craters, bands and shade within the globe. At 0.97 r it stops short of the edge, so
    // the outer rim is left as painted.
    cairo_clip(cr);
    // The seed comes from the name's length and first letter. Mars and moon both give 4 * 131 +
    // 109 = 633, so they share one crater layout in different colours.
    Rng rng(planet.size() * 131 + static_cast<uint64_t>(planet[0]));
    if (planet == "moon" || planet == "mars") {
        for (int i = 0; i < 7; ++i) {
            double x = cx + rng.range(-0.7, 0.7) * r, y = cy + rng.range(-0.7, 0.7) * r;
            double rr = r * rng.range(0.08, 0.2);
            cairo_arc(cr, x, y, rr, 0, 2 * engine::kPi);
            fillRadial(cr, x + rr * 0.3, y + rr * 0.3, rr, withAlpha(p.dark, 0.7),
                       withAlpha(p.base, 0.3));
            cairo_new_path(cr);
        }
    } else {
        for (int i = 0; i < 5; ++i) {
            // The five bands lie at -0.8, -0.4, 0, 0.4 and 0.8 r from the centre, light and dark
            // in turn. They run the full width of the globe, and the clip trims their ends to the
            // round edge.
            double y = cy - r + (i + 0.5) * r * 0.4;
            cairo_move_to(cr, cx - r, y);
            cairo_curve_to(cr, cx - r * 0.3, y - r * 0.12, cx + r * 0.3, y + r * 0.12, cx + r, y);
            strokeKeep(cr, r * 0.1, withAlpha(i % 2 ? p.dark : p.light, 0.45));
            cairo_new_path(cr);
        }
    }
    // Night side.
    cairo_arc(cr, cx + r * 0.45, cy + r * 0.4, r * 1.1, 0, 2 * engine::kPi);
    cairo_set_source_rgba(cr, 0.05, 0.0, 0.15, 0.25);
    cairo_fill(cr);
    // Drops the clip, which has to happen before the near half of the ring is drawn: at 1.45 r it
    // reaches well outside the globe.
    cairo_restore(cr);
    if (ringed) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.3);
        cairo_scale(cr, 1.0, 0.28);
        cairo_arc(cr, 0, 0, r * 1.45, 0, engine::kPi);
        cairo_restore(cr);
        strokeKeep(cr, r * 0.12, p.accent);
        cairo_new_path(cr);
    }
}

// Paints a flag from its pattern and colour list inside a rounded frame. The ring and cross
// patterns read colours 0 to 2, so such a flag needs at least three, while the band patterns use
// as many as the count says.
void drawFlag(cairo_t* cr, const vantile::Flag& flag, double w, double h) {
    using vantile::FlagPattern;
    double x = 8, y = 8, fw = w - 16, fh = h - 16;
    cairo_save(cr);
    roundedRect(cr, x, y, fw, fh, 14);
    // Holds the pattern to the rounded shape, so the cases below can paint plain rectangles up to
    // the corners.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    const std::size_t n = flag.colourCount;
    // Splits the flag into n equal bands. Each is 1 unit longer than its share so that no seam
    // shows, and the next band covers the excess. For three bands over 300 they start at 0, 100
    // and 200 and are 101 long, the last unit being clipped. With no colours the loop does not
    // run, so nothing is divided by zero.
    auto bands = [&](bool vertical) {
        for (std::size_t i = 0; i < n; ++i) {
            if (vertical)
                cairo_rectangle(cr, x + fw * i / n, y, fw / n + 1, fh);
            else
                cairo_rectangle(cr, x, y + fh * i / n, fw, fh / n + 1);
            setColor(cr, hex(flag.colours[i]));
            cairo_fill(cr);
        }
    };
    switch (flag.pattern) {
        case FlagPattern::HorizontalBands:
            bands(false);
            break;
        case FlagPattern::VerticalBands:
            bands(true);
            break;
        case FlagPattern::BandsAndShield:
            bands(false);
            // A small plate left of the middle in the first band's colour, slightly see-through,
            // painted over the finished bands.
            roundedRect(cr, x + fw * 0.22, y + fh * 0.36, fw * 0.14, fh * 0.28, 4);
            setColor(cr, hex(flag.colours[0], 0.8));
            cairo_fill(cr);
            break;
        case FlagPattern::HoistAndRing:
            cairo_rectangle(cr, x, y, fw * 0.4, fh);
            setColor(cr, hex(flag.colours[0]));
            cairo_fill(cr);
            cairo_rectangle(cr, x + fw * 0.4, y, fw * 0.6, fh);
            setColor(cr, hex(flag.colours[1]));
            cairo_fill(cr);
            // The ring is centred on the line where the two fields meet, so it must come after
            // both.
            cairo_arc(cr, x + fw * 0.4, y + fh / 2, fh * 0.24, 0, 2 * engine::kPi);
            strokeKeep(cr, fh * 0.08, hex(flag.colours[2]));
            cairo_new_path(cr);
            break;
        case FlagPattern::CrossesOnField:
            cairo_rectangle(cr, x, y, fw, fh);
            setColor(cr, hex(flag.colours[0]));
            cairo_fill(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + fw, y + fh);
            cairo_move_to(cr, x + fw, y);
            cairo_line_to(cr, x, y + fh);
            // Both strokes follow the same lines, since strokeKeep leaves the path: the wide one
            // becomes a border for the narrow one.
            strokeKeep(cr, fh * 0.2, hex(flag.colours[1]));
            strokeKeep(cr, fh * 0.07, hex(flag.colours[2]));
            cairo_new_path(cr);
            cairo_move_to(cr, x + fw / 2, y);
            cairo_line_to(cr, x + fw / 2, y + fh);
            cairo_move_to(cr, x, y + fh / 2);
            cairo_line_to(cr, x + fw, y + fh / 2);
            // The upright cross is painted after the diagonals so that it lies over them. On a
            // flag 200 high its strokes are 64 and 36 wide, which leaves a border of 14 on each
            // side.
            strokeKeep(cr, fh * 0.32, hex(flag.colours[1]));
            strokeKeep(cr, fh * 0.18, hex(flag.colours[2]));
            cairo_new_path(cr);
            break;
    }
    // Gloss.
    cairo_rectangle(cr, x, y, fw, fh * 0.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn after the restore on purpose: with the clip still on, the outer half of this 6-wide
    // outline would be cut away.
    roundedRect(cr, x, y, fw, fh, 14);
    strokeKeep(cr, 6, hex(0xffffff, 0.9));
    cairo_new_path(cr);
}

// Draws one map decoration, chosen by its full frame name or, for constellations and stars, by the
// start of the name. A name that fits no branch leaves the canvas empty.
void drawMapDecoration(cairo_t* cr, const std::string& name, double w, double h) {
    uint64_t seed = 1469598103934665603ULL;
    // The seed is computed from the whole name, so a decoration looks the same on each run and
    // constellations with different numbers get different shapes.
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    Rng rng(seed);
    if (name == "map_asteroids.png") {
        for (int i = 0; i < 7; ++i) {
            double x = rng.range(0.15, 0.85) * w, y = rng.range(0.2, 0.8) * h;
            double r = rng.range(0.05, 0.13) * w;
            cairo_new_sub_path(cr);
            for (int k = 0; k < 9; ++k) {
                // Nine corners 40 degrees apart, each pulled in to between 0.75 and 1.0 of the
                // radius, make a rough stone. The centre keeps 0.15 of the width from the sides
                // and the radius is at most 0.13, so the stones do not cross the left or right
                // edge.
                double a = k * 2 * engine::kPi / 9, rr = r * rng.range(0.75, 1.0);
                cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
            }
            cairo_close_path(cr);
            glossyFill(cr, x, y, r, hex(0x8a7f9c), 3);
        }
    } else if (name.rfind("map_constelation", 0) == 0) {
        // The prefix is 16 characters long, so name[16] is the digit after it, and one digit is
        // all that is read. A 2 there gives 5 + 2 = 7 stars.
        int n = 5 + static_cast<int>(name[16] - '0');
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({rng.range(0.1, 0.9) * w, rng.range(0.1, 0.9) * h});
        for (int i = 1; i < n; ++i) {
            cairo_move_to(cr, pts[i - 1].first, pts[i - 1].second);
            cairo_line_to(cr, pts[i].first, pts[i].second);
        }
        // The lines are stroked before the stars are drawn, so the stars cover their ends.
        strokeKeep(cr, 3, hex(0xbfe4ff, 0.45));
        cairo_new_path(cr);
        for (auto [x, y] : pts) {
            glow(cr, x, y, 22, hex(0xbfe4ff, 0.7));
            starPath(cr, x, y, 14, 4, 4);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
        }
    } else if (name == "map_new_probe.png") {
        double cx = w / 2, cy = h / 2;
        for (int s = -1; s <= 1; s += 2) {
            // The rectangle is placed by its left edge, so the left wing has to be moved by its
            // own width of 0.3 w. The wings then cover 0.12 w to 0.42 w on both sides, and the
            // body, with a radius of 0.14 w, hides their inner ends.
            cairo_rectangle(cr, cx + s * w * 0.12 - (s > 0 ? 0 : w * 0.3), cy - h * 0.1, w * 0.3,
                            h * 0.2);
            fillVertical(cr, cy - h * 0.1, cy + h * 0.1, hex(0x3a6aff), hex(0x1a2a80));
            strokeKeep(cr, 3, hex(0xbfe4ff));
            cairo_new_path(cr);
        }
        cairo_arc(cr, cx, cy, w * 0.14, 0, 2 * engine::kPi);
        glossyFill(cr, cx, cy, w * 0.14, hex(0xffc83a), 3);
        cairo_move_to(cr, cx, cy - w * 0.14);
        cairo_line_to(cr, cx, cy - w * 0.3);
        strokeKeep(cr, 3, hex(0xdfe6ff));
        cairo_new_path(cr);
        glow(cr, cx, cy - w * 0.3, 12, hex(0xff4a5a));
    } else if (name == "map_ufo.png") {
        double cx = w / 2, cy = h * 0.55;
        // The upper half of a circle, closed by a flat base. The saucer painted next covers that
        // base, so the dome seems to sit in it.
        cairo_arc(cr, cx, cy - h * 0.12, w * 0.18, engine::kPi, 2 * engine::kPi);
        cairo_close_path(cr);
        fillRadial(cr, cx - w * 0.05, cy - h * 0.25, w * 0.2, hex(0xdff6ff, 0.9),
                   hex(0x6ac8ff, 0.7));
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, 0.3);
        cairo_arc(cr, 0, 0, w * 0.45, 0, 2 * engine::kPi);
        cairo_restore(cr);
        glossyFill(cr, cx, cy, w * 0.45, hex(0xa0a8c8), 4);
        for (int i = -2; i <= 2; ++i) {
            cairo_arc(cr, cx + i * w * 0.15, cy + h * 0.02, 7, 0, 2 * engine::kPi);
            setColor(cr, hex(0xfff27a));
            cairo_fill(cr);
        }
    } else if (name == "map_comet.png") {
        // The head points down; the map turns the comet along its flight.
        double cx = w / 2, head = h * 0.82;
        cairo_move_to(cr, cx - w * 0.28, head);
        cairo_curve_to(cr, cx - w * 0.2, h * 0.4, cx - w * 0.05, h * 0.1, cx, 0);
        cairo_curve_to(cr, cx + w * 0.05, h * 0.1, cx + w * 0.2, h * 0.4, cx + w * 0.28, head);
        cairo_close_path(cr);
        // The tail goes from fully clear at the tip to 0.8 at the head, so it dissolves upwards.
        fillVertical(cr, 0, head, hex(0x6ac8ff, 0.0), hex(0xbfe4ff, 0.8));
        cairo_new_path(cr);
        glow(cr, cx, head, w * 0.45, hex(0xdff6ff, 0.9));
        cairo_arc(cr, cx, head, w * 0.16, 0, 2 * engine::kPi);
        fillRadial(cr, cx, head, w * 0.16, hex(0xffffff), hex(0x9adfff));
        cairo_new_path(cr);
    } else if (name == "map_flag.png") {
        // A flag planted at the top right of the planet (the canvas centre is the planet's).
        double px = w * 0.72, py = h * 0.2;
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px, py + h * 0.22);
        strokeKeep(cr, 6, hex(0xdfe6ff));
        cairo_new_path(cr);
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px + w * 0.16, py + h * 0.05);
        cairo_line_to(cr, px, py + h * 0.1);
        cairo_close_path(cr);
        glossyFill(cr, px + w * 0.05, py + h * 0.05, w * 0.08, hex(0x35d07f), 3);
    } else if (name.rfind("map_star_", 0) == 0) {
        // Stars under the planet; star n has its own place in the row.
        int n = name[9] - '0';
        double x = w * (0.3 + 0.2 * (n - 1)), y = h * (n == 2 ? 0.92 : 0.86);
        goldStar(cr, x, y, w * 0.085, false);
    }
}

// Draws one tutorial card: a panel, a small scene for tip n and a row of sparkles. Tips 1 to 7
// have scenes of their own, and any other number shows the four boosters.
void drawTip(cairo_t* cr, int n, double w, double h) {
    panel(cr, 10, 8, w - 20, h - 28, 50, hex(0x3b2f9a), hex(0x1b1450), kRim, 8);
    // The main measures were set for a card 900 wide and are scaled by k: at 900 a cell is 110, at
    // 450 it is 55.
    double k = w / 900.0, cell = 110 * k, y = h * 0.48;
    auto piece = [&](int kind, double x, double yy) { drawItem(cr, kind, 1, x, yy, cell); };
    auto arrow = [&](double x0, double x1, double yy) {
        cairo_move_to(cr, x0, yy);
        // The shaft stops 20 short of the tip so that its thick end does not show beside the
        // point. The head is 36 long and so overlaps it by 16.
        cairo_line_to(cr, x1 - 20 * k, yy);
        strokeKeep(cr, 16 * k, hex(0xffe27a));
        cairo_new_path(cr);
        cairo_move_to(cr, x1, yy);
        cairo_line_to(cr, x1 - 36 * k, yy - 26 * k);
        cairo_line_to(cr, x1 - 36 * k, yy + 26 * k);
        cairo_close_path(cr);
        setColor(cr, hex(0xffe27a));
        cairo_fill(cr);
    };
    // Runs through the colours 1 to 6 with the tip number, so tip 7 would start again at 1.
    int colour = (n - 1) % 6 + 1;
    switch (n) {
        case 1:    // three in a row
        case 2:    // four in a row make a line piece
        case 3: {  // five in a row make the magic piece
            // The tip number gives the row's length: 3, 4 or 5 pieces. For tip 3 on a card 900
            // wide the pieces stand from 145 to 541, the arrow goes from 618 to 728, and the
            // result at 798 still fits inside the panel.
            int count = n + 2;
            double x0 = w * 0.1 + cell / 2;
            for (int i = 0; i < count; ++i) piece(colour, x0 + i * cell * 0.9, y);
            double ax = x0 + count * cell * 0.9 - cell * 0.2;
            arrow(ax, ax + 110 * k, y);
            double rx = ax + 180 * k;
            if (n == 1) {
                starPath(cr, rx, y, 60, 24, 5);
                glossyFill(cr, rx, y, 60, hex(0xffc83a), 5);
            } else if (n == 2) {
                piece(colour, rx, y);
                drawLineOverlay(cr, 'h', rx, y, cell);
            } else {
                piece(10, rx, y);
            }
            break;
        }
        case 4: {  // a 2 by 2 block makes a bomb
            double x0 = w * 0.22;
            // i % 2 is the column and i / 2 the row, so the block is filled row by row and centred
            // on y.
            for (int i = 0; i < 4; ++i)
                piece(colour, x0 + (i % 2) * cell, y - cell / 2 + (i / 2) * cell);
            arrow(x0 + cell * 1.6, x0 + cell * 2.9, y);
            drawBombPiece(cr, colour, x0 + cell * 3.6, y, cell * 1.3);
            break;
        }
        case 5: {  // an L shape makes a cross piece
            double x0 = w * 0.18;
            for (int i = 0; i < 3; ++i) piece(colour, x0, y - cell + i * cell * 0.85);
            // Starts at 1 because the corner is already there: the column's third piece stands at
            // -1 + 2 * 0.85 = 0.7 cells, the height of this row.
            for (int i = 1; i < 3; ++i) piece(colour, x0 + i * cell * 0.9, y + cell * 0.7);
            arrow(x0 + cell * 2.6, x0 + cell * 3.8, y);
            piece(colour, x0 + cell * 4.5, y);
            drawLineOverlay(cr, 'x', x0 + cell * 4.5, y, cell);
            break;
        }
        case 6: {  // swapping two power-ups fires both
            double cx = w / 2;
            piece(3, cx - cell, y);
            drawLineOverlay(cr, 'v', cx - cell, y, cell);
            drawBombPiece(cr, 4, cx + cell, y, cell);
            // Between 1.15 and 1.85 pi the arc passes over the top, linking the two power-ups. The
            // glow comes last and so lies over both of them.
            cairo_arc(cr, cx, y - cell * 0.2, cell * 0.8, engine::kPi * 1.15, engine::kPi * 1.85);
            strokeKeep(cr, 12, hex(0xffe27a));
            cairo_new_path(cr);
            glow(cr, cx, y, cell * 1.8, hex(0xfff2b0, 0.35));
            break;
        }
        case 7: {  // blockers crack with each hit
            for (int s = 1; s <= 3; ++s) {
                double x = w * (0.2 + 0.28 * (s - 1));
                drawItem(cr, 22, s, x, y, cell * 1.2);
                // There are only two gaps between three stages, so the last one gets no arrow.
                if (s < 3) arrow(x + cell * 0.6, x + w * 0.28 - cell * 0.6, y);
            }
            break;
        }
        default: {  // boosters help on hard levels
            for (int i = 0; i < 4; ++i)
                drawPrizeIcon(cr, boosters()[i], w * (0.17 + 0.22 * i), y, cell * 1.3);
            break;
        }
    }
    for (int i = 0; i < 5; ++i) {
        starPath(cr, w * (0.1 + 0.2 * i), h * 0.86, 14, 5, 4);
        setColor(cr, hex(0xfff2b0, 0.8));
        cairo_fill(cr);
    }
}

void drawHand(cairo_t* cr, double w, double h) {
    // Index finger from the top-left corner, a round fist below it.
    cairo_save(cr);
    // Moves the origin to the fingertip before turning, so the tip stays near the top-left corner
    // whatever the angle. The turn makes the finger run down to the right, into the fist.
    cairo_translate(cr, w * 0.1, h * 0.06);
    cairo_rotate(cr, -0.45);
    roundedRect(cr, -w * 0.09, 0, w * 0.2, h * 0.5, w * 0.1);
    glossyFill(cr, 0, h * 0.25, w * 0.25, hex(0xffd2b0), 5);
    cairo_restore(cr);
    // The fist has the finger's colour and is painted over its lower end, so the two read as one
    // hand.
    roundedRect(cr, w * 0.18, h * 0.38, w * 0.7, h * 0.5, w * 0.22);
    glossyFill(cr, w * 0.53, h * 0.63, w * 0.4, hex(0xffd2b0), 5);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * (0.4 + 0.15 * i), h * 0.45);
        cairo_line_to(cr, w * (0.4 + 0.15 * i), h * 0.58);
        strokeKeep(cr, 4, hex(0xc08a6a));
        cairo_new_path(cr);
    }
    // The cuff starts at 0.84 h while the fist ends at 0.88 h, so it overlaps the wrist and no gap
    // shows.
    roundedRect(cr, w * 0.22, h * 0.84, w * 0.62, h * 0.13, 12);
    glossyFill(cr, w * 0.53, h * 0.9, w * 0.3, hex(0x2f9df0), 4);
}

}  // namespace artgen

/*
 * Turns the results of simulated level plays into a report folder with three PNG bar charts and an
 * HTML table that sorts itself, and into a one-line text summary. writeReport drives the work: the
 * draw functions paint on a Chart, whose PNG bytes stream into a temporary file, and the page
 * follows once the pictures are in place. headlineOf condenses the levels into totals that both
 * the page and headlineText print, and orderOutliers compares the two bots level by level. A
 * level's position in the vector is its slot in the charts and its index among the outliers, so
 * the caller's order is the order shown.
 */
#include "tools/levelsim/Report.h"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace vantile {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- writing files

// Writes a file of the report folder: bytes go to a new temporary file
// (created exclusively, never through a link) that is then renamed over the
// final name.
bool writeInside(const fs::path& dir, const std::string& name,
                 const std::function<bool(int fd)>& fill, std::string& error) {
    // The caller's `fill` writes the bytes and returns false on failure. On false, `error` holds
    // the message and an older file of the same name is left as it was, since the final name is
    // touched by the rename alone.
    const fs::path final = dir / name;
    // The temporary file sits in the same folder so that the rename stays within one file system.
    // Process 4711 writing stars.png uses .stars.png.tmp4711, which keeps two processes apart.
    const fs::path temp = dir / ("." + name + ".tmp" + std::to_string(::getpid()));
    // O_EXCL makes the open fail when the temporary name is already taken, a left-over from an
    // earlier process included.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "levelsim: cannot write " + final.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = fill(fd);
    // Closed before the rename, and checked, because some write errors are reported only by close.
    const bool closed = ::close(fd) == 0;
    // The order of the tests matters: the rename is tried only after both the filling and the
    // closing went well, so a half-written file does not replace a good one.
    if (!ok || !closed || std::rename(temp.c_str(), final.c_str()) != 0) {
        error = "levelsim: cannot write " + final.string() + ": " + std::strerror(errno);
        (void)::unlink(temp.c_str());
        return false;
    }
    return true;
}

// A single write may take fewer bytes than asked for, so the rest is offered again until nothing
// is left. An empty buffer succeeds without a system call.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Cairo calls this repeatedly with successive pieces of the PNG. `closure` points to the int that
// Chart::write keeps on its stack for the length of the call. An error status makes cairo give up
// and hand the failure back to Chart::write.
cairo_status_t pngToFd(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<int*>(closure);
    return writeAll(fd, reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS
                                                                     : CAIRO_STATUS_WRITE_ERROR;
}

// ---------------------------------------------------------------- charts

constexpr int kWidth = 1200;
constexpr int kHeight = 340;
// The margins around the plot area leave 1200 - 64 - 16 = 1120 pixels of width and 340 - 36 - 40 =
// 264 of height. The value labels, the title with the key, and the level numbers are drawn in
// them.
constexpr double kLeft = 64;
constexpr double kRight = 16;
constexpr double kTop = 36;
constexpr double kBottom = 40;

// Channels run from 0 to 1, as cairo expects them.
struct Rgb {
    double r, g, b;
};

constexpr Rgb kInk{0.15, 0.15, 0.2};
constexpr Rgb kGrid{0.85, 0.86, 0.9};
// Indexed by the number of stars, 0 to 3.
constexpr Rgb kStarColours[4] = {
    {0.78, 0.78, 0.8}, {0.80, 0.50, 0.25}, {0.62, 0.66, 0.72}, {0.95, 0.75, 0.15}};

// The colour stays the context's source until the next call, so it applies to text and lines as
// well as to fills.
void colour(cairo_t* cr, const Rgb& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// A chart over the levels along the map: x slots per level, y from 0 to yMax.
class Chart {
public:
    // At least one slot and a positive yMax are forced here, because slot() and yOf() divide by
    // them. An empty level list therefore still gives a valid, empty chart.
    Chart(const std::string& title, int levels, double yMax, bool percent)
        : levels_(std::max(levels, 1)), yMax_(yMax > 0 ? yMax : 1.0), percent_(percent) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cr_ = cairo_create(surface_);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, 12);
        // The axes are drawn at size 12; the size goes up for the title and back to 12 for the
        // labels and key entries that callers add later.
        axes();
        cairo_set_font_size(cr_, 15);
        colour(cr_, kInk);
        cairo_move_to(cr_, kLeft, 22);
        cairo_show_text(cr_, title.c_str());
        cairo_set_font_size(cr_, 12);
    }
    // The chart owns its surface and context, and a copy would release them twice.
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;
    ~Chart() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    [[nodiscard]] double slot() const { return (kWidth - kLeft - kRight) / levels_; }
    [[nodiscard]] double xOf(int index) const { return kLeft + slot() * index; }
    // Cairo's y grows downwards, so larger values give smaller results. With yMax 1, the value 0
    // lies at 300, 0.9 at 300 - 0.9 * 264 = 62.4 and 1 at 36. Values outside 0 to yMax are pinned
    // to the edge of the plot.
    [[nodiscard]] double yOf(double v) const {
        const double h = kHeight - kTop - kBottom;
        return kHeight - kBottom - std::clamp(v / yMax_, 0.0, 1.0) * h;
    }
    cairo_t* cr() { return cr_; }

    // A bar in slot `index` from value lo to hi, `share` of the slot wide.
    void bar(int index, double lo, double hi, const Rgb& c, double share = 0.8,
             double offset = 0.1) {
        const double x = xOf(index) + slot() * offset;
        colour(cr_, c);
        // The rectangle starts at its upper edge, yOf(hi), so hi must not be below lo for a
        // positive height. The minimum width of one pixel keeps bars visible when there are so
        // many levels that a slot's share falls below that.
        cairo_rectangle(cr_, x, yOf(hi), std::max(slot() * share, 1.0), yOf(lo) - yOf(hi));
        cairo_fill(cr_);
    }
    // A dashed level line with a label at the right.
    void mark(double v, const Rgb& c, const std::string& label) {
        colour(cr_, c);
        cairo_set_line_width(cr_, 1.5);
        const double dashes[] = {6, 4};
        cairo_set_dash(cr_, dashes, 2, 0);
        cairo_move_to(cr_, kLeft, yOf(v));
        cairo_line_to(cr_, kWidth - kRight, yOf(v));
        cairo_stroke(cr_);
        // The dash pattern is part of the context's state; without this reset every later line
        // would be dashed too.
        cairo_set_dash(cr_, nullptr, 0, 0);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, label.c_str(), &e);
        // The label's advance width is subtracted so that its end, not its start, sits 4 pixels
        // inside the right edge.
        cairo_move_to(cr_, kWidth - kRight - e.x_advance - 4, yOf(v) - 4);
        cairo_show_text(cr_, label.c_str());
    }
    // A key entry at the top right, the n-th from the right.
    void key(int n, const Rgb& c, const std::string& label) {
        // Entries are 150 pixels apart: entry 0 starts at 1200 - 16 - 150 = 1034 and entry 3 at
        // 584. They share the top margin with the title, so a longer title or more entries may
        // collide.
        const double x = kWidth - kRight - 150.0 * (n + 1);
        colour(cr_, c);
        cairo_rectangle(cr_, x, 12, 12, 12);
        cairo_fill(cr_);
        colour(cr_, kInk);
        cairo_move_to(cr_, x + 18, 22);
        cairo_show_text(cr_, label.c_str());
    }
    bool write(int fd) {
        int target = fd;
        // Pending drawing has to reach the surface before its pixels are read.
        cairo_surface_flush(surface_);
        return cairo_surface_write_to_png_stream(surface_, pngToFd, &target) ==
               CAIRO_STATUS_SUCCESS;
    }

private:
    void axes() {
        cairo_set_line_width(cr_, 1);
        char text[32];
        for (int i = 0; i <= 4; ++i) {
            // Five grid lines at quarters of yMax: a yMax of 32 gives 0, 8, 16, 24 and 32. Labels
            // are printed without decimals, so a yMax that is not a multiple of 4 would show
            // rounded numbers.
            const double v = yMax_ * i / 4;
            colour(cr_, kGrid);
            cairo_move_to(cr_, kLeft, yOf(v));
            cairo_line_to(cr_, kWidth - kRight, yOf(v));
            cairo_stroke(cr_);
            colour(cr_, kInk);
            if (percent_) {
                std::snprintf(text, sizeof text, "%.0f %%", v * 100);
            } else {
                std::snprintf(text, sizeof text, "%.0f", v);
            }
            cairo_text_extents_t e;
            cairo_text_extents(cr_, text, &e);
            cairo_move_to(cr_, kLeft - e.x_advance - 6, yOf(v) + 4);
            cairo_show_text(cr_, text);
        }
        // Level numbers under the slots: every one for few levels, else every tenth.
        const int step = levels_ <= 30 ? 1 : 10;
        colour(cr_, kInk);
        for (int i = 0; i < levels_; ++i) {
            const int number = i + 1;
            // With more than 30 levels the labels are 1, 10, 20 and so on; the first is kept so
            // that the axis has a visible start.
            if (step > 1 && number % step != 0 && number != 1) continue;
            std::snprintf(text, sizeof text, "%d", number);
            cairo_text_extents_t e;
            cairo_text_extents(cr_, text, &e);
            cairo_move_to(cr_, xOf(i) + slot() / 2 - e.x_advance / 2, kHeight - kBottom + 16);
            cairo_show_text(cr_, text);
        }
        cairo_move_to(cr_, kLeft, kHeight - 8);
        cairo_show_text(cr_, "level along the map");
    }

    int levels_;
    double yMax_;
    bool percent_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Win rate bars: red below 10 %, amber below 40 %, blue below 90 %, green above.
Rgb winColour(double rate) {
    // The limits are strict, so a rate of exactly 0.1 is amber and exactly 0.9 is green. The page
    // colours its rows by the same two outer limits, and the dashed marks of the chart show them;
    // change them together.
    if (rate < 0.1) return {0.85, 0.2, 0.2};
    if (rate < 0.4) return {0.95, 0.6, 0.15};
    if (rate < 0.9) return {0.25, 0.5, 0.85};
    return {0.2, 0.7, 0.35};
}

constexpr Rgb kWeakColour{0.55, 0.35, 0.65};

bool drawWinRate(int fd, const std::vector<ReportLevel>& levels) {
    // The first level decides for the whole chart whether the second set of bars is drawn, the
    // same rule headlineOf uses for the page.
    const bool both = !levels.empty() && levels.front().hasWeak;
    Chart chart(
        both ? "Win rate per level: greedy bot (left), weaker bot (right)" : "Win rate per level",
        static_cast<int>(levels.size()), 1.0, true);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double rate = levels[i].summary.winRate;
        if (!both) {
            chart.bar(static_cast<int>(i), 0, rate, winColour(rate));
            continue;
        }
        // Two bars of 0.4 of a slot, starting at 0.1 and 0.5, meet in the middle and together take
        // the room of one full bar.
        chart.bar(static_cast<int>(i), 0, rate, winColour(rate), 0.4, 0.1);
        chart.bar(static_cast<int>(i), 0, levels[i].weak.winRate, kWeakColour, 0.4, 0.5);
    }
    if (both) chart.key(0, kWeakColour, "weaker bot");
    chart.mark(0.9, {0.2, 0.55, 0.3}, "90 %");
    chart.mark(0.1, {0.8, 0.2, 0.2}, "10 %");
    return chart.write(fd);
}

bool drawStars(int fd, const std::vector<ReportLevel>& levels) {
    Chart chart("Stars on a win (share of the won plays)", static_cast<int>(levels.size()), 1.0,
                true);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        double lo = 0;
        // Three stars at the bottom, no star at the top.
        for (int s = 3; s >= 0; --s) {
            // Each share is stacked on the sum of those before it. With 0.5 for three stars, 0.3
            // for two and 0.2 for one, the bars cover 0 to 0.5, 0.5 to 0.8 and 0.8 to 1.
            const double share = levels[i].summary.stars[static_cast<std::size_t>(s)];
            chart.bar(static_cast<int>(i), lo, lo + share, kStarColours[s]);
            lo += share;
        }
    }
    chart.key(0, kStarColours[0], "no star");
    chart.key(1, kStarColours[1], "1 star");
    chart.key(2, kStarColours[2], "2 stars");
    chart.key(3, kStarColours[3], "3 stars");
    return chart.write(fd);
}

bool drawMoves(int fd, const std::vector<ReportLevel>& levels) {
    // The scale does not shrink below this, however short the levels are.
    double top = 10;
    for (const ReportLevel& l : levels) {
        top = std::max({top, static_cast<double>(l.moves), l.summary.movesMean});
    }
    // A highest value of 25 becomes ceil(3.125) * 8 = 32, and the floor of 10 becomes 16, so the
    // grid labels are exact.
    top = std::ceil(top / 8) * 8;  // four grid steps of whole moves
    Chart chart("Moves: limit, used (mean) and left on a win (mean)",
                static_cast<int>(levels.size()), top, false);
    const Rgb limit{0.82, 0.85, 0.92};
    const Rgb used{0.3, 0.4, 0.7};
    const Rgb left{0.2, 0.7, 0.35};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int n = static_cast<int>(i);
        // The limit is painted first at full width as a backdrop; the two narrower bars then cover
        // parts of it.
        chart.bar(n, 0, std::max(levels[i].moves, 0), limit);
        chart.bar(n, 0, levels[i].summary.movesMean, used, 0.4, 0.1);
        chart.bar(n, 0, levels[i].summary.movesLeftMean, left, 0.4, 0.5);
    }
    chart.key(0, left, "left on a win");
    chart.key(1, used, "used");
    chart.key(2, limit, "limit");
    return chart.write(fd);
}

// ---------------------------------------------------------------- the page

std::string escape(const std::string& text) {
    // One pass over the input, so the ampersands written here are not escaped a second time. Both
    // kinds of quotes are replaced as well, which makes the result fit for attribute values too.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string fixed(double v, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Takes a share from 0 to 1 and leaves the sign to the caller: 0.256 gives "25.6".
std::string percent(double share) {
    return fixed(share * 100, 1);
}

std::string page(const std::vector<ReportLevel>& levels) {
    const ReportHeadline h = headlineOf(levels);
    // The list of indices becomes one flag per level, so that the row loop can look up its own.
    // Without results of the weaker bot all flags stay false.
    std::vector<bool> outlier(levels.size(), false);
    for (std::size_t i : orderOutliers(levels)) outlier[i] = true;
    std::string p;
    p += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    p += "<title>vantile level simulation</title>\n<style>\n";
    p += "body{font-family:sans-serif;margin:24px;color:#26263a}"
         "table{border-collapse:collapse;font-size:13px}"
         "th,td{border:1px solid #ccd;padding:3px 7px;text-align:right}"
         "th{background:#eef;cursor:pointer;user-select:none}"
         "td.t{text-align:left}tr.hard td{background:#fde8e8}tr.easy td{background:#eaf7ee}"
         "img{display:block;margin:12px 0;max-width:100%}ul{line-height:1.5}\n";
    p += "</style>\n</head>\n<body>\n<h1>Level simulation</h1>\n";
    p += "<ul>\n";
    p += "<li>" + std::to_string(h.levels) + " levels, " + std::to_string(h.runs) +
         " plays each</li>\n";
    p += "<li>win rate: mean " + percent(h.winMean) + " %, lowest " + percent(h.winMin) +
         " % (level " + std::to_string(h.winMinLevel) + "), lowest of levels 1 to 10 " +
         percent(h.firstTenWinMin) + " %</li>\n";
    p += "<li>stuck plays: " + std::to_string(h.stuck) + "</li>\n";
    p += "<li>wins with at least one star: " + percent(h.starredWins) +
         " %, with three stars: " + percent(h.threeStarWins) + " %</li>\n";
    p += "<li>moves left on a win: " + fixed(h.movesLeftMean, 2) + " on average</li>\n";
    p += "<li>decided by luck (half the losses or more end with at most one goal item open, "
         "wins leave more than 40 % of the moves): " +
         std::to_string(h.luckDecided) + " levels (column luck)</li>\n";
    if (h.hasWeak) {
        p += "<li>weaker bot (one of its three best moves by their own match, no look-ahead): "
             "win rate mean " +
             percent(h.weakWinMean) + " %; " + std::to_string(h.orderOutliers) +
             " levels whose gap between the bots strays more than " + percent(kOrderGap) +
             " points from their neighbours' (column order)</li>\n";
    }
    p += "</ul>\n";
    // These names are spelled out here, while writeReport takes the file names from
    // kReportPictures; the two must agree or the page shows broken images.
    p += "<img src=\"win_rate.png\" alt=\"win rate per level\">\n";
    p += "<img src=\"stars.png\" alt=\"stars per level\">\n";
    p += "<img src=\"moves.png\" alt=\"moves per level\">\n";
    p += "<p>Click a column heading to sort by it; click again to reverse.</p>\n";
    p += "<table id=\"levels\">\n<thead><tr>";
    // The headings must stay in the order of the cells written below, since the sorting script
    // picks a row's cell by the index of the clicked heading.
    const char* const heads[] = {"level",     "mascot",    "planet",    "moves",    "goals",
                                 "win %",     "stuck",     "used",      "used p90", "left on win",
                                 "reference", "score",     "win score", "0 star %", "1 star %",
                                 "2 stars %", "3 stars %", "luck"};
    for (const char* head : heads) p += std::string("<th>") + head + "</th>";
    // The row loop tests the same flag, which keeps the number of cells equal to the number of
    // headings.
    if (h.hasWeak) p += "<th>weak win %</th><th>order</th>";
    p += "</tr></thead>\n<tbody>\n";
    for (const ReportLevel& l : levels) {
        const LevelSummary& s = l.summary;
        const char* band = s.winRate < 0.1    ? " class=\"hard\""
                           : s.winRate >= 0.9 ? " class=\"easy\""
                                              : "";
        p += std::string("<tr") + band + ">";
        p += "<td>" + std::to_string(s.level) + "</td>";
        p += "<td class=\"t\">" + escape(l.mascot) + "</td>";
        p += "<td class=\"t\">" + escape(l.planet) + "</td>";
        p += "<td>" + std::to_string(l.moves) + "</td>";
        p += "<td class=\"t\">" + escape(l.goals) + "</td>";
        p += "<td>" + percent(s.winRate) + "</td>";
        p += "<td>" + std::to_string(s.stuck) + "</td>";
        p += "<td>" + fixed(s.movesMean, 2) + "</td>";
        p += "<td>" + std::to_string(s.movesP90) + "</td>";
        p += "<td>" + fixed(s.movesLeftMean, 2) + "</td>";
        p += "<td>" + std::to_string(s.reference) + "</td>";
        p += "<td>" + fixed(s.scoreMean, 1) + "</td>";
        p += "<td>" + fixed(s.winScoreMean, 1) + "</td>";
        for (double share : s.stars) p += "<td>" + percent(share) + "</td>";
        p += std::string("<td class=\"t\">") + (luckDecided(s, l.moves) ? "luck" : "") + "</td>";
        if (h.hasWeak) {
            p += "<td>" + percent(l.weak.winRate) + "</td>";
            // `l` refers to the element inside the vector, so the pointer difference is its index.
            // Looping over copies would break this.
            p += std::string("<td class=\"t\">") + (outlier[&l - levels.data()] ? "order" : "") +
                 "</td>";
        }
        p += "</tr>\n";
    }
    p += "</tbody>\n</table>\n";
    // Sorting: numbers as numbers, words as words; a second click reverses.
    p += "<script>\n"
         "document.querySelectorAll('#levels th').forEach(function(th,col){\n"
         "  th.addEventListener('click',function(){\n"
         "    var body=document.querySelector('#levels tbody');\n"
         "    var rows=Array.prototype.slice.call(body.rows);\n"
         "    var down=th.dataset.dir!=='up';th.dataset.dir=down?'up':'down';\n"
         "    rows.sort(function(a,b){\n"
         "      var x=a.cells[col].textContent,y=b.cells[col].textContent;\n"
         "      var nx=parseFloat(x),ny=parseFloat(y);\n"
         "      var c=(isNaN(nx)||isNaN(ny))?x.localeCompare(y):nx-ny;\n"
         "      return down?c:-c;});\n"
         "    rows.forEach(function(r){body.appendChild(r);});});});\n"
         "</script>\n";
    p += "</body>\n</html>\n";
    return p;
}

}  // namespace

// Flags levels where the lead of the greedy bot over the weaker one differs, in either direction,
// from what is usual around them. The result holds indices into `levels`, in ascending order. A
// single level without weaker-bot results makes it empty, as gaps could not be compared across it.
std::vector<std::size_t> orderOutliers(const std::vector<ReportLevel>& levels) {
    std::vector<std::size_t> flagged;
    for (const ReportLevel& l : levels) {
        if (!l.hasWeak) return flagged;
    }
    std::vector<double> gaps;
    gaps.reserve(levels.size());
    for (const ReportLevel& l : levels) gaps.push_back(l.summary.winRate - l.weak.winRate);
    // Signed, so that the window below can start before index 0 and be cut off there.
    const auto n = static_cast<std::ptrdiff_t>(levels.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        std::vector<double> around;
        for (std::ptrdiff_t j = i - kOrderNeighbours; j <= i + kOrderNeighbours; ++j) {
            // The level itself is left out, so its own gap cannot pull the median towards it. Near
            // both ends the window simply holds fewer neighbours.
            if (j >= 0 && j < n && j != i) around.push_back(gaps[static_cast<std::size_t>(j)]);
        }
        // Happens when there is only one level; the median below needs at least one value.
        if (around.empty()) continue;
        std::sort(around.begin(), around.end());
        const std::size_t m = around.size();
        // For an even count the two middle values are averaged: gaps of 0.1, 0.2, 0.3 and 0.6 give
        // 0.25. A median lets one odd neighbour shift the comparison less than a mean would.
        const double median =
            m % 2 == 1 ? around[m / 2] : (around[m / 2 - 1] + around[m / 2]) / 2.0;
        if (std::fabs(gaps[static_cast<std::size_t>(i)] - median) > kOrderGap) {
            flagged.push_back(static_cast<std::size_t>(i));
        }
    }
    return flagged;
}

ReportHeadline headlineOf(const std::vector<ReportLevel>& levels) {
    ReportHeadline h;
    h.levels = static_cast<int>(levels.size());
    // Leaves the other fields at their defaults; front() and the divisions below need at least one
    // level.
    if (levels.empty()) return h;
    // The first level's count stands for all of them in the headline, while the sums below use
    // each level's own.
    h.runs = levels.front().summary.runs;
    // Above any possible rate, so the first level replaces it.
    h.winMin = 2.0;
    h.firstTenWinMin = 2.0;
    double wins = 0;
    double starred = 0;
    double three = 0;
    double left = 0;
    for (const ReportLevel& l : levels) {
        const LevelSummary& s = l.summary;
        h.winMean += s.winRate;
        if (s.winRate < h.winMin) {
            h.winMin = s.winRate;
            h.winMinLevel = s.level;
        }
        if (s.level <= 10) h.firstTenWinMin = std::min(h.firstTenWinMin, s.winRate);
        h.stuck += s.stuck;
        // The number of won plays. Star shares and moves left are weighted with it, so they
        // describe the average win, not the average level. With 80 wins of which a quarter have no
        // star, and 20 wins all starred, the result is (60 + 20) / 100 = 0.8, where a plain mean
        // of the levels would give 0.875.
        const double w = s.winRate * s.runs;
        wins += w;
        starred += w * (1.0 - s.stars[0]);
        three += w * s.stars[3];
        left += w * s.movesLeftMean;
        if (luckDecided(s, l.moves)) ++h.luckDecided;
        h.weakWinMean += l.weak.winRate;
    }
    h.hasWeak = levels.front().hasWeak;
    // The sum was collected for all levels regardless; it is dropped when there was no weaker bot.
    h.weakWinMean = h.hasWeak ? h.weakWinMean / static_cast<double>(levels.size()) : 0.0;
    h.orderOutliers = static_cast<int>(orderOutliers(levels).size());
    h.winMean /= static_cast<double>(levels.size());
    // Still at its starting value when no level numbered 10 or less was in the list; 0 is reported
    // then.
    if (h.firstTenWinMin > 1.0) h.firstTenWinMin = 0.0;
    // Without a single win these averages would be 0 / 0, so they keep their defaults.
    if (wins > 0) {
        h.starredWins = starred / wins;
        h.threeStarWins = three / wins;
        h.movesLeftMean = left / wins;
    }
    return h;
}

std::string headlineText(const ReportHeadline& h) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "%d levels x %d plays: win rate mean %.1f %%, lowest %.1f %% (level %d), "
                  "lowest of 1-10 %.1f %%; %d stuck; wins with a star %.1f %%, with three "
                  "%.1f %%; %.2f moves left per win",
                  h.levels, h.runs, h.winMean * 100, h.winMin * 100, h.winMinLevel,
                  h.firstTenWinMin * 100, h.stuck, h.starredWins * 100, h.threeStarWins * 100,
                  h.movesLeftMean);
    // Copied out before the buffer is used again for the additions.
    std::string line = text;
    // The old line stays as it was; what is new follows it.
    std::snprintf(text, sizeof text, "; %d decided by luck", h.luckDecided);
    line += text;
    if (h.hasWeak) {
        std::snprintf(text, sizeof text,
                      "; weaker bot: win rate mean %.1f %%, %d levels out of order",
                      h.weakWinMean * 100, h.orderOutliers);
        line += text;
    }
    return line;
}

bool writeReport(const std::string& dir, const std::vector<ReportLevel>& levels,
                 std::string& error) {
    // With an error code these calls report failure through it and do not throw. The result of the
    // creation is not tested itself: what counts is whether the folder is there afterwards, so an
    // existing one is fine.
    std::error_code ec;
    const fs::path folder(dir);
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        error = "levelsim: cannot make the report folder '" + dir + "'";
        return false;
    }
    // The chain stops at the first failure, whose message stays in `error`; pictures already
    // renamed into place remain. The page comes last, so a new page is not put in place unless all
    // three new pictures are there.
    const bool pictures =
        writeInside(
            folder, kReportPictures[0], [&](int fd) { return drawWinRate(fd, levels); }, error) &&
        writeInside(
            folder, kReportPictures[1], [&](int fd) { return drawStars(fd, levels); }, error) &&
        writeInside(
            folder, kReportPictures[2], [&](int fd) { return drawMoves(fd, levels); }, error);
    if (!pictures) return false;
    const std::string html = page(levels);
    // writeInside runs the lambda before it returns, so capturing the local string by reference is
    // enough.
    return writeInside(
        folder, kReportPage, [&](int fd) { return writeAll(fd, html.data(), html.size()); }, error);
}

}  // namespace vantile

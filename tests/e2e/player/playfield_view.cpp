#include "player/playfield_view.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
constexpr int kOriginX = PlayfieldView::kOriginXPx;
constexpr int kOriginY = PlayfieldView::kOriginYPx;
constexpr int kCell = PlayfieldView::kCellPx;

const Rgb kGrey = rgbOf(kTileOutlineRgb);
const Rgb kRedHalf = rgbOf(kFirstHalfRgb);
const Rgb kBlueHalf = rgbOf(kSecondHalfRgb);

// A cell shows as a tile when this share of its pixels that are not covered by a ball
// or a growing wall have the tile's colours: the fading texts the game lays over the
// playfield may hide the rest.
constexpr int kTileSharePercent = 40;
// Fewer uncovered pixels than this say nothing about a cell.
constexpr int kMinUncoveredPixels = 8;
// A background row or column of cells may carry a few pixels of fading text.
constexpr int kBackgroundSharePercent = 95;
// Of a ball's disc, at least this share must be white; of the rest of its square, this
// share must show tiles, and with white pixels (another ball) this share.
constexpr int kDiscWhitePercent = 60;
constexpr int kRingTilePercent = 30;
constexpr int kRingTileOrWhitePercent = 60;
// Balls closer than this, in whole pixels along either axis, are one ball.
constexpr int kBallSeparationPx = 8;
// A growing half is a solid bar: at least this share of its bounding box.
constexpr int kBarSolidPercent = 90;

enum class Ink : unsigned char { Other, White, Red, Blue, Hidden };

Ink inkOf(const Rgb& p) {
    if (p.r >= 240 && p.g >= 240 && p.b >= 240) return Ink::White;
    if (nearColor(p, kRedHalf)) return Ink::Red;
    if (nearColor(p, kBlueHalf)) return Ink::Blue;
    return Ink::Other;
}

Rgb tileColor(int col, int row) {
    return {static_cast<std::uint8_t>(col % 50 - row % 20 + 128),
            static_cast<std::uint8_t>(row % 50 + 128),
            static_cast<std::uint8_t>((row + col) % 50 + 128)};
}

// Whether window pixel (x, y) shows what an empty tile draws there: the grey outline
// along the cell's top and left edges, the tile's colour inside.
bool tilePixel(const Image& window, int x, int y) {
    const bool outline = (x - kOriginX) % kCell == 0 || (y - kOriginY) % kCell == 0;
    return nearColor(window.at(x, y),
                     outline ? kGrey : tileColor((x - kOriginX) / kCell, (y - kOriginY) / kCell));
}

// A ball's picture as the game draws it: a white disc in a square of the mask colour.
struct Disc {
    std::vector<std::pair<int, int>> pixels;
    bool covers[PlayfieldView::kBallPx][PlayfieldView::kBallPx] = {};
};

const Disc& ballDisc() {
    static const Disc disc = [] {
        Disc d;
        BITMAP* sprite = create_bitmap_ex(8, PlayfieldView::kBallPx, PlayfieldView::kBallPx);
        clear_to_color(sprite, 0);
        circlefill(sprite, PlayfieldView::kBallPx / 2, PlayfieldView::kBallPx / 2,
                   PlayfieldView::kBallPx / 3, 1);
        for (int y = 0; y < sprite->h; ++y)
            for (int x = 0; x < sprite->w; ++x)
                if (getpixel(sprite, x, y) == 1) {
                    d.pixels.emplace_back(x, y);
                    d.covers[y][x] = true;
                }
        destroy_bitmap(sprite);
        return d;
    }();
    return disc;
}

struct Area {
    int x1, y1, x2, y2;  // window pixels, x2 and y2 excluded
    bool contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

class Reader {
public:
    // Only the playfield's pixels are inked: nothing above or left of it matters.
    Reader(const Image& window, const std::vector<char>& hidden)
        : window(window), ink(window.pixels.size(), Ink::Other) {
        for (int y = kOriginY; y < window.height; ++y)
            for (int x = kOriginX; x < window.width; ++x) {
                const size_t i = static_cast<size_t>(y) * window.width + x;
                ink[i] = i < hidden.size() && hidden[i] ? Ink::Hidden : inkOf(window.pixels[i]);
            }
    }

    Ink inkAt(int x, int y) const { return ink[static_cast<size_t>(y) * window.width + x]; }

    // Interior cells across and down: until a whole row or column of cells shows nothing
    // but the background, or the window ends. The tiles next to the border reach one
    // pixel into it with their outline, so a border cell's first pixel line is left out.
    std::pair<int, int> interiorSize() const {
        const Rgb background = window.at(kOriginX / 2, kOriginY + kCell);
        int rows = 0;
        while (kOriginY + (rows + 1) * kCell < window.height &&
               !isBackground(background, {kOriginX + kCell, kOriginY + (rows + 1) * kCell + 1,
                                          window.width, kOriginY + (rows + 2) * kCell}))
            ++rows;
        int columns = 0;
        while (kOriginX + (columns + 1) * kCell < window.width &&
               !isBackground(background,
                             {kOriginX + (columns + 1) * kCell + 1, kOriginY + kCell,
                              kOriginX + (columns + 2) * kCell, kOriginY + (rows + 1) * kCell}))
            ++columns;
        return {columns, rows};
    }

    bool cellLooksEmpty(int col, int row) const {
        const int left = kOriginX + col * kCell;
        const int top = kOriginY + row * kCell;
        const Rgb colour = tileColor(col, row);
        int uncovered = 0;
        int tile = 0;
        for (int y = top; y < std::min(top + kCell, window.height); ++y)
            for (int x = left; x < std::min(left + kCell, window.width); ++x) {
                if (inkAt(x, y) != Ink::Other) continue;
                ++uncovered;
                if (nearColor(window.at(x, y), x == left || y == top ? kGrey : colour)) ++tile;
            }
        return uncovered >= kMinUncoveredPixels && tile * 100 >= uncovered * kTileSharePercent;
    }

    std::vector<SeenBall> balls(const Area& area) const {
        const auto& disc = ballDisc().pixels;
        const int w = area.x2 - area.x1;
        const int h = area.y2 - area.y1;
        if (w <= 0 || h <= 0) return {};
        // Votes for the picture corner of a disc through every white pixel.
        std::vector<int> votes(static_cast<size_t>(w) * h, 0);
        for (int y = area.y1; y < area.y2; ++y)
            for (int x = area.x1; x < area.x2; ++x) {
                if (inkAt(x, y) != Ink::White) continue;
                for (const auto& [dx, dy] : disc) {
                    if (area.contains(x - dx, y - dy))
                        ++votes[static_cast<size_t>(y - dy - area.y1) * w + (x - dx - area.x1)];
                }
            }
        struct Candidate {
            int votes, x, y;
        };
        std::vector<Candidate> candidates;
        const int needed = static_cast<int>(disc.size()) * kDiscWhitePercent / 100;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (votes[static_cast<size_t>(y) * w + x] >= needed)
                    candidates.push_back({votes[static_cast<size_t>(y) * w + x], x + area.x1,
                                          y + area.y1});
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.votes > b.votes; });

        std::vector<SeenBall> found;
        for (const Candidate& c : candidates) {
            const bool near = std::any_of(found.begin(), found.end(), [&](const SeenBall& b) {
                return std::abs(b.x + kOriginX - c.x) < kBallSeparationPx &&
                       std::abs(b.y + kOriginY - c.y) < kBallSeparationPx;
            });
            if (!near && ringShowsTiles(c.x, c.y)) found.push_back({c.x - kOriginX, c.y - kOriginY});
        }
        return found;
    }

    std::vector<SeenWall> bars(const Area& area, Ink colour) const {
        std::vector<SeenWall> found;
        std::vector<char> seen(ink.size(), 0);
        std::vector<std::pair<int, int>> stack;
        for (int y = area.y1; y < area.y2; ++y)
            for (int x = area.x1; x < area.x2; ++x) {
                const size_t i = static_cast<size_t>(y) * window.width + x;
                if (ink[i] != colour || seen[i]) continue;
                SeenWall bar{x, y, x, y, colour == Ink::Red};
                int count = 0;
                seen[i] = 1;
                stack.push_back({x, y});
                while (!stack.empty()) {
                    const auto [px, py] = stack.back();
                    stack.pop_back();
                    ++count;
                    bar.x1 = std::min(bar.x1, px);
                    bar.y1 = std::min(bar.y1, py);
                    bar.x2 = std::max(bar.x2, px);
                    bar.y2 = std::max(bar.y2, py);
                    const std::pair<int, int> next[] = {
                        {px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                    for (const auto& [nx, ny] : next) {
                        if (!area.contains(nx, ny)) continue;
                        const size_t n = static_cast<size_t>(ny) * window.width + nx;
                        if (ink[n] != colour || seen[n]) continue;
                        seen[n] = 1;
                        stack.push_back({nx, ny});
                    }
                }
                const int boxArea = (bar.x2 - bar.x1 + 1) * (bar.y2 - bar.y1 + 1);
                if (count * 100 < boxArea * kBarSolidPercent) continue;
                bar.x1 -= kOriginX;
                bar.x2 -= kOriginX;
                bar.y1 -= kOriginY;
                bar.y2 -= kOriginY;
                found.push_back(bar);
            }
        return found;
    }

private:
    bool isBackground(const Rgb& background, const Area& strip) const {
        int total = 0;
        int same = 0;
        for (int y = strip.y1; y < std::min(strip.y2, window.height); ++y)
            for (int x = strip.x1; x < std::min(strip.x2, window.width); ++x) {
                ++total;
                if (window.at(x, y) == background) ++same;
            }
        return total > 0 && same * 100 >= total * kBackgroundSharePercent;
    }

    bool ringShowsTiles(int x0, int y0) const {
        const Disc& disc = ballDisc();
        int ring = 0;
        int tile = 0;
        int white = 0;
        for (int y = y0; y < std::min(y0 + PlayfieldView::kBallPx, window.height); ++y)
            for (int x = x0; x < std::min(x0 + PlayfieldView::kBallPx, window.width); ++x) {
                if (disc.covers[y - y0][x - x0] || inkAt(x, y) == Ink::Hidden) continue;
                ++ring;
                if (inkAt(x, y) == Ink::White)
                    ++white;
                else if (tilePixel(window, x, y))
                    ++tile;
            }
        return ring > 0 && tile * 100 >= ring * kRingTilePercent &&
               (tile + white) * 100 >= ring * kRingTileOrWhitePercent;
    }

    const Image& window;
    std::vector<Ink> ink;
};
}  // namespace

bool sameBalls(const std::vector<SeenBall>& a, const std::vector<SeenBall>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SeenBall& p, const SeenBall& q) { return p.x == q.x && p.y == q.y; });
}

PlayfieldView::PlayfieldView(int columns, int rows, std::vector<bool> empty,
                             std::vector<SeenBall> balls, std::vector<SeenWall> growing)
    : columns_(columns),
      rows_(rows),
      empty_(std::move(empty)),
      balls_(std::move(balls)),
      growing_(std::move(growing)) {
    empty_.resize(static_cast<size_t>(columns_) * rows_, false);
}

PlayfieldView PlayfieldView::read(const Image& window, const std::vector<char>& hidden) {
    PlayfieldView view;
    if (window.width <= kOriginX + 2 * kCell || window.height <= kOriginY + 2 * kCell) return view;
    const Reader reader(window, hidden);
    const auto [interiorColumns, interiorRows] = reader.interiorSize();
    if (interiorColumns == 0 || interiorRows == 0) return view;
    view.columns_ = interiorColumns + 2;
    view.rows_ = interiorRows + 2;
    view.empty_.assign(static_cast<size_t>(view.columns_) * view.rows_, false);
    for (int row = 1; row <= interiorRows; ++row)
        for (int col = 1; col <= interiorColumns; ++col)
            view.empty_[static_cast<size_t>(row) * view.columns_ + col] =
                reader.cellLooksEmpty(col, row);

    const Area interior{kOriginX + kCell, kOriginY + kCell,
                        std::min(window.width, kOriginX + (interiorColumns + 1) * kCell),
                        std::min(window.height, kOriginY + (interiorRows + 1) * kCell)};
    view.balls_ = reader.balls(interior);
    // A red or blue patch of the picture is no growing wall: those lie over tiles.
    for (Ink colour : {Ink::Red, Ink::Blue})
        for (const SeenWall& bar : reader.bars(interior, colour)) {
            int cells = 0;
            int empty = 0;
            for (int row = bar.y1 / kCell; row <= bar.y2 / kCell; ++row)
                for (int col = bar.x1 / kCell; col <= bar.x2 / kCell; ++col) {
                    ++cells;
                    if (view.isEmpty(col, row)) ++empty;
                }
            if (empty * 2 >= cells) view.growing_.push_back(bar);
        }
    return view;
}

PlayfieldView PlayfieldView::withBalls(std::vector<SeenBall> balls) const {
    PlayfieldView view = *this;
    view.balls_ = std::move(balls);
    return view;
}

bool PlayfieldView::isEmpty(int col, int row) const {
    if (col < 1 || row < 1 || col >= columns_ - 1 || row >= rows_ - 1) return false;
    return empty_[static_cast<size_t>(row) * columns_ + col];
}

int PlayfieldView::emptyCells() const {
    int count = 0;
    for (int row = 1; row < rows_ - 1; ++row)
        for (int col = 1; col < columns_ - 1; ++col)
            if (isEmpty(col, row)) ++count;
    return count;
}

int PlayfieldView::percentFilled() const {
    const int interior = interiorCells();
    return interior > 0 ? (interior - emptyCells()) * 100 / interior : 0;
}

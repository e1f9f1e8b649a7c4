#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/drawing/draw_list.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/live_textures.h"
#include "platform/sdl/picture_decoder.h"
#include "platform/sdl/scaled_textures.h"
#include "platform/sdl/text_layout.h"

namespace engine {
class Log;
class Resources;
}

namespace sdl {

/// Orders tuple keys that hold a std::string against lookups that hold a std::string_view
/// in its place, so that finding a key costs no copy of the text. The tuples are compared
/// as tuples of views: comparing a tuple of strings with a tuple of views directly is not
/// portable across standard libraries.
struct TextKeyLess {
    using is_transparent = void;

    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return Views(a) < Views(b);
    }

private:
    static std::string_view View(const std::string& s) { return s; }
    static std::string_view View(std::string_view s) { return s; }
    template <class T>
    static const T& View(const T& value) {
        return value;
    }
    template <class... T>
    static auto Views(const std::tuple<T...>& key) {
        return std::apply([](const auto&... part) { return std::make_tuple(View(part)...); }, key);
    }
};

/// Draws the engine's draw list with an SDL renderer (a window's, or the software one on
/// a surface for screenshots): each pass clipped to its rectangle, its items back to
/// front; pictures with their source rectangle, tint, rotation and flips; plain
/// rectangles; labels with SDL_ttf. Everything is scaled into the letterbox (the whole
/// target when the list's screen is its size); any bars are black. SDL batches consecutive copies of one texture itself.
///
/// Upright pictures are drawn from copies scaled once to their size on the target
/// (ScaledTextures), one pixel to one; turned ones from the whole picture. A picture with no
/// see-through pixel is copied without blending unless its tint fades it, and what such
/// pictures hide (the view outside behind a wall, the wall behind a cupboard, the pass's
/// clear colour) is not drawn at all: each upright item is cut to the pieces that no later
/// item of its pass covers with the largest opaque rectangle of its picture.
///
/// Pictures are decoded once per draw-list index through the engine's resource roots;
/// fonts (one per pixel size) and rendered labels are kept while they are used each frame
/// and let go once a frame goes by without them. A picture or font that cannot be loaded is
/// skipped with one Warning line in the development log for its path.
class DrawListRenderer {
public:
    DrawListRenderer(SDL_Renderer* renderer, const engine::Resources& resources, engine::Log& log);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    /// Draws the frame into the whole render target, `box` being the list's screen's place
    /// in it (in target pixels).
    void Draw(const engine::DrawList& list, const Letterbox& box);

    /// Items drawn by the last Draw (skipped ones not counted).
    size_t DrawnCount() const { return drawn_; }

private:
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastFrame = 0;
    };
    // The font (of one file, size and weight), the colour without alpha, the letters. A
    // font is closed only in a frame that drew none of its labels, which are freed then.
    using LabelKey = std::tuple<TTF_Font*, uint32_t, std::string>;

    struct LoadedTexture;
    /// Decodes the files of the pictures the list draws that are not loaded yet, all at
    /// once on worker threads (PictureDecoder), and keeps them as Picture would.
    void LoadNewTextures(const engine::DrawList& list);
    /// The picture of a draw-list index, decoded on first use; null when it cannot be.
    LoadedTexture* Picture(const engine::DrawList& list, int32_t index);
    /// Keeps `decoded` (taking it; null when it could not be read, `why` says why) as the
    /// picture of a draw-list index.
    LoadedTexture* Keep(const engine::DrawList& list, int32_t index, SDL_Surface* decoded, const std::string& why);
    /// The whole picture as one texture, for turned items.
    SDL_Texture* WholeTexture(LoadedTexture& loaded);
    static void Release(LoadedTexture& loaded);
    TTF_Font* Font(const engine::DrawList& list, int32_t index, int pixelSize, bool bold);
    /// What a pass's items cover: the rectangle of each upright, unfaded item that hides
    /// what is behind it wholly (where its picture's opaque core is drawn).
    void Plan(const engine::DrawList& list, const engine::DrawPass& pass, const Letterbox& box);
    /// Cuts `rect` (within `clip`) into the pieces that the pass's covers from item `from`
    /// on leave showing, in pieces_; false when that takes too many pieces to be worth it.
    bool Uncovered(const SDL_Rect& rect, uint32_t from, const SDL_Rect& clip);
    /// The target pixels of an upright item.
    static SDL_Rect UprightRect(const engine::DrawItem& item, const Letterbox& box);
    void DrawPicture(const engine::DrawItem& item, uint32_t index, const engine::DrawList& list, const Letterbox& box,
                     const SDL_Rect& clip);
    void DrawText(const engine::DrawItem& item, const engine::DrawList& list, const Letterbox& box);
    /// Frees the labels and closes the fonts (each holds its file open) that the frame did
    /// not use, so that resizing the window through many sizes keeps only the current ones.
    void ForgetUnused();
    /// The font file of a resource path; empty when there is none.
    std::string FindFont(const std::string& path) const;
    void WarnOnce(const std::string& what);

    SDL_Renderer* renderer_;
    const engine::Resources& resources_;
    engine::Log& log_;
    bool ttfStarted_ = false;
    struct LoadedTexture {
        std::string path;
        /// The decoded pixels, 32 bits each; null when the picture cannot be read.
        SDL_Surface* pixels = nullptr;
        /// Made from the pixels when an item needs the whole picture.
        SDL_Texture* texture = nullptr;
        /// The largest rectangle of the picture without a see-through pixel.
        SDL_Rect core{0, 0, 0, 0};
        /// Every pixel is fully covering.
        bool opaque = false;
        bool tried = false;
    };
    // By draw-list index; the path is kept to notice a list from another builder.
    std::vector<LoadedTexture> textures_;
    // LoadNewTextures' scratch: the files to decode and the indices they are for.
    std::vector<PictureJob> jobs_;
    std::vector<int32_t> jobIndices_;
    struct LoadedFont {
        TTF_Font* font = nullptr;
        uint64_t lastFrame = 0;
    };
    // By resource path, pixel size and bold, as the textures keep their paths: a list from
    // another builder may number its fonts otherwise.
    std::map<std::tuple<std::string, int, bool>, LoadedFont, TextKeyLess> fonts_;
    // Found by a view of the list's text, so that a label drawn again costs no copy.
    std::map<LabelKey, Label, TextKeyLess> labels_;
    // Live pictures (video frames), by texture key; looked for before a file.
    LiveTextures live_;
    ScaledTextures scaled_;
    struct ItemPlan {
        SDL_Rect rect{0, 0, 0, 0};
        bool cover = false;
    };
    static constexpr size_t MAX_PIECES = 16;
    // The current pass's items, and the pieces of one rectangle left showing; kept between
    // frames, so that a frame like the last allocates nothing.
    std::vector<ItemPlan> plans_;
    std::vector<SDL_Rect> pieces_;
    std::vector<SDL_Rect> split_;
    std::vector<PlacedText> placed_;
    std::string measured_;
    std::vector<std::string> warned_;
    uint64_t frame_ = 0;
    size_t drawn_ = 0;
};

}  // namespace sdl

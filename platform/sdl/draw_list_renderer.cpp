#include "platform/sdl/draw_list_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"

namespace sdl {

namespace {

uint8_t Byte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect WindowRect(const Letterbox& box, const engine::Rect& screen) {
    float x, y, w, h;
    box.ToWindow(screen.min, screen.Size(), x, y, w, h);
    int left = static_cast<int>(std::floor(x));
    int top = static_cast<int>(std::floor(y));
    return SDL_Rect{left, top, static_cast<int>(std::ceil(x + w)) - left, static_cast<int>(std::ceil(y + h)) - top};
}

/// The largest rectangle of a 32-bit picture in which no pixel lets anything behind it
/// show: the whole picture when none does. One pass over the rows, each column's run of
/// opaque pixels ending at the row kept as a histogram whose largest rectangle is found
/// with a stack.
SDL_Rect OpaqueCore(const SDL_Surface& surface) {
    const uint32_t mask = surface.format->Amask;
    if (mask == 0) return SDL_Rect{0, 0, surface.w, surface.h};
    std::vector<int> run(static_cast<size_t>(surface.w) + 1, 0);
    std::vector<int> stack;
    SDL_Rect best{0, 0, 0, 0};
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                            static_cast<size_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) run[static_cast<size_t>(x)] = (row[x] & mask) == mask ? run[static_cast<size_t>(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= surface.w; ++x) {
            const int height = run[static_cast<size_t>(x)];  // the extra column is 0 and empties the stack
            while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
                const int h = run[static_cast<size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (static_cast<int64_t>(h) * (x - left) > static_cast<int64_t>(best.w) * best.h)
                    best = SDL_Rect{left, y - h + 1, x - left, h};
            }
            stack.push_back(x);
        }
    }
    return best;
}

/// The target pixels an upright item of `drawn` pixels surely paints from the picture's
/// part `core`, when it shows the picture's part `source` scaled to `drawn` and mirrored by
/// `flip`: each target pixel is sampled from inside its own share of the source, so one whose
/// whole share lies in the core is painted from it. Empty when none is.
SDL_Rect CoveredBy(const SDL_Rect& core, const SDL_Rect& source, const SDL_Rect& drawn, int flip) {
    SDL_Rect inside;
    if (source.w <= 0 || source.h <= 0 || !SDL_IntersectRect(&core, &source, &inside)) return SDL_Rect{0, 0, 0, 0};
    // In the source part's own pixels, mirrored as drawn.
    int x0 = inside.x - source.x, x1 = x0 + inside.w;
    int y0 = inside.y - source.y, y1 = y0 + inside.h;
    if (flip & SDL_FLIP_HORIZONTAL) {
        const int m0 = source.w - x1, m1 = source.w - x0;
        x0 = m0;
        x1 = m1;
    }
    if (flip & SDL_FLIP_VERTICAL) {
        const int m0 = source.h - y1, m1 = source.h - y0;
        y0 = m0;
        y1 = m1;
    }
    // Target pixel i takes its share [i, i + 1) * source / drawn; a whole part needs no margin.
    const bool whole = x0 == 0 && y0 == 0 && x1 == source.w && y1 == source.h;
    const int64_t dw = drawn.w, dh = drawn.h, sw = source.w, sh = source.h;
    int left = static_cast<int>((x0 * dw + sw - 1) / sw), right = static_cast<int>(x1 * dw / sw);
    int top = static_cast<int>((y0 * dh + sh - 1) / sh), bottom = static_cast<int>(y1 * dh / sh);
    if (!whole) {
        // A pixel of margin, for the rounding of the scalers' fixed-point steps.
        ++left;
        ++top;
        --right;
        --bottom;
    }
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{drawn.x + left, drawn.y + top, right - left, bottom - top};
}

SDL_Rect SourceRect(const engine::DrawItem& item) {
    return SDL_Rect{static_cast<int>(std::lround(item.source.min.x)), static_cast<int>(std::lround(item.source.min.y)),
                    static_cast<int>(std::lround(item.source.Size().x)), static_cast<int>(std::lround(item.source.Size().y))};
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, const engine::Resources& resources, engine::Log& log)
    : renderer_(renderer), resources_(resources), log_(log), live_(renderer), scaled_(renderer) {
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) WarnOnce(std::string("text is not drawn: ") + TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

DrawListRenderer::~DrawListRenderer() {
    for (auto& [key, label] : labels_) SDL_DestroyTexture(label.texture);
    for (auto& [key, loaded] : fonts_) TTF_CloseFont(loaded.font);
    for (LoadedTexture& t : textures_) Release(t);
    if (ttfStarted_) TTF_Quit();
}

void DrawListRenderer::Draw(const engine::DrawList& list, const Letterbox& box) {
    ++frame_;
    drawn_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (box.Empty()) return;
    LoadNewTextures(list);
    for (const engine::DrawPass& pass : list.passes) {
        SDL_Rect clip = WindowRect(box, pass.pixelRect);
        SDL_RenderSetClipRect(renderer_, &clip);
        Plan(list, pass, box);
        if (pass.clear) {
            // Only where no opaque picture of the pass will cover it.
            const engine::Color& c = pass.clearColor;
            SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
            if (Uncovered(clip, 0, clip)) {
                for (const SDL_Rect& piece : pieces_) SDL_RenderFillRect(renderer_, &piece);
            } else {
                SDL_RenderFillRect(renderer_, &clip);
            }
        }
        for (uint32_t i = 0; i < pass.itemCount; ++i) {
            const engine::DrawItem& item = list.items[pass.firstItem + i];
            if (item.kind == engine::DrawKind::Text) {
                DrawText(item, list, box);
            } else {
                DrawPicture(item, i, list, box, clip);
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    ForgetUnused();
}

SDL_Rect DrawListRenderer::UprightRect(const engine::DrawItem& item, const Letterbox& box) {
    // Upright pictures start and end on whole pixels, each edge rounded on its own, so two
    // that share an edge share its pixel: a rounded width would leave a gap between tiles.
    // Each edge comes from `center -+ size / 2`, which the draw list makes the shared edge
    // exactly; a left edge plus a width would round apart from the neighbour's.
    const float left = std::round(box.x + (item.center.x - item.size.x * 0.5f) * box.scale);
    const float right = std::round(box.x + (item.center.x + item.size.x * 0.5f) * box.scale);
    const float top = std::round(box.y + (box.screen.y - (item.center.y + item.size.y * 0.5f)) * box.scale);
    const float bottom = std::round(box.y + (box.screen.y - (item.center.y - item.size.y * 0.5f)) * box.scale);
    return SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top)};
}

void DrawListRenderer::Plan(const engine::DrawList& list, const engine::DrawPass& pass, const Letterbox& box) {
    plans_.resize(pass.itemCount);
    for (uint32_t i = 0; i < pass.itemCount; ++i) {
        const engine::DrawItem& item = list.items[pass.firstItem + i];
        ItemPlan& plan = plans_[i];
        plan = ItemPlan{};
        if (item.kind == engine::DrawKind::Text || item.color.a < 1.0f) continue;
        if (item.texture < 0) {
            // Rectangles are filled upright whatever their turn.
            plan.rect = WindowRect(box, engine::Rect::FromCenter(item.center, item.size));
            plan.cover = true;
            continue;
        }
        if (item.rotation != 0.0f || static_cast<size_t>(item.texture) >= list.textures.size() ||
            resources_.FindLivePicture(list.textures[static_cast<size_t>(item.texture)]))
            continue;
        const LoadedTexture* loaded = Picture(list, item.texture);
        if (!loaded || loaded->core.w <= 0) continue;
        SDL_Rect source = SourceRect(item);
        const SDL_Rect bounds{0, 0, loaded->pixels->w, loaded->pixels->h};
        if (!SDL_IntersectRect(&source, &bounds, &source)) continue;
        const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
        plan.rect = CoveredBy(loaded->core, source, UprightRect(item, box), flip);
        plan.cover = plan.rect.w > 0 && plan.rect.h > 0;
    }
}

bool DrawListRenderer::Uncovered(const SDL_Rect& rect, uint32_t from, const SDL_Rect& clip) {
    pieces_.clear();
    SDL_Rect start;
    if (!SDL_IntersectRect(&rect, &clip, &start)) return true;
    pieces_.push_back(start);
    for (uint32_t j = from; j < plans_.size() && !pieces_.empty(); ++j) {
        if (!plans_[j].cover) continue;
        const SDL_Rect& c = plans_[j].rect;
        // Each piece loses what the cover hides: what is left of it above, below, and to
        // either side of the cover.
        split_.clear();
        for (const SDL_Rect& p : pieces_) {
            SDL_Rect hidden;
            if (!SDL_IntersectRect(&p, &c, &hidden)) {
                split_.push_back(p);
                continue;
            }
            const int pBottom = p.y + p.h, hBottom = hidden.y + hidden.h;
            const int pRight = p.x + p.w, hRight = hidden.x + hidden.w;
            if (hidden.y > p.y) split_.push_back({p.x, p.y, p.w, hidden.y - p.y});
            if (hBottom < pBottom) split_.push_back({p.x, hBottom, p.w, pBottom - hBottom});
            if (hidden.x > p.x) split_.push_back({p.x, hidden.y, hidden.x - p.x, hidden.h});
            if (hRight < pRight) split_.push_back({hRight, hidden.y, pRight - hRight, hidden.h});
        }
        pieces_.swap(split_);
        // Past a few pieces the cuts cost more than the pixels they save.
        if (pieces_.size() > MAX_PIECES) return false;
    }
    return true;
}

void DrawListRenderer::DrawPicture(const engine::DrawItem& item, uint32_t index, const engine::DrawList& list,
                                   const Letterbox& box, const SDL_Rect& clip) {
    const engine::Color& c = item.color;
    SDL_FRect dst{box.x + (item.center.x - item.size.x * 0.5f) * box.scale,
                  box.y + (box.screen.y - item.center.y - item.size.y * 0.5f) * box.scale, item.size.x * box.scale,
                  item.size.y * box.scale};
    const SDL_Rect at = UprightRect(item, box);
    if (item.rotation == 0.0f)
        dst = SDL_FRect{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w), static_cast<float>(at.h)};
    if (item.texture < 0) {
        // A plain rectangle; SDL fills only upright ones, which is what the interface uses.
        const SDL_Rect screen = WindowRect(box, engine::Rect::FromCenter(item.center, item.size));
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        if (!Uncovered(screen, index + 1, clip)) {
            SDL_RenderFillRect(renderer_, &screen);
        } else if (pieces_.empty()) {
            return;
        } else {
            for (const SDL_Rect& piece : pieces_) SDL_RenderFillRect(renderer_, &piece);
        }
        ++drawn_;
        return;
    }
    SDL_Rect src = SourceRect(item);
    const auto flip = static_cast<SDL_RendererFlip>((item.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (item.flipY ? SDL_FLIP_VERTICAL : 0));
    SDL_Texture* texture = nullptr;
    bool whole = true;
    if (int32_t live = item.texture; live >= 0 && static_cast<size_t>(live) < list.textures.size()) {
        const std::string& path = list.textures[static_cast<size_t>(live)];
        if (std::shared_ptr<const engine::LivePicture> picture = resources_.FindLivePicture(path)) {
            texture = live_.Texture(path, *picture, frame_);
            if (!texture) {
                WarnOnce("cannot draw the live picture '" + path + "': " + SDL_GetError());
                return;
            }
        }
    }
    if (!texture) {
        LoadedTexture* loaded = Picture(list, item.texture);
        if (!loaded) return;
        // The part drawn is cut to the picture, as SDL cuts it when it scales.
        const SDL_Rect bounds{0, 0, loaded->pixels->w, loaded->pixels->h};
        if (!SDL_IntersectRect(&src, &bounds, &src)) return;
        if (item.rotation == 0.0f) {
            texture = scaled_.Get(item.texture, loaded->pixels, src, static_cast<int>(dst.w), static_cast<int>(dst.h),
                                  flip, frame_);
            whole = texture == nullptr;
        }
        if (!texture) texture = WholeTexture(*loaded);
        if (!texture) return;
        // A picture that covers what is behind it needs no blending while its tint keeps it whole.
        if (loaded->opaque)
            SDL_SetTextureBlendMode(texture, c.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
    if (item.rotation == 0.0f && Uncovered(at, index + 1, clip)) {
        // Hidden behind opaque pictures drawn later: nothing to draw.
        if (pieces_.empty()) return;
        if (!whole) {
            // Made at this size and mirrored already: copied one pixel to one, only where
            // nothing opaque will cover it.
            for (const SDL_Rect& piece : pieces_) {
                const SDL_Rect part{piece.x - at.x, piece.y - at.y, piece.w, piece.h};
                SDL_RenderCopy(renderer_, texture, &part, &piece);
            }
            ++drawn_;
            return;
        }
    } else if (!whole) {
        SDL_RenderCopy(renderer_, texture, nullptr, &at);
        ++drawn_;
        return;
    }
    // The item turns counter-clockwise with y up; SDL turns clockwise with y down: the same
    // turn on the screen is the negated angle.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -item.rotation, nullptr, flip);
    ++drawn_;
}

void DrawListRenderer::DrawText(const engine::DrawItem& item, const engine::DrawList& list, const Letterbox& box) {
    if (!ttfStarted_ || item.font < 0) return;
    MeasureText measure = [&](std::string_view text, float pixelSize, bool bold) -> float {
        TTF_Font* font = Font(list, item.font, static_cast<int>(std::lround(pixelSize * box.scale)), bold);
        int w = 0, h = 0;
        if (!font || text.empty()) return 0.0f;
        measured_.assign(text);  // SDL_ttf wants the end marked
        if (TTF_SizeUTF8(font, measured_.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w) / box.scale;
    };
    LayoutText(item, list, measure, placed_);
    const engine::Color& c = item.color;
    const SDL_FPoint centre{box.x + item.center.x * box.scale, box.y + (box.screen.y - item.center.y) * box.scale};
    // Without the alpha: a label fading in or out keeps its rendered letters.
    uint32_t colour = (uint32_t{Byte(c.r)} << 16) | (uint32_t{Byte(c.g)} << 8) | Byte(c.b);
    for (const PlacedText& piece : placed_) {
        int size = static_cast<int>(std::lround(piece.pixelSize * box.scale));
        if (size <= 0 || piece.length == 0) continue;
        // Asked for in every frame the label is drawn, so that the font stays open with it.
        TTF_Font* font = Font(list, item.font, size, piece.bold);
        if (!font) return;
        const std::string_view text(list.text.data() + piece.offset, piece.length);
        auto it = labels_.find(std::make_tuple(font, colour, text));
        if (it == labels_.end()) {
            LabelKey key{font, colour, std::string(text)};
            SDL_Color fg{Byte(c.r), Byte(c.g), Byte(c.b), 255};
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::get<2>(key).c_str(), fg);
            if (!surface) continue;
            Label label;
            label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            label.width = surface->w;
            label.height = surface->h;
            SDL_FreeSurface(surface);
            if (!label.texture) continue;
            it = labels_.emplace(std::move(key), label).first;
        }
        Label& label = it->second;
        label.lastFrame = frame_;
        SDL_SetTextureAlphaMod(label.texture, Byte(c.a));
        SDL_FRect dst{box.x + piece.left * box.scale, box.y + (box.screen.y - piece.top) * box.scale,
                      static_cast<float>(label.width), static_cast<float>(label.height)};
        // Every piece turns about the label's centre, so that its lines turn as one.
        SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
        SDL_RenderCopyExF(renderer_, label.texture, nullptr, &dst, -item.rotation, &pivot, SDL_FLIP_NONE);
    }
    ++drawn_;
}

void DrawListRenderer::ForgetUnused() {
    live_.ForgetUnused(frame_);
    scaled_.ForgetUnused(frame_);
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (it->second.lastFrame == frame_) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = labels_.erase(it);
    }
    // A font that cannot be opened stays noted, so that it is tried once.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (!it->second.font || it->second.lastFrame == frame_) {
            ++it;
            continue;
        }
        TTF_CloseFont(it->second.font);
        it = fonts_.erase(it);
    }
}

DrawListRenderer::LoadedTexture* DrawListRenderer::Picture(const engine::DrawList& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.textures.size()) return nullptr;
    if (textures_.size() <= static_cast<size_t>(index)) textures_.resize(index + 1);
    LoadedTexture& loaded = textures_[index];
    if (loaded.tried && loaded.path == list.textures[index]) return loaded.pixels ? &loaded : nullptr;
    std::optional<std::filesystem::path> file = resources_.Find(list.textures[index], engine::ResourceKind::Texture);
    SDL_Surface* decoded = file ? IMG_Load(file->string().c_str()) : nullptr;
    return Keep(list, index, decoded, file ? IMG_GetError() : "");
}

DrawListRenderer::LoadedTexture* DrawListRenderer::Keep(const engine::DrawList& list, int32_t index,
                                                        SDL_Surface* decoded, const std::string& why) {
    LoadedTexture& loaded = textures_[index];
    Release(loaded);
    scaled_.Forget(index);
    const std::string& path = list.textures[index];
    loaded.path = path;
    loaded.tried = true;
    if (decoded && decoded->format->BytesPerPixel != 4) {
        // Pictures without alpha decode to 24 bits; the copies are made at 32.
        SDL_Surface* wide = SDL_ConvertSurfaceFormat(decoded, decoded->format->Amask ? SDL_PIXELFORMAT_RGBA32
                                                                                   : SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(decoded);
        decoded = wide;
    }
    if (!decoded) {
        WarnOnce("cannot draw the picture '" + path + "'" + (why.empty() ? std::string() : ": " + why));
        return nullptr;
    }
    loaded.pixels = decoded;
    loaded.core = OpaqueCore(*decoded);
    loaded.opaque = loaded.core.w == decoded->w && loaded.core.h == decoded->h;
    SDL_SetSurfaceBlendMode(decoded, loaded.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return &loaded;
}

SDL_Texture* DrawListRenderer::WholeTexture(LoadedTexture& loaded) {
    if (!loaded.texture && loaded.pixels) {
        loaded.texture = SDL_CreateTextureFromSurface(renderer_, loaded.pixels);
        if (!loaded.texture) WarnOnce("cannot draw the picture '" + loaded.path + "': " + SDL_GetError());
    }
    return loaded.texture;
}

void DrawListRenderer::LoadNewTextures(const engine::DrawList& list) {
    jobs_.clear();
    jobIndices_.clear();
    for (const engine::DrawItem& item : list.items) {
        const int32_t index = item.texture;
        if (item.kind == engine::DrawKind::Text || index < 0 || static_cast<size_t>(index) >= list.textures.size()) {
            continue;
        }
        const std::string& path = list.textures[index];
        if (static_cast<size_t>(index) < textures_.size() && textures_[index].tried && textures_[index].path == path) {
            continue;
        }
        if (std::find(jobIndices_.begin(), jobIndices_.end(), index) != jobIndices_.end()) continue;
        if (resources_.FindLivePicture(path)) continue;
        // A picture without a file is left to Picture, which says so.
        std::optional<std::filesystem::path> file = resources_.Find(path, engine::ResourceKind::Texture);
        if (!file) continue;
        jobs_.push_back(PictureJob{file->string(), nullptr, {}});
        jobIndices_.push_back(index);
    }
    if (jobs_.empty()) return;
    if (textures_.size() < list.textures.size()) textures_.resize(list.textures.size());
    PictureDecoder::DecodeAll(jobs_);
    for (size_t i = 0; i < jobs_.size(); ++i) Keep(list, jobIndices_[i], jobs_[i].surface, jobs_[i].error);
    jobs_.clear();
}

void DrawListRenderer::Release(LoadedTexture& loaded) {
    if (loaded.texture) SDL_DestroyTexture(loaded.texture);
    if (loaded.pixels) SDL_FreeSurface(loaded.pixels);
    loaded = LoadedTexture{};
}

TTF_Font* DrawListRenderer::Font(const engine::DrawList& list, int32_t index, int pixelSize, bool bold) {
    if (index < 0 || static_cast<size_t>(index) >= list.fonts.size() || pixelSize <= 0) return nullptr;
    const std::string& path = list.fonts[index];
    if (auto it = fonts_.find(std::make_tuple(std::string_view(path), pixelSize, bold)); it != fonts_.end()) {
        it->second.lastFrame = frame_;
        return it->second.font;
    }
    // A bold face of its own where the font has one, else SDL_ttf's emboldening.
    std::string file = bold ? FindFont(path + "-Bold") : std::string();
    bool ownBold = !file.empty();
    if (file.empty()) file = FindFont(path);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        WarnOnce("cannot draw text in the font '" + path + "'");
    } else if (bold && !ownBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    fonts_.emplace(std::make_tuple(path, pixelSize, bold), LoadedFont{font, frame_});
    return font;
}

std::string DrawListRenderer::FindFont(const std::string& path) const {
    std::optional<std::filesystem::path> file = resources_.Find(path, engine::ResourceKind::Font);
    return file ? file->string() : std::string();
}

void DrawListRenderer::WarnOnce(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    log_.Warning(what, "Renderer");
}

}  // namespace sdl

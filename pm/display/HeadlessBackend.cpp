/*
 * Stands in for a display by keeping surfaces, their stacking order, pointer, beeps and clipboard
 * in plain members, all guarded by one mutex. Calls from the window system update those records,
 * and the query methods copy them out under the same lock. Input takes its own path: it is queued
 * together with a wake signal, and a later wait takes the whole queue and hands it to the sink
 * after unlocking. Nothing is drawn until a picture is asked for; then the visible surfaces that
 * have an image are painted from the bottom of the order to the top.
 */
#include "pm/display/HeadlessBackend.h"

#include <algorithm>
#include <chrono>

#include "pm/display/SurfaceStacking.h"

namespace pm::display {

namespace {

// Keeps the position, even a negative one, and raises a negative size to 0, so a width of -5 is
// stored as 0.
ScreenRect sanitized(const ScreenRect& rect) {
    return {rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height)};
}

// Without damage the whole image counts as changed. Otherwise the result is one box around all
// rectangles, gaps included: 10x10 at (0,0) and 10x10 at (90,0) give 100x10 at (0,0).
ScreenRect damageExtents(cairo_surface_t* image, const cairo_region_t* damage) {
    if (!damage) {
        return {0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    }
    cairo_rectangle_int_t box;
    cairo_region_get_extents(damage, &box);
    return {box.x, box.y, box.width, box.height};
}

}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {}

// Takes no lock itself: the caller must hold mutex_ and may use the pointer only while it does,
// since another thread could erase the entry afterwards.
HeadlessBackend::Surface* HeadlessBackend::find(SurfaceId id) {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

const HeadlessBackend::Surface* HeadlessBackend::find(SurfaceId id) const {
    auto it = surfaces_.find(id);
    return it == surfaces_.end() ? nullptr : &it->second;
}

void HeadlessBackend::surfaceCreated(SurfaceId id, const ScreenRect& rect) {
    std::lock_guard lock(mutex_);
    // Creating a known id again only changes its rectangle. Its image, flags and place in the
    // stack stay, and order_ gets no second entry for it.
    if (Surface* existing = find(id)) {
        existing->rect = sanitized(rect);
        return;
    }
    surfaces_[id].rect = sanitized(rect);
    // A new native window appears above the others until told otherwise.
    order_.insert(order_.begin(), id);
}

void HeadlessBackend::surfaceMoved(SurfaceId id, const ScreenRect& rect) {
    std::lock_guard lock(mutex_);
    if (Surface* surface = find(id)) surface->rect = sanitized(rect);
}

void HeadlessBackend::surfaceShown(SurfaceId id, bool visible) {
    std::lock_guard lock(mutex_);
    if (Surface* surface = find(id)) surface->visible = visible;
}

void HeadlessBackend::surfaceDestroyed(SurfaceId id) {
    std::lock_guard lock(mutex_);
    surfaces_.erase(id);
    // The id must leave order_ along with surfaces_, because composeScreen() looks up each stacked
    // id and uses the result without a null check.
    std::erase(order_, id);
    if (active_ == id) active_ = 0;
}

void HeadlessBackend::surfaceSizable(SurfaceId id, bool sizable) {
    std::lock_guard lock(mutex_);
    if (Surface* surface = find(id)) surface->sizable = sizable;
}

bool HeadlessBackend::isSizable(SurfaceId id) const {
    std::lock_guard lock(mutex_);
    const Surface* surface = find(id);
    return surface && surface->sizable;
}

void HeadlessBackend::placeFromOutside(SurfaceId id, const ScreenRect& rect) {
    InputEvent placed;
    placed.kind = InputKind::Placed;
    placed.surface = id;
    {
        std::lock_guard lock(mutex_);
        Surface* surface = find(id);
        if (!surface) return;
        surface->rect = sanitized(rect);
        // The event carries the stored rectangle, after clamping, so the receiver and
        // surfaceRect() agree on the size.
        placed.x = surface->rect.x;
        placed.y = surface->rect.y;
        placed.width = surface->rect.width;
        placed.height = surface->rect.height;
    }
    // queueInput() locks mutex_ again, and a std::mutex cannot be locked twice by one thread, so
    // the block above has to end first.
    queueInput({placed});
}

void HeadlessBackend::requestClose(SurfaceId id) {
    InputEvent close;
    close.kind = InputKind::CloseRequested;
    close.surface = id;
    queueInput({close});
}

void HeadlessBackend::stackingChanged(const std::vector<SurfaceId>& topToBottom) {
    std::lock_guard lock(mutex_);
    order_ = restacked(topToBottom, order_);
}

void HeadlessBackend::surfaceActivated(SurfaceId id) {
    std::lock_guard lock(mutex_);
    if (find(id)) active_ = id;
}

void HeadlessBackend::present(SurfaceId id, cairo_surface_t* image, const cairo_region_t* damage) {
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return;
    std::lock_guard lock(mutex_);
    Surface* surface = find(id);
    if (!surface) return;
    // Presenting the image already held leaves the pointer alone; the count and the damage are
    // still updated.
    if (surface->image.get() != image) surface->image = shareSurface(image);
    surface->presents++;
    surface->lastDamage = damageExtents(image, damage);
}

void HeadlessBackend::waitForInput(int timeoutMs, InputSink& sink) {
    std::vector<InputEvent> input;
    {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping and after each wakeup, so a wake() or input that
        // came before the wait ends it at once, and a spurious wakeup does not.
        auto woken = [this] { return wakePending_ || !queuedInput_.empty(); };
        if (timeoutMs < 0) {
            wakeSignal_.wait(lock, woken);
        } else {
            wakeSignal_.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
        }
        // Cleared under the same lock that empties the queue. Several wake() calls before one wait
        // therefore end that wait only, not the next ones too.
        wakePending_ = false;
        input.swap(queuedInput_);
    }
    // Delivered without the lock, so the sink may call back into this backend. Input queued
    // meanwhile lands in the emptied queue and waits for the next call.
    for (const InputEvent& event : input) sink.deliver(event);
}

void HeadlessBackend::queueInput(std::vector<InputEvent> events) {
    {
        std::lock_guard lock(mutex_);
        queuedInput_.insert(queuedInput_.end(), events.begin(), events.end());
    }
    wakeSignal_.notify_all();
}

void HeadlessBackend::wake() {
    {
        std::lock_guard lock(mutex_);
        wakePending_ = true;
    }
    wakeSignal_.notify_all();
}

bool HeadlessBackend::pointerPosition(int& x, int& y) const {
    std::lock_guard lock(mutex_);
    x = pointerX_;
    y = pointerY_;
    return true;
}

void HeadlessBackend::setPointerPosition(int x, int y) {
    std::lock_guard lock(mutex_);
    pointerX_ = x;
    pointerY_ = y;
}

void HeadlessBackend::showPointer(PointerShape shape) {
    std::lock_guard lock(mutex_);
    // Compares with the last recorded shape, or the arrow at the start, so repeats leave no entry:
    // Arrow, Text, Text, Arrow records only Text, Arrow.
    const PointerShape shown = pointerShapes_.empty() ? PointerShape::Arrow : pointerShapes_.back();
    if (shape != shown) pointerShapes_.push_back(shape);
}

PointerShape HeadlessBackend::pointerShape() const {
    std::lock_guard lock(mutex_);
    return pointerShapes_.empty() ? PointerShape::Arrow : pointerShapes_.back();
}

std::vector<PointerShape> HeadlessBackend::pointerShapesShown() const {
    std::lock_guard lock(mutex_);
    return pointerShapes_;
}

void HeadlessBackend::beep(unsigned frequencyHz, unsigned durationMs) {
    std::lock_guard lock(mutex_);
    beeps_.push_back({frequencyHz, durationMs});
}

std::vector<HeadlessBackend::BeepRecord> HeadlessBackend::beeps() const {
    std::lock_guard lock(mutex_);
    return beeps_;
}

bool HeadlessBackend::setClipboardText(std::string utf8, std::string& failure) {
    std::lock_guard lock(mutex_);
    // Also clears whatever the caller's string held when no failure is set. On failure the stored
    // text stays unchanged.
    failure = clipboardFailure_;
    if (!failure.empty()) return false;
    clipboard_ = std::move(utf8);
    return true;
}

std::shared_ptr<ClipboardFetch> HeadlessBackend::fetchClipboardText(std::size_t largestText) {
    auto fetch = std::make_shared<ClipboardFetch>();
    std::string text, failure;
    {
        std::lock_guard lock(mutex_);
        if (clipboardDelayed_) {
            // The fetch goes back unanswered. The list shares ownership and remembers this read's
            // own size limit for answerClipboard().
            clipboardWaiting_.emplace_back(fetch, largestText);
            return fetch;
        }
        text = clipboard_;
        failure = clipboardFailure_;
    }
    answer(*fetch, largestText, text, failure);
    return fetch;
}

// A set failure wins over the size check. The limit counts bytes and is inclusive: with a limit of
// 4, four bytes succeed and five fail.
void HeadlessBackend::answer(ClipboardFetch& fetch, std::size_t largestText,
                             const std::string& text, const std::string& failure) {
    if (!failure.empty()) {
        fetch.fail(failure);
    } else if (text.size() > largestText) {
        fetch.fail(ClipboardFetch::tooLarge);
    } else {
        fetch.succeed(text);
    }
}

void HeadlessBackend::delayClipboard() {
    std::lock_guard lock(mutex_);
    clipboardDelayed_ = true;
}

void HeadlessBackend::answerClipboard() {
    std::vector<std::pair<std::shared_ptr<ClipboardFetch>, std::size_t>> waiting;
    std::string text, failure;
    {
        std::lock_guard lock(mutex_);
        clipboardDelayed_ = false;
        // Swapping empties the list, so each waiting read is answered once. With the delay cleared
        // in the same locked step, later reads are answered immediately instead of joining a list
        // already taken.
        waiting.swap(clipboardWaiting_);
        text = clipboard_;
        failure = clipboardFailure_;
    }
    for (auto& [fetch, largestText] : waiting) answer(*fetch, largestText, text, failure);
}

bool HeadlessBackend::clipboardHasText() {
    std::lock_guard lock(mutex_);
    return !clipboard_.empty();
}

std::string HeadlessBackend::systemClipboard() const {
    std::lock_guard lock(mutex_);
    return clipboard_;
}

void HeadlessBackend::setSystemClipboard(std::string utf8) {
    std::lock_guard lock(mutex_);
    clipboard_ = std::move(utf8);
}

void HeadlessBackend::failClipboard(std::string reason) {
    std::lock_guard lock(mutex_);
    clipboardFailure_ = std::move(reason);
}

std::optional<ScreenRect> HeadlessBackend::surfaceRect(SurfaceId id) const {
    std::lock_guard lock(mutex_);
    const Surface* surface = find(id);
    if (!surface) return std::nullopt;
    return surface->rect;
}

std::vector<SurfaceId> HeadlessBackend::stacking() const {
    std::lock_guard lock(mutex_);
    return order_;
}

SurfaceId HeadlessBackend::activeSurface() const {
    std::lock_guard lock(mutex_);
    return active_;
}

unsigned HeadlessBackend::presentCount(SurfaceId id) const {
    std::lock_guard lock(mutex_);
    const Surface* surface = find(id);
    return surface ? surface->presents : 0;
}

std::optional<ScreenRect> HeadlessBackend::lastDamage(SurfaceId id) const {
    std::lock_guard lock(mutex_);
    const Surface* surface = find(id);
    // No present yet gives no value, which keeps it distinct from a present whose damage was
    // empty.
    if (!surface || surface->presents == 0) return std::nullopt;
    return surface->lastDamage;
}

// Needs a non-null image and mutex_ held, both seen to by composeScreen(). A 300x200 surface with
// a 200x250 image paints 200x200.
void HeadlessBackend::paintSurface(cairo_t* cr, const Surface& surface) const {
    cairo_surface_t* image = surface.image.get();
    // A surface whose image has not caught up with a new size shows only what the image holds.
    int width = std::min(surface.rect.width, cairo_image_surface_get_width(image));
    int height = std::min(surface.rect.height, cairo_image_surface_get_height(image));
    if (width <= 0 || height <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, surface.rect.x, surface.rect.y, width, height);
    cairo_clip(cr);
    // Windows are opaque: whatever alpha an image carries, it replaces what lies below.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Puts the image's top left pixel at the surface's corner on the screen.
    cairo_set_source_surface(cr, image, surface.rect.x, surface.rect.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

CairoSurfacePtr HeadlessBackend::composeScreen() const {
    CairoSurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
    CairoContextPtr cr(cairo_create(screen.get()));
    // Splits 0xRRGGBB into cairo's 0 to 1 range: 0x008080 gives red 0, green and blue 128/255,
    // about 0.5.
    cairo_set_source_rgb(cr.get(), ((desktopRgb >> 16) & 0xFF) / 255.0,
                         ((desktopRgb >> 8) & 0xFF) / 255.0, (desktopRgb & 0xFF) / 255.0);
    cairo_paint(cr.get());
    {
        std::lock_guard lock(mutex_);
        // order_ is topmost first, so it is walked backwards and higher surfaces paint over lower
        // ones.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const Surface* surface = find(*it);
            if (surface->visible && surface->image) paintSurface(cr.get(), *surface);
        }
    }
    cr.reset();
    cairo_surface_flush(screen.get());
    return screen;
}

bool HeadlessBackend::saveScreenshot(const std::string& path) const {
    CairoSurfacePtr screen = composeScreen();
    return cairo_surface_write_to_png(screen.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace pm::display

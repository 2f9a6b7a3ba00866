// A screen that exists only in memory. It keeps where each surface is, whether it shows and how
// the surfaces are stacked, and composes them into one picture on request, so that tests can look
// at what a person would see without any display.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pm/cairo/CairoPtr.h"
#include "pm/display/DisplayBackend.h"

namespace pm::display {

class HeadlessBackend final : public DisplayBackend {
  public:
    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 768;
    // What shows where no surface covers the screen (0xRRGGBB).
    static constexpr std::uint32_t desktopRgb = 0x008080;

    struct BeepRecord {
        unsigned frequencyHz = 0;
        unsigned durationMs = 0;
    };

    // A size below one pixel is taken as one pixel.
    explicit HeadlessBackend(int width = defaultWidth, int height = defaultHeight);

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }

    void surfaceCreated(SurfaceId id, const ScreenRect& rect) override;
    void surfaceMoved(SurfaceId id, const ScreenRect& rect) override;
    void surfaceShown(SurfaceId id, bool visible) override;
    void surfaceDestroyed(SurfaceId id) override;
    void surfaceSizable(SurfaceId id, bool sizable) override;
    void stackingChanged(const std::vector<SurfaceId>& topToBottom) override;
    void surfaceActivated(SurfaceId id) override;
    void present(SurfaceId id, cairo_surface_t* image, const cairo_region_t* damage) override;

    // There is no user here: the wait ends on wake() or when the time is up, and no input comes
    // but what a test has queued.
    void waitForInput(int timeoutMs, InputSink& sink) override;
    void wake() override;

    bool pointerPosition(int& x, int& y) const override;
    void showPointer(PointerShape shape) override;
    void beep(unsigned frequencyHz, unsigned durationMs) override;
    bool setClipboardText(std::string utf8, std::string& failure) override;
    std::shared_ptr<ClipboardFetch> fetchClipboardText(std::size_t largestText) override;
    bool clipboardHasText() override;

    // What tests look at and set.
    void setPointerPosition(int x, int y);
    // Input the next wait reports all at once, as a real display reports what a person typed or
    // clicked ahead while the program was busy.
    void queueInput(std::vector<InputEvent> events);
    // What a window manager does from outside, reported to the next wait as a display reports
    // it: the surface moved or sized (the screen shows it there at once), or its close asked for.
    void placeFromOutside(SurfaceId id, const ScreenRect& rect);
    void requestClose(SurfaceId id);
    bool isSizable(SurfaceId id) const;
    // The system clipboard's text as another program would see or offer it.
    std::string systemClipboard() const;
    void setSystemClipboard(std::string utf8);
    // Makes every clipboard transfer fail with the reason, as a broken system clipboard would;
    // "" makes them work again.
    void failClipboard(std::string reason);
    // Makes reading the clipboard wait, as for another program that is slow to deliver, until
    // answerClipboard() answers every read that still waits, as the clipboard is then.
    void delayClipboard();
    void answerClipboard();
    std::vector<BeepRecord> beeps() const;
    // The pointer shown now (the arrow until something changes it), and every change of shape
    // since the screen was made, in order, so that a pointer shown only for a moment is seen.
    PointerShape pointerShape() const;
    std::vector<PointerShape> pointerShapesShown() const;
    std::optional<ScreenRect> surfaceRect(SurfaceId id) const;
    std::vector<SurfaceId> stacking() const;  // topmost first
    SurfaceId activeSurface() const;          // the one that has the keyboard; 0 for none
    unsigned presentCount(SurfaceId id) const;
    // The bounding box of the damage of the latest present, in image pixels.
    std::optional<ScreenRect> lastDamage(SurfaceId id) const;

    // The visible surfaces composed bottom to top over the desktop colour (CAIRO_FORMAT_RGB24).
    CairoSurfacePtr composeScreen() const;
    // Writes the composed screen as a PNG; false when the file cannot be written.
    bool saveScreenshot(const std::string& path) const;

  private:
    struct Surface {
        ScreenRect rect;
        bool visible = false;
        bool sizable = false;
        CairoSurfacePtr image;
        unsigned presents = 0;
        ScreenRect lastDamage;
    };

    Surface* find(SurfaceId id);
    const Surface* find(SurfaceId id) const;
    void paintSurface(cairo_t* cr, const Surface& surface) const;
    // Outside the lock: a fetch that ends wakes whoever waits for it, which may take the lock.
    static void answer(ClipboardFetch& fetch, std::size_t largestText, const std::string& text,
                       const std::string& failure);

    const int width_;
    const int height_;
    mutable std::mutex mutex_;
    std::condition_variable wakeSignal_;
    bool wakePending_ = false;
    std::vector<InputEvent> queuedInput_;
    std::map<SurfaceId, Surface> surfaces_;
    std::vector<SurfaceId> order_;  // topmost first
    SurfaceId active_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
    std::vector<BeepRecord> beeps_;
    std::vector<PointerShape> pointerShapes_;
    std::string clipboard_;
    std::string clipboardFailure_;
    bool clipboardDelayed_ = false;
    std::vector<std::pair<std::shared_ptr<ClipboardFetch>, std::size_t>> clipboardWaiting_;
};

}  // namespace pm::display

// Watches one object while a call that may free it runs: making a window can, when the window
// closes itself during its own set-up. Watches nest, one per call in progress on the thread.
#pragma once

class WindowObject;

class ObjectWatch {
  public:
    explicit ObjectWatch(const WindowObject* object);
    ~ObjectWatch();
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;

    bool objectFreed() const { return freed_; }

    // Told by every object as it is freed.
    static void objectFreeing(const WindowObject* object);

  private:
    const WindowObject* object_;
    bool freed_ = false;
    ObjectWatch* outer_;
};

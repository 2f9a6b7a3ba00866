#include "framework/ObjectWatch.h"

namespace {

// Objects are made and freed by the thread that owns their windows.
thread_local ObjectWatch* innermost = nullptr;

}  // namespace

ObjectWatch::ObjectWatch(const WindowObject* object) : object_(object), outer_(innermost) {
    innermost = this;
}

ObjectWatch::~ObjectWatch() {
    innermost = outer_;
}

void ObjectWatch::objectFreeing(const WindowObject* object) {
    for (ObjectWatch* watch = innermost; watch != nullptr; watch = watch->outer_) {
        if (watch->object_ == object) watch->freed_ = true;
    }
}

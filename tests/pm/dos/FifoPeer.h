// A writer that comes to a FIFO as soon as somebody waits there to read it, and goes again at
// once: code that wrongly waits for a FIFO's peer is freed to fail its test instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace pm::testing {

class FifoPeer {
  public:
    explicit FifoPeer(std::string path)
        : path_(std::move(path)), thread_([this] {
              // Opening for writing without waiting succeeds only while a reader is there.
              while (!stop_) {
                  const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FifoPeer() {
        stop_ = true;
        thread_.join();
    }
    FifoPeer(const FifoPeer&) = delete;
    FifoPeer& operator=(const FifoPeer&) = delete;

  private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace pm::testing

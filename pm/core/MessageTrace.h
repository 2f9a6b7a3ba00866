// Writes what the window system does as it does it, one line per report, so that a person who
// meets a fault can show what happened: QUORVANE_TRACE=msg,input,paint (any of them).
#pragma once

#include <mutex>
#include <ostream>
#include <string>

#include "pm/core/Observers.h"

namespace pm::core {

class MessageTrace : public Observer {
  public:
    enum Category : unsigned { Messages = 1, Input = 2, Paint = 4 };

    // The categories named in a comma-separated list; a name it does not know is reported on
    // errors and left out.
    static unsigned categoriesFrom(const char* names, std::ostream& errors);

    MessageTrace(unsigned categories, std::ostream& out) : categories_(categories), out_(out) {}
    unsigned categories() const { return categories_; }

    void delivering(const DeliveredMessage& message) override;
    void delivered(const DeliveredMessage& message, MRESULT result) override;
    void inputArrived(const display::InputEvent& event) override;
    void inputQueued(const QMSG& message, bool merged) override;
    void invalidated(HWND hwnd, const RECTL& area) override;
    void paintBegun(HWND hwnd, const RECTL& area) override;

  private:
    void write(Category category, const std::string& line);

    unsigned categories_;
    std::ostream& out_;
    std::mutex mutex_;  // one line at a time from any thread
};

}  // namespace pm::core

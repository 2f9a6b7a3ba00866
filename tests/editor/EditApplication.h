// An application whose main window is an edit window, placed where the tests read it: what the
// edit window's and the printing tests stand on.
#pragma once

#include "editor/EditWindow.h"
#include "tests/support/ApplicationFixture.h"

namespace quorvane::testing {

class EditApplication : public ApplicationWith<EditWindow> {
  public:
    EditApplication()
        : ApplicationWith([] {
              auto* window = makeObject<EditWindow>(nullptr, "Text");
              if (window != nullptr) window->setPlacement(20, 20, 600, 400);
              return window;
          }) {}
};

}  // namespace quorvane::testing

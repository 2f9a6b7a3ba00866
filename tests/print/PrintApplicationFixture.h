// What every printing test stands on: an application whose main window is an edit window, with
// the editor's resources, on a headless screen, and a user who answers its dialogs and message
// boxes.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "editor/EditWindow.h"
#include "main/resources/EditorResources.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/editor/EditApplication.h"

namespace quorvane::testing {

class PrintApplicationTest : public ApplicationTest<EditApplication> {
  protected:
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    WindowObject* mainWindow() const { return app->mainWindow(); }

    std::unique_ptr<pm::testing::DialogDriver> driver =
        std::make_unique<pm::testing::DialogDriver>();
};

}  // namespace quorvane::testing

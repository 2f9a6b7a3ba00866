// A thread with an anchor block, a queue and a headless screen, with the editor's resources
// registered under the program's module.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "main/resources/EditorResources.h"
#include "pm/pm.h"
#include "pm/testing/ScriptedUser.h"

class ResourceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerEditorResources(0); }
    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        user = std::make_unique<pm::testing::ScriptedUser>(hab);
    }
    void TearDown() override {
        user.reset();
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    HAB hab = 0;
    HMQ hmq = 0;
    std::unique_ptr<pm::testing::ScriptedUser> user;
};

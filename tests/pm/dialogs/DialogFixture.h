// Dialog tests: the core test thread and screen, a dialog driver, test templates registered under
// a module of their own, a dialog procedure that records what it receives, and small item
// classes that answer WM_QUERYDLGCODE and BM_CLICK the way the platform's controls do, so that
// the dialog manager's keyboard handling can be followed message by message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pm/core/ResourceRegistry.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"
#include "pm/pmres.h"
#include "pm/testing/DialogDriver.h"
#include "tests/pm/core/CoreFixture.h"

namespace pm::testing {

inline constexpr HMODULE kTestModule = 0xD1A;

inline constexpr const char* kTestButton = "DlgTest Button";
inline constexpr const char* kTestRadio = "DlgTest Radio";
inline constexpr const char* kTestField = "DlgTest Field";
inline constexpr const char* kTestLabel = "DlgTest Label";

// A push button posts its command, a radio button reports its click, as the real ones do.
inline MRESULT testItemProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    char name[32] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    std::string kind = name;
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (msg == WM_QUERYDLGCODE) {
        if (kind == kTestButton) {
            bool isDefault = WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT;
            return MRFROMLONG(DLGC_BUTTON | DLGC_PUSHBUTTON | (isDefault ? DLGC_DEFAULT : 0));
        }
        if (kind == kTestRadio) return MRFROMLONG(DLGC_BUTTON | DLGC_RADIOBUTTON);
        if (kind == kTestField) return MRFROMLONG(DLGC_ENTRYFIELD);
        return MRFROMLONG(DLGC_STATIC);
    }
    if (msg == BM_CLICK && kind == kTestButton) {
        WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        return nullptr;
    }
    if (msg == BM_CLICK && kind == kTestRadio) {
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct ReceivedMessage {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

class DialogTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        for (const char* name : {kTestButton, kTestRadio, kTestField, kTestLabel}) {
            ASSERT_TRUE(WinRegisterClass(hab, name, testItemProcedure, 0, 0));
        }
        driver = std::make_unique<DialogDriver>();
        received().clear();
        onMessage() = nullptr;
    }

    void TearDown() override {
        for (ULONG id : registered_)
            core::ResourceRegistry::instance().remove<DialogTemplate>(kTestModule, id);
        onMessage() = nullptr;
        driver.reset();
        CoreTest::TearDown();
    }

    void addTemplate(ULONG id, DialogTemplate dialog) {
        core::ResourceRegistry::instance().add(kTestModule, id, std::move(dialog));
        registered_.push_back(id);
    }

    // Every message the recording dialog procedure received, oldest first.
    static std::vector<ReceivedMessage>& received() {
        static std::vector<ReceivedMessage> messages;
        return messages;
    }
    // A test's own handling: an answer takes the message, none leaves it to WinDefDlgProc.
    using Handler = std::function<std::optional<MRESULT>(HWND, ULONG, MPARAM, MPARAM)>;
    static Handler& onMessage() {
        static Handler handler;
        return handler;
    }
    static MRESULT recordingProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        received().push_back({msg, mp1, mp2});
        if (onMessage()) {
            if (auto answer = onMessage()(hwnd, msg, mp1, mp2)) return *answer;
        }
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }

    HWND load(ULONG id, HWND owner = 0, PVOID parameters = nullptr) {
        return WinLoadDlg(HWND_DESKTOP, owner, recordingProcedure, kTestModule, id, parameters);
    }

    // The answer of a dialog that thenGiveUp had to end.
    static constexpr ULONG kStillUp = 999;

    // Ends the dialog still up once every step before has been taken, so that a test whose
    // input did not end it fails instead of waiting for ever. Once the dialog it was meant for
    // has ended (tests pass its answer through ended()), the step does nothing.
    void thenGiveUp() {
        user->whenIdle([this, round = dialogsEnded_] {
            HWND dialog = driver->activeDialog();
            if (dialog && round == dialogsEnded_) WinDismissDlg(dialog, kStillUp);
        });
    }
    ULONG ended(ULONG answer) {
        ++dialogsEnded_;
        return answer;
    }

    std::unique_ptr<DialogDriver> driver;

  private:
    std::vector<ULONG> registered_;
    int dialogsEnded_ = 0;
};

}  // namespace pm::testing

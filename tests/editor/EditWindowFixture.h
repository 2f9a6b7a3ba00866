// An application whose main window is an edit window, with the editor's resources, on a
// headless screen; a user who answers the find and replace dialogs and the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "editor/EditWindow.h"
#include "framework/Commands.h"
#include "main/resources/EditorResources.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/MessageSpy.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/editor/EditApplication.h"

namespace quorvane::testing {

// What the user fills into the find or replace dialog before pressing OK.
struct SearchRequest {
    std::string find;
    bool caseSensitive = false;
    bool fromCursor = false;
    std::optional<std::string> replace = std::nullopt;
    bool changeAll = false;
};

// What a find or replace dialog showed when it opened.
struct ShownDialog {
    std::string caption;
    std::string find;
    std::string replace;
    bool findFieldFocused = false;
    // The selection in the find field, first and last position.
    std::pair<USHORT, USHORT> findSelection{};
    USHORT caseSensitive = 0;
    USHORT changeAll = 0;
    USHORT fromBeginning = 0;
    USHORT fromCursor = 0;
};

class EditWindowTest : public ApplicationTest<EditApplication> {
  protected:
    static constexpr USHORT findField = 100;
    static constexpr USHORT replaceField = 101;
    static constexpr USHORT caseSensitiveBox = 200;
    static constexpr USHORT changeAllBox = 201;
    static constexpr USHORT fromBeginningButton = 300;
    static constexpr USHORT fromCursorButton = 301;

    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    EditWindow& window() const { return *app->main(); }
    MultiLineEdit& editor() const { return *window().editor(); }
    HWND editorHandle() const { return editor().handle(); }

    void setText(const char* text) {
        WinSetWindowText(editorHandle(), text);
        user->runUntilIdle();
    }
    std::string text() const {
        char buffer[1024];
        WinQueryWindowText(editorHandle(), sizeof buffer, buffer);
        return buffer;
    }
    void placeCursor(IPT position) { editor().setSelection(position, position); }
    std::pair<IPT, IPT> selection() const {
        return {editor().querySelection(MLFQS_MINSEL), editor().querySelection(MLFQS_MAXSEL)};
    }

    // The command as the menu sends it; it starts at the editor, which has the focus.
    void command(USHORT identifier) {
        WinSendMsg(window().handle(), WM_COMMAND, MPFROMSHORT(identifier),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        user->runUntilIdle();
    }

    USHORT checkOf(HWND dialog, USHORT id) const {
        return SHORT1FROMMR(WinSendMsg(driver->control(dialog, id), BM_QUERYCHECK, 0, 0));
    }
    void setCheck(HWND dialog, USHORT id, bool on) const {
        if ((checkOf(dialog, id) == 1) != on) driver->press(dialog, id);
    }

    // The next dialog to open is read into `shown` when given, then filled in and confirmed.
    void answerDialog(const SearchRequest& request, ShownDialog* shown = nullptr) {
        user->whenIdle([this, request, shown] {
            HWND dialog = driver->activeDialog();
            if (shown != nullptr) *shown = read(dialog);
            driver->setControlText(dialog, findField, request.find);
            if (request.replace) driver->setControlText(dialog, replaceField, *request.replace);
            setCheck(dialog, caseSensitiveBox, request.caseSensitive);
            if (request.replace) setCheck(dialog, changeAllBox, request.changeAll);
            if (request.fromCursor) driver->press(dialog, fromCursorButton);
            driver->press(dialog, USHORT(DID_OK));
        });
    }
    // The next dialog to open is read into `shown`, changed all over, and cancelled.
    void cancelDialog(ShownDialog* shown = nullptr) {
        user->whenIdle([this, shown] {
            HWND dialog = driver->activeDialog();
            if (shown != nullptr) *shown = read(dialog);
            driver->setControlText(dialog, findField, "changed");
            driver->setControlText(dialog, replaceField, "changed");
            driver->press(dialog, caseSensitiveBox);
            driver->press(dialog, changeAllBox);
            driver->press(dialog, fromCursorButton);
            driver->press(dialog, USHORT(DID_CANCEL));
        });
    }
    void answerMessageBox() {
        user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(MBID_OK)); });
    }

    ShownDialog read(HWND dialog) const {
        ShownDialog shown;
        shown.caption = driver->caption(dialog);
        shown.find = driver->controlText(dialog, findField);
        if (driver->control(dialog, replaceField) != 0)
            shown.replace = driver->controlText(dialog, replaceField);
        HWND find = driver->control(dialog, findField);
        shown.findFieldFocused = WinQueryFocus(HWND_DESKTOP) == find;
        MRESULT range = WinSendMsg(find, EM_QUERYSEL, 0, 0);
        shown.findSelection = {SHORT1FROMMR(range), SHORT2FROMMR(range)};
        shown.caseSensitive = checkOf(dialog, caseSensitiveBox);
        if (driver->control(dialog, changeAllBox) != 0)
            shown.changeAll = checkOf(dialog, changeAllBox);
        shown.fromBeginning = checkOf(dialog, fromBeginningButton);
        shown.fromCursor = checkOf(dialog, fromCursorButton);
        return shown;
    }

    // A search from the Find or Replace dialog with the request; the box of a search that found
    // nothing is answered when asked.
    void find(const SearchRequest& request, bool answerReport = false) {
        searchFromDialog(command::find, request, answerReport);
    }
    void replace(const SearchRequest& request, bool answerReport = false) {
        searchFromDialog(command::replace, request, answerReport);
    }
    void searchFromDialog(USHORT dialogCommand, const SearchRequest& request, bool answerReport) {
        answerDialog(request);
        if (answerReport) answerMessageBox();
        command(dialogCommand);
    }

    std::unique_ptr<pm::testing::DialogDriver> driver =
        std::make_unique<pm::testing::DialogDriver>();
};

}  // namespace quorvane::testing

// A dialog template with one item of each kind the dialog manager tells apart, made of the test
// item classes: a labelled entry field, a group of automatic radio buttons (the last one
// disabled), and default, ordinary and hidden push buttons.
#pragma once

#include "DialogFixture.h"

namespace pm::testing {

inline constexpr ULONG kFormId = 500;
enum FormItem : USHORT {
    kNameLabel = 10,
    kNameField = 11,
    kFirstRadio = 20,
    kSecondRadio = 21,
    kThirdRadio = 22,
    kOkButton = DID_OK,
    kCancelButton = DID_CANCEL,
    kHiddenButton = 3,
};

inline DialogTemplate formTemplate() {
    constexpr ULONG shown = WS_VISIBLE;
    constexpr ULONG radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
    DialogTemplate form;
    form.title = "Test Form";
    form.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    form.x = 10, form.y = 10, form.cx = 160, form.cy = 80;
    form.items = {
        {kTestLabel, "~Name:", shown, 5, 60, 40, 8, kNameLabel},
        {kTestField, "", shown | WS_TABSTOP | WS_GROUP, 50, 60, 100, 8, kNameField},
        {kTestRadio, "~First", radio | WS_TABSTOP | WS_GROUP, 5, 40, 60, 10, kFirstRadio},
        {kTestRadio, "~Second", radio, 5, 30, 60, 10, kSecondRadio},
        {kTestRadio, "T~hird", radio | WS_DISABLED, 5, 20, 60, 10, kThirdRadio},
        {kTestButton, "~Ok", shown | WS_TABSTOP | WS_GROUP | BS_DEFAULT, 6, 4, 40, 14, kOkButton},
        {kTestButton, "~Cancel", shown | WS_TABSTOP, 50, 4, 40, 14, kCancelButton},
        {kTestButton, "~Hidden", WS_TABSTOP, 94, 4, 40, 14, kHiddenButton},
    };
    return form;
}

}  // namespace pm::testing

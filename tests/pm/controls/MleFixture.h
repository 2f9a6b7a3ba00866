// The controls' owner window holding one multi-line editor, plus the ways the rest of the system
// drives an editor: files imported and exported in 16 KB chunks as the file window does, and
// lines read back as the framework's getLine does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/pm/controls/ControlsFixture.h"

namespace pm::testing {

inline constexpr USHORT kMleId = 77;
inline constexpr size_t kFileChunk = 16384;

// The four ends MLM_QUERYSEL answers.
struct SelectionEnds {
    LONG min, max, anchor, cursor;
    bool operator==(const SelectionEnds&) const = default;
};

inline void PrintTo(const SelectionEnds& s, std::ostream* out) {
    *out << "{min " << s.min << ", max " << s.max << ", anchor " << s.anchor << ", cursor "
         << s.cursor << "}";
}

class MleTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        onOwner(WM_CONTROL, [this](MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
            if (SHORT1FROMMP(mp1) != kMleId) return std::nullopt;
            notifications.push_back(SHORT2FROMMP(mp1));
            return nullptr;
        });
        mle = makeMle(0);
        ASSERT_NE(mle, 0u);
        notifications.clear();
    }

    HWND makeMle(ULONG style, LONG x = 10, LONG y = 10, LONG cx = 400, LONG cy = 300) {
        if (mle) WinDestroyWindow(mle);
        mle = WinCreateWindow(owner, WC_MLE, "", style | WS_VISIBLE | WS_TABSTOP, x, y, cx, cy,
                              owner, HWND_TOP, kMleId, nullptr, nullptr);
        return mle;
    }

    MRESULT send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return WinSendMsg(mle, msg, mp1, mp2);
    }
    LONG sendLong(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return LONG(LONGFROMMR(send(msg, mp1, mp2)));
    }
    static MPARAM mpLong(int64_t value) { return MPFROMLONG(ULONG(LONG(value))); }

    // Loads the bytes as the file window loads a file: emptied editor, one 16 KB buffer, the
    // insertion point -1 advanced chunk by chunk, refresh held back meanwhile.
    void importFile(std::string_view file, size_t chunk = kFileChunk) {
        std::vector<char> buffer(chunk);
        WinSetWindowText(mle, "");
        send(MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMLONG(ULONG(chunk)));
        send(MLM_FORMAT, MPFROMLONG(MLFIE_CFTEXT));
        IPT point = -1;
        send(MLM_DISABLEREFRESH);
        for (size_t at = 0; at < file.size(); at += chunk) {
            size_t n = std::min(chunk, file.size() - at);
            std::memcpy(buffer.data(), file.data() + at, n);
            ASSERT_EQ(sendLong(MLM_IMPORT, MPFROMP(&point), MPFROMLONG(ULONG(n))), LONG(n));
        }
        send(MLM_ENABLEREFRESH);
    }

    // Saves as the file window does: 16 KB exports until one comes back empty.
    std::string exportFile(size_t chunk = kFileChunk) {
        std::vector<char> buffer(chunk);
        send(MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMLONG(ULONG(chunk)));
        send(MLM_FORMAT, MPFROMLONG(MLFIE_CFTEXT));
        std::string file;
        IPT point = 0;
        for (;;) {
            ULONG count = ULONG(chunk);
            LONG n = sendLong(MLM_EXPORT, MPFROMP(&point), MPFROMP(&count));
            if (n <= 0) break;
            file.append(buffer.data(), size_t(n));
        }
        return file;
    }

    // The framework's getLine: the line's start and length, an export of that many bytes into
    // a buffer of `size` bytes, then at most two line-end characters cut off its end.
    std::string getLine(LONG line, size_t size) {
        std::vector<char> buffer(size);
        IPT start = sendLong(MLM_CHARFROMLINE, mpLong(line));
        ULONG length = ULONG(sendLong(MLM_QUERYLINELENGTH, mpLong(start)));
        send(MLM_FORMAT, MPFROMLONG(MLFIE_CFTEXT));
        send(MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMLONG(ULONG(size - 1)));
        LONG n = sendLong(MLM_EXPORT, MPFROMP(&start), MPFROMP(&length));
        buffer[size_t(n)] = 0;
        if (n > 0 && (buffer[size_t(n) - 1] == '\r' || buffer[size_t(n) - 1] == '\n')) {
            buffer[size_t(n) - 1] = 0;
            if (n > 1 && (buffer[size_t(n) - 2] == '\r' || buffer[size_t(n) - 2] == '\n'))
                buffer[size_t(n) - 2] = 0;
        }
        return buffer.data();
    }

    std::string windowText() {
        std::vector<char> buffer(size_t(WinQueryWindowTextLength(mle)) + 1);
        WinQueryWindowText(mle, LONG(buffer.size()), buffer.data());
        return buffer.data();
    }

    using Selection = SelectionEnds;
    Selection selection() {
        return {sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL)),
                sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL)),
                sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_ANCHORSEL)),
                sendLong(MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL))};
    }
    void select(LONG anchor, LONG cursor) { send(MLM_SETSEL, mpLong(anchor), mpLong(cursor)); }

    // Where the text shows, measured with the editor's font: the point in the middle of the row
    // of `line` (counted from the top row) just behind `prefix`, whose width places it.
    LONG textWidth(std::string_view text) {
        HPS hps = WinGetPS(mle);
        POINTL box[TXTBOX_COUNT];
        GpiQueryTextBox(hps, LONG(text.size()), text.data(), TXTBOX_COUNT, box);
        WinReleasePS(hps);
        return box[TXTBOX_CONCAT].x;
    }
    LONG lineHeight() {
        HPS hps = WinGetPS(mle);
        FONTMETRICS metrics{};
        GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
        WinReleasePS(hps);
        return std::max(metrics.lMaxBaselineExt + metrics.lExternalLeading,
                        metrics.lMaxAscender + metrics.lMaxDescender);
    }
    // The editor keeps two pixels of room left of the text.
    static constexpr LONG kTextLeft = 2;
    POINTL pointAt(LONG row, std::string_view prefix) {
        RECTL rect;
        WinQueryWindowRect(mle, &rect);
        return {kTextLeft + textWidth(prefix), rect.yTop - row * lineHeight() - lineHeight() / 2};
    }

    HWND mle = 0;
    // The editor notifications the owner received, in order.
    std::vector<USHORT> notifications;
};

}  // namespace pm::testing

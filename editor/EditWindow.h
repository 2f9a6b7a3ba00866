// The framework's text editing window: a frame whose client is the platform's multi-line editor
// with both scroll bars. The editor answers the edit commands itself; the window adds searching
// (Find, Replace and Search again) and remembers, for as long as it lives, what was searched
// for, what replaces it and how, so that the next dialog offers it again and Search again goes
// on from the last match.
#pragma once

#include <array>

#include "editor/FindReplaceDialog.h"
#include "framework/MultiLineEdit.h"
#include "mdi/FrameWindow.h"
#include "pm/pmctls.h"

class EditWindow : public FrameWindow {
  public:
    static constexpr ULONG frameResourceId = 3847;

    EditWindow(WindowObject* parent, PCSZ title);

    // Overridden operations, in slot order.
    void setupWindow() override;

    // Makes the frame's client: the editor, without a text limit, with both scroll bars.
    static Window* createClient(FrameWindow& frame);
    // None before the client is made or once its window is gone.
    MultiLineEdit* editor() const;

    // Ask for a text in the Find or Replace dialog and search for it from the beginning or the
    // cursor; a search that finds nothing is reported.
    void find();
    void replace();
    // Searches again with the remembered texts and options, just behind the last match.
    void searchAgain();
    // True once a search from a dialog has found something, until a search finds nothing.
    bool canSearchAgain() const { return searchAgainEnabled_; }

    const MLE_SEARCHDATA& searchData() const { return search_; }
    ULONG searchOptions() const { return options_; }

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    using SearchText = std::array<char, FindReplaceDialog::textLimit + 1>;

    static const DispatchTable::Entry dispatchEntries[];
    void cmFind(Message& message);
    void cmReplace(Message& message);
    void cmSearchAgain(Message& message);

    void searchFromDialog(ULONG templateId, bool replaceMode);
    // Answers whether the user confirmed the dialog.
    bool runDialog(ULONG templateId, bool replaceMode);
    void reportNotFound();

    SearchText findText_{};
    SearchText replaceText_{};
    MLE_SEARCHDATA search_{};
    ULONG options_ = MLFSEARCH_SELECTMATCH;
    bool searchAgainEnabled_ = false;
};

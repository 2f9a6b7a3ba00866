// The editor's help library as the program finds it beside itself: every request of the Help
// menu shows a panel, every menu command is explained, and the keys panel names each key of the
// main window's accelerator table together with what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "framework/Commands.h"
#include "main/resources/EditorResources.h"
#include "pm/help/HelpInstance.h"
#include "pm/help/HelpLibraryFile.h"
#include "pm/help/HelpLibrarySearch.h"
#include "pm/help/HelpViewer.h"
#include "pm/pm.h"
#include "pm/pmhelp.h"
#include "tests/main/ResourceFixture.h"

namespace {

using pm::help::HelpLibrary;
using pm::help::HelpPanel;
using pm::help::HelpParagraph;

constexpr char kLibraryName[] = "HMHELP.HLP";

std::string textOf(const HelpParagraph& paragraph) {
    std::string text;
    for (const auto& span : paragraph.spans) text += span.text;
    return text;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A menu item's text as the panels write it: without the mnemonic mark and the dots.
std::string plainMenuText(std::string text) {
    std::erase(text, '~');
    if (text.ends_with("...")) text.resize(text.size() - 3);
    return text;
}

void collectMenuCommands(const std::vector<pm::MenuItemTemplate>& items,
                         std::vector<pm::MenuItemTemplate>& commands) {
    for (const auto& item : items) {
        if (!item.submenu.empty()) {
            collectMenuCommands(item.submenu, commands);
        } else if (!(item.style & MIS_SEPARATOR)) {
            commands.push_back(item);
        }
    }
}

std::vector<pm::MenuItemTemplate> menuCommands() {
    std::vector<pm::MenuItemTemplate> commands;
    collectMenuCommands(editorMainMenu().items, commands);
    return commands;
}

// The key as the keys panel writes it, such as "Shift+F4"; empty for a key it has no name for.
std::string keyName(const pm::AccelTableTemplate::Entry& entry) {
    std::string name;
    if (entry.fs & AF_CONTROL) name += "Ctrl+";
    if (entry.fs & AF_ALT) name += "Alt+";
    if (entry.fs & AF_SHIFT) name += "Shift+";
    if ((entry.fs & AF_VIRTUALKEY) && entry.key >= VK_F1 && entry.key < VK_F1 + 24)
        return name + "F" + std::to_string(entry.key - VK_F1 + 1);
    if ((entry.fs & AF_CHAR) && std::isprint(entry.key))
        return name + char(std::toupper(entry.key));
    return {};
}

// The keys a list item of the keys panel explains: the words before its first colon.
std::vector<std::string> keysOfItem(const std::string& item) {
    std::vector<std::string> keys;
    std::string key;
    for (char c : item.substr(0, item.find(':'))) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '+') {
            key += c;
        } else if (!key.empty()) {
            keys.push_back(key);
            key.clear();
        }
    }
    if (!key.empty()) keys.push_back(key);
    return keys;
}

// What the commands without a menu item do, in the words of the editor window's system menu
// and of the File menu.
std::string wordForUnlistedCommand(USHORT cmd) {
    switch (cmd) {
        case command::newChild:
            return "New";
        case command::closeChild:
            return "Close";
        case command::restoreChild:
            return "Restore";
        case command::nextChild:
            return "Next";
        case command::moveChild:
            return "Move";
        case command::sizeChild:
            return "Size";
        case command::minimizeChild:
            return "Minimize";
        case command::maximizeChild:
            return "Maximize";
        case command::hideChild:
            return "Hide";
        default:
            return {};
    }
}

std::string wordForCommand(USHORT cmd) {
    for (const auto& item : menuCommands())
        if (item.id == cmd) return plainMenuText(item.text);
    return wordForUnlistedCommand(cmd);
}

class HelpLibraryTest : public ResourceTest {
  protected:
    void SetUp() override {
        ResourceTest::SetUp();
        auto path = pm::help::HelpLibrarySearch::find(kLibraryName);
        ASSERT_TRUE(path) << kLibraryName << " is not beside the program";
        auto loaded = pm::help::HelpLibraryFile::load(*path);
        ASSERT_TRUE(loaded.library) << loaded.message;
        library = loaded.library;
    }

    const HelpPanel& panel(std::string_view name) const {
        return *library->find(library->idOf(name));
    }

    std::shared_ptr<const HelpLibrary> library;
};

TEST_F(HelpLibraryTest, EveryHelpMenuRequestShowsItsPanel) {
    // The settings the program gives the help manager: the help table is resource 0 of its own
    // module, which it does not carry, so only the requests below ever name a panel.
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = reinterpret_cast<PHELPTABLE>(std::uintptr_t(0xFFFF0000));
    init.pszHelpWindowTitle = const_cast<PSZ>("Quorvane");
    init.fShowPanelId = CMIC_SHOW_PANEL_ID;
    init.pszHelpLibraryName = const_cast<PSZ>(kLibraryName);
    HWND instance = WinCreateHelpInstance(hab, &init);
    ASSERT_NE(instance, 0u) << std::hex << init.ulReturnCode;

    const struct {
        ULONG msg;
        std::string_view panel;
    } requests[] = {
        {HM_HELP_INDEX, HelpLibrary::kIndexName},
        {HM_EXT_HELP, HelpLibrary::kGeneralName},
        {HM_DISPLAY_HELP, HelpLibrary::kUsingHelpName},
        {HM_KEYS_HELP, HelpLibrary::kKeysName},
    };
    for (const auto& request : requests) {
        EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, request.msg, nullptr, nullptr)), 0)
            << request.panel;
        user->runUntilIdle();
        HWND frame = pm::help::HelpInstance::of(instance)->helpWindow();
        auto viewer = pm::help::HelpViewer::of(WinWindowFromID(frame, FID_CLIENT));
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->panel(), library->idOf(request.panel)) << request.panel;
    }
    WinDestroyHelpInstance(instance);
}

TEST_F(HelpLibraryTest, KeysPanelNamesEveryAcceleratorWithWhatItDoes) {
    std::vector<std::string> items;
    for (const auto& paragraph : panel(HelpLibrary::kKeysName).paragraphs)
        if (paragraph.listItem) items.push_back(textOf(paragraph));

    for (const auto& entry : editorAccelerators().entries) {
        std::string key = keyName(entry);
        ASSERT_FALSE(key.empty()) << "no name for the key of command " << entry.cmd;
        std::string word = wordForCommand(entry.cmd);
        ASSERT_FALSE(word.empty()) << "no word for command " << entry.cmd;
        auto item = std::find_if(items.begin(), items.end(), [&](const std::string& text) {
            auto keys = keysOfItem(text);
            return std::find(keys.begin(), keys.end(), key) != keys.end();
        });
        if (item == items.end()) {
            ADD_FAILURE() << key << " is not in the keys panel";
            continue;
        }
        std::string explanation = item->substr(item->find(':'));
        EXPECT_NE(lowered(explanation).find(lowered(word)), std::string::npos)
            << key << " should say \"" << word << "\": " << *item;
    }
}

TEST_F(HelpLibraryTest, EveryMenuCommandIsExplainedInAPanel) {
    std::string explained;
    for (const HelpPanel& shown : library->panels()) {
        if (shown.name == HelpLibrary::kIndexName || shown.name == HelpLibrary::kKeysName) continue;
        for (const auto& paragraph : shown.paragraphs) explained += textOf(paragraph) + "\n";
    }
    for (const auto& item : menuCommands()) {
        std::string text = plainMenuText(item.text);
        EXPECT_NE(explained.find(text), std::string::npos) << "no panel explains " << text;
    }
}

}  // namespace

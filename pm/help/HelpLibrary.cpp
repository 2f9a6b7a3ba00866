/*
 * Looks panels up by number or name with a linear search and builds the paragraphs that the window
 * shows. The pointers returned point into the library's own vector, so they are good only as long
 * as the library lives.
 */
#include "pm/help/HelpLibrary.h"

#include <algorithm>
#include <cctype>

namespace pm::help {

const HelpPanel* HelpLibrary::find(USHORT id) const {
    auto it = std::find_if(panels_.begin(), panels_.end(),
                           [id](const HelpPanel& panel) { return panel.id == id; });
    return it == panels_.end() ? nullptr : &*it;
}

const HelpPanel* HelpLibrary::find(std::string_view name) const {
    // Panels without a name store an empty one, so an empty request would otherwise match the
    // first of them.
    if (name.empty()) return nullptr;
    auto it = std::find_if(panels_.begin(), panels_.end(),
                           [name](const HelpPanel& panel) { return panel.name == name; });
    return it == panels_.end() ? nullptr : &*it;
}

USHORT HelpLibrary::idOf(std::string_view name) const {
    const HelpPanel* panel = find(name);
    return panel ? panel->id : 0;
}

std::vector<HelpParagraph> HelpLibrary::shownParagraphs(const HelpPanel& panel) const {
    std::vector<HelpParagraph> shown = panel.paragraphs;
    if (panel.name != kIndexName) return shown;
    std::vector<const HelpPanel*> listed;
    for (const HelpPanel& other : panels_) {
        if (other.id != panel.id) listed.push_back(&other);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const HelpPanel* a, const HelpPanel* b) {
        // Case is ignored, so "apple" comes before "Banana" although 'B' is the smaller byte; the
        // stable sort keeps equal titles in library order. The bytes are taken as unsigned because
        // std::tolower is undefined for negative values other than EOF.
        return std::lexicographical_compare(
            a->title.begin(), a->title.end(), b->title.begin(), b->title.end(),
            [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
    });
    for (const HelpPanel* other : listed) {
        shown.push_back(HelpParagraph{true, {HelpSpan{other->title, other->id}}});
    }
    return shown;
}

}  // namespace pm::help

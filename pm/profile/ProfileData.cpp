/*
 * Stores entries in nested vectors and finds them by comparing names byte for byte from the front.
 * Lookups and lists share findApplication(), while set() searches for itself because it needs an
 * application it can change. The order of first setting survives into the lists, since nothing is
 * sorted or removed.
 */
#include "pm/profile/ProfileData.h"

#include <algorithm>

namespace pm::profile {

namespace {

// The names "A" and "BC" give the six bytes A, 0, B, C, 0, 0; no names give a single zero byte.
template <typename Names>
std::string zeroSeparated(const Names& names) {
    std::string list;
    for (const auto& name : names) {
        list += name;
        list += '\0';
    }
    list += '\0';
    return list;
}

}  // namespace

void ProfileData::set(std::string_view application, std::string_view key, std::string value) {
    auto app = std::find_if(applications_.begin(), applications_.end(),
                            [&](const Application& a) { return a.name == application; });
    if (app == applications_.end()) {
        applications_.push_back({std::string(application), {}});
        // Adding an element may move the vector's storage, so the iterator is taken afresh.
        app = applications_.end() - 1;
    }
    for (auto& [name, text] : app->keys) {
        if (name == key) {
            text = std::move(value);
            return;
        }
    }
    app->keys.emplace_back(std::string(key), std::move(value));
}

const ProfileData::Application* ProfileData::findApplication(std::string_view name) const {
    for (const Application& application : applications_) {
        if (application.name == name) return &application;
    }
    return nullptr;
}

// The pointer leads into the stored entry: a later set() can change the text or move it.
const std::string* ProfileData::find(std::string_view application, std::string_view key) const {
    const Application* app = findApplication(application);
    if (!app) return nullptr;
    for (const auto& [name, text] : app->keys) {
        if (name == key) return &text;
    }
    return nullptr;
}

bool ProfileData::hasApplication(std::string_view application) const {
    return findApplication(application) != nullptr;
}

std::string ProfileData::keyList(std::string_view application) const {
    const Application* app = findApplication(application);
    // Without even the closing zero byte, unlike a list.
    if (!app) return {};
    std::vector<std::string_view> names;
    for (const auto& entry : app->keys) names.push_back(entry.first);
    return zeroSeparated(names);
}

std::string ProfileData::applicationList() const {
    std::vector<std::string_view> names;
    for (const Application& application : applications_) names.push_back(application.name);
    return zeroSeparated(names);
}

}  // namespace pm::profile

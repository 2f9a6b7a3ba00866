// The entries of a profile: applications, each with its keys and their texts, in the order they
// were first set.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm::profile {

class ProfileData {
  public:
    // Sets a key's text; a key set again keeps its place.
    void set(std::string_view application, std::string_view key, std::string value);

    const std::string* find(std::string_view application, std::string_view key) const;
    bool hasApplication(std::string_view application) const;

    // An application's key names, each followed by a zero byte, then one more zero byte; empty
    // when the application does not exist.
    std::string keyList(std::string_view application) const;
    // The application names in the same form.
    std::string applicationList() const;

  private:
    struct Application {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    const Application* findApplication(std::string_view name) const;

    std::vector<Application> applications_;
};

}  // namespace pm::profile

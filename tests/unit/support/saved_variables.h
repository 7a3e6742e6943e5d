// Environment variables as they were before a test, put back after it.
#pragma once
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SavedVariables {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    // By default those the settings file's places are made of.
    SavedVariables() : SavedVariables({"HOME", "XDG_CONFIG_HOME", "PATH", "XDG_CONFIG_DIRS"}) {}
    explicit SavedVariables(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedVariables() {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    SavedVariables(const SavedVariables&) = delete;
    SavedVariables& operator=(const SavedVariables&) = delete;
};

#pragma once
// An App with the level store's services on fresh folders: a data directory, a resources root
// holding whatever level list a test writes, and a seeded random source.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Resources.h"
#include "engine/util/Random.h"

namespace KelvadoPuzzle::testing {

class LevelStoreFixture : public ::testing::Test {
protected:
    LevelStoreFixture() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-levels-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        std::filesystem::create_directories(root + "/Resources/JsonFiles");
        data = std::make_shared<engine::DataDirectory>(root + "/data");
        app.SetService(data);
        app.SetService(std::make_shared<engine::Resources>(root + "/Resources"));
        app.SetService(std::make_shared<engine::Random>(20240601u));
    }
    ~LevelStoreFixture() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void WriteLevelList(const std::string& text) const {
        std::ofstream(root + "/Resources/JsonFiles/AllLevels.json") << text;
    }
    std::string DataFile(const std::string& name) const { return data->ReadAllText(name); }

    std::string root;
    engine::App app;
    std::shared_ptr<engine::DataDirectory> data;
};

}  // namespace KelvadoPuzzle::testing

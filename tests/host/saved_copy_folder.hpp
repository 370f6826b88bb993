// A fresh folder for each test of the safe write and the host's copy, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zanfora::test {

namespace fs = std::filesystem;

// The UTF-8 text of a path, as the file functions take it (a path's string() is the ANSI code page
// on Windows).
inline std::string u8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline unsigned long process_id() {
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

class SavedCopyFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zanfora-copy-" + std::to_string(process_id()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir = root / "profile";
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string text(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) found.push_back(u8(entry.path().filename()));
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path root;
    fs::path dir;
};

}  // namespace zanfora::test

// The host's copy of the saved record against the test double of the runtime: the page's store
// calls, posted as its host interface posts them, reach the profile folder, come back in the next
// run, and a failed write reaches the page as its `hostsavedcopy` event.
#include "core/platform/saved_copy.hpp"
#include "support.hpp"
#include "win32/text.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zanfora {
namespace {

using namespace std::chrono_literals;
using win32::narrow;
namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path profile_folder() {
    win32::TaskMem<wchar_t> base;
    SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, base.out());
    return fs::path(base.get() ? base.get() : L"") / L"com.pelluvia.zanfora";
}

struct CallsRun {
    DWORD code = 0;
    std::vector<std::string> log;
    std::string error;

    std::string find(const std::string& start) const {
        for (const auto& line : log)
            if (line.rfind(start, 0) == 0) return line;
        return {};
    }
    std::string all() const {
        std::string text;
        for (const auto& line : log) text += line + "\n";
        return text;
    }
};

// One run of the program whose page makes `calls` (command, JSON of its arguments; "await-script"
// alone waits for the program's next script in the page), then closes the window.
CallsRun run_calls(const std::vector<std::pair<std::string, std::string>>& calls) {
    CallsRun run;
    const fs::path work = fs::temp_directory_path() / ("zanfora-copy-double-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(work);
    fs::create_directories(work);
    {
        std::ofstream list(work / "calls.txt", std::ios::binary);
        for (const auto& [command, args] : calls) list << command << (args.empty() ? "" : "\t" + args) << "\n";
    }
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_LOG", (work / "log.txt").wstring().c_str());
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_SCENARIO", L"calls");
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_CALLS", (work / "calls.txt").wstring().c_str());
    const test::DoubleRun ended = test::run_with_double();
    run.code = ended.code;
    run.error = ended.error;
    std::istringstream lines(bytes_of(work / "log.txt"));
    for (std::string line; std::getline(lines, line);) run.log.push_back(line);
    return run;
}

// The page's call {text}: JSON.stringify's text of it.
std::string keep_args(const std::string& record) { return Json{{"text", record}}.dump(); }

class HostCopyAgainstTheDouble : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (const char* name : {kSavedCopyName, kSavedPreviousName}) {
            const fs::path path = profile_folder() / name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    }
};

TEST_F(HostCopyAgainstTheDouble, AKeptRecordIsOnDiskByteForByteAndTheNextRunReadsIt) {
    // Non-ASCII text, escapes and the generation the page writes last.
    const std::string record = "{\"layers\":[{\"text\":\"日本語 \\\"quoted\\\" \\\\ back\\nline ✓\"}],\"savedGeneration\":7}";
    const CallsRun kept = run_calls({{"store:keep_saved", keep_args(record)}});
    EXPECT_EQ(kept.code, 0u) << kept.error << kept.all();
    const std::string answer = kept.find("posted {\"__zanforaReply\":100,");
    EXPECT_TRUE(answer.starts_with(R"(posted {"__zanforaReply":100,"ok":true,"value":{"attempts":)")) << kept.all();
    EXPECT_NE(answer.find(R"("failure":null)"), std::string::npos) << answer;
    // Written before the process ended, though the window closed right after the call.
    EXPECT_EQ(bytes_of(profile_folder() / kSavedCopyName), record);
    EXPECT_FALSE(fs::exists(profile_folder() / kSavedPreviousName));
    EXPECT_EQ(kept.log.back(), "end: 0 objects of the double left, 0 handlers of the program held") << kept.all();

    const CallsRun read = run_calls({{"store:read_saved", "null"}, {"store:read_saved", R"({"copy":"current"})"}});
    EXPECT_EQ(read.code, 0u) << read.error << read.all();
    const Json peeked{{"attempts", 0},
                      {"current", {{"bytes", record.size()}, {"generation", 7}}},
                      {"failure", nullptr},
                      {"previous", nullptr}};
    EXPECT_EQ(read.find("posted {\"__zanforaReply\":100,"),
              R"(posted {"__zanforaReply":100,"ok":true,"value":)" + peeked.dump() + "}")
        << read.all();
    const Json text{{"damaged", Json::array()}, {"text", record}};
    EXPECT_EQ(read.find("posted {\"__zanforaReply\":101,"),
              R"(posted {"__zanforaReply":101,"ok":true,"value":)" + text.dump() + "}")
        << read.all();
}

TEST_F(HostCopyAgainstTheDouble, AFailedWriteReachesThePageAsItsEvent) {
    // A read-only copy under the name: the write is refused, the copy there stays.
    fs::create_directories(profile_folder());
    const fs::path current = profile_folder() / kSavedCopyName;
    std::ofstream(current, std::ios::binary) << "{\"a\":1}";
    ASSERT_TRUE(SetFileAttributesW(current.c_str(), FILE_ATTRIBUTE_READONLY));
    const CallsRun run = run_calls({{"store:keep_saved", keep_args("{\"a\":2}")}, {"await-script", ""}});
    EXPECT_EQ(run.code, 0u) << run.error << run.all();
    EXPECT_EQ(run.find("no script was run"), "") << run.all();

    const std::string head = "script run window.dispatchEvent(new CustomEvent('hostsavedcopy', {detail: ";
    const std::string tail = "}));";
    const std::string script = run.find("script run ");
    ASSERT_TRUE(script.starts_with(head) && script.ends_with(tail)) << run.all();
    const Json detail = Json::parse(script.substr(head.size(), script.size() - head.size() - tail.size()));
    EXPECT_EQ(detail["attempts"], 1);
    ASSERT_TRUE(detail["failure"].is_string()) << detail;
    const std::string failure = detail["failure"];
    EXPECT_NE(failure.find(narrow(profile_folder().wstring())), std::string::npos) << failure;
    EXPECT_EQ(script, "script run " + saved_copy_script(CopyStatus{0, 1, failure}));
    EXPECT_NE(run.error.find("zanfora: the saved project cannot be kept: " + failure), std::string::npos) << run.error;
    EXPECT_EQ(bytes_of(current), "{\"a\":1}");
    EXPECT_EQ(run.log.back(), "end: 0 objects of the double left, 0 handlers of the program held") << run.all();
}

}  // namespace
}  // namespace zanfora

// The WebView2 glue of the program against the test double of the runtime
// (webview_double.c, beside a copy of zanfora.exe as WebView2Loader.dll):
// start-up order, every packed file served, the bridge, the navigation policy
// and the opener, a failed page process, references, creation failures; the
// page's questions, a failed browser process, the window's services, its icon
// and the right button's menu.
#include "core/assets/packed.hpp"
#include "core/assets/serve.hpp"
#include "core/identity.hpp"
#include "support.hpp"
#include "win32/text.hpp"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

namespace zanfora {
namespace {

using namespace std::chrono_literals;
using win32::narrow;
using win32::wide;
namespace fs = std::filesystem;

// Reads the file as raw bytes, so lengths and line ends stay as written and bodies can be compared
// exactly. A file that cannot be opened gives an empty string, which lets the polling loops below
// ask for a journal before the program has created it.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Splits at line feeds only. A closing line feed adds no empty entry, so "a\nb\n" gives two lines
// and the last entry of a journal is the last line written, which the tests of the end line depend
// on.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What one finished run left behind: its exit code, the double's journal line by line, its error
// text and the folder the double wrote files to. The tests prove order by comparing indices into
// the journal.
struct ProgramRun {
    DWORD code = 0;
    std::vector<std::string> log;
    std::string error;
    fs::path out;

    // The index of the first line starting with `start` after `from`; -1 when none.
    long find(const std::string& start, long from = -1) const {
        // The default of -1 makes the search begin at index 0; after a match at 4 it begins at 5,
        // so chained searches find strictly later lines. An earlier search that failed also passes
        // -1 and starts again from the top, so a test of order has to check each index.
        for (std::size_t i = static_cast<std::size_t>(from + 1); i < log.size(); ++i)
            if (log[i].rfind(start, 0) == 0) return static_cast<long>(i);
        return -1;
    }
    std::string all() const {
        std::string text;
        for (const auto& line : log) text += line + "\n";
        return text;
    }
};

fs::path double_folder() { return test::double_folder(); }

// The position in this list is the link between the two sides: the double gets the addresses in
// this order, and its journal lines and body files are named by the same index. The tests call
// this function again to get the same order back.
std::vector<std::string> request_urls() {
    std::vector<std::string> urls;
    for (const auto& entry : packed::entries()) urls.push_back(std::string(identity::origin) + std::string(entry.key));
    // The order of these extras counts, because the serving test finds them from the end of the
    // list: "/" is at size - 4 and "/tailwind.css/" at size - 2. An address added at the end
    // shifts both.
    for (const char* extra : {"", "/", "/missing.png", "/tailwind.css/", "/index%2Ehtml?x=1#top"})
        urls.push_back(std::string(identity::origin) + extra);
    return urls;
}

// Runs the program through one scenario to its end and collects what it left. The scenario and the
// paths travel in environment variables of the test process, so they have to be set before the
// program starts and stay set afterwards for later runs.
ProgramRun run_double(const wchar_t* scenario) {
    ProgramRun run;
    const fs::path work = fs::temp_directory_path() / ("zanfora-double-" + std::to_string(GetCurrentProcessId()));
    // The folder's name differs by process only, so a new run in the same test process wipes the
    // files of the one before. A test that reads files from `out` must do so before anything calls
    // this function again.
    fs::remove_all(work);
    fs::create_directories(work / "out");
    run.out = work / "out";
    {
        // The inner block closes the stream, so the whole list is on disk before the program
        // starts.
        std::ofstream list(work / "requests.txt", std::ios::binary);
        for (const auto& url : request_urls()) list << url << "\n";
    }
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_LOG", (work / "log.txt").wstring().c_str());
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_SCENARIO", scenario);
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_REQUESTS", (work / "requests.txt").wstring().c_str());
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_OUT", run.out.wstring().c_str());
    const test::DoubleRun ended = test::run_with_double();
    run.code = ended.code;
    run.error = ended.error;
    run.log = lines_of(file_text(work / "log.txt"));
    return run;
}

std::wstring known_folder(const KNOWNFOLDERID& id) {
    win32::TaskMem<wchar_t> path;
    SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, path.out());
    // A failed call leaves the pointer null, which must not reach the string's constructor; the
    // result is then an empty path.
    return path.get() ? path.get() : L"";
}

// wine's winebrowser hands addresses to the recorder instead of a browser.
class WebViewDouble : public ::testing::Test {
protected:
    // One run serves the whole suite and the tests only read from it. The recorder, the deletion
    // of old records and the file in Downloads must all be in place before the run begins.
    static void SetUpTestSuite() {
        // Turns the Windows path into a Unix one: substr(3) drops the drive, so
        // Z:\home\build\double becomes /home/build/double/../record-url.sh once the backslashes
        // are replaced. This holds only when the drive is the one wine maps to the Unix root.
        const std::wstring recorder = L"/" + wide(narrow(double_folder().wstring()).substr(3)) + L"/../record-url.sh";
        std::wstring unix_path = recorder;
        std::replace(unix_path.begin(), unix_path.end(), L'\\', L'/');
        // The size of a REG_SZ value is in bytes and includes the closing zero, hence the one
        // added before the multiplication.
        for (const wchar_t* name : {L"Browsers", L"Mailers"})
            RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", name, REG_SZ, unix_path.c_str(),
                            static_cast<DWORD>((unix_path.size() + 1) * sizeof(wchar_t)));
        // Addresses recorded by an earlier run would break the navigation test, which compares the
        // whole file.
        DeleteFileW((double_folder() / ".." / "opened-urls.txt").wstring().c_str());
        // A file of the first download's name is there already.
        downloads = known_folder(FOLDERID_Downloads);
        // The temporary stream closes at the end of the statement, so the file exists before the
        // run. It forces the first download to take the name "thumbnail (1).png".
        std::ofstream(downloads / "thumbnail.png", std::ios::binary) << "x";
        run = new ProgramRun(run_double(L"run"));
        fs::remove(downloads / "thumbnail.png");
    }
    static void TearDownTestSuite() { delete run; }
    static inline fs::path downloads;
    static inline ProgramRun* run = nullptr;
};

// Follows the journal from the first line to the last. `at` moves forward with the start-up steps,
// and each later line is searched from there, so an index greater than `at` proves both that the
// line exists and that it came afterwards.
TEST_F(WebViewDouble, StartsInOrderAndEndsWithEverythingReleased) {
    const ProgramRun& r = *run;
    EXPECT_EQ(r.code, 0u) << r.error;
    EXPECT_EQ(r.error, "");
    const std::string profile = narrow(known_folder(FOLDERID_LocalAppData)) + "\\com.pelluvia.zanfora";
    long at = r.find("version asked");
    ASSERT_EQ(at, 0) << r.all();
    const std::string created = "create environment: browser folder none, user data " + profile + ", options none";
    // The first two lines have fixed places: the version at 0 and the environment at 1, with
    // nothing between them. The assignment inside the check moves `at` on for the next search.
    EXPECT_EQ(at = r.find(created, at), 1) << r.all();
    at = r.find("create controller in a window of class com.pelluvia.zanfora.main", at);
    EXPECT_GT(at, 0) << r.all();
    // The settings may come in any order among themselves, so all three are searched from the
    // controller's line. A missing one gives -1, which is never greater than `at`.
    const long dialogs = r.find("settings: default script dialogs 0", at);
    const long zoom = r.find("settings: zoom control 0", at);
    const long keys = r.find("settings: browser accelerator keys 0", at);
    EXPECT_TRUE(dialogs > at && zoom > at && keys > at) << r.all();
    // Exactly two scripts are expected, the host interface before the link script; the third
    // search must find nothing.
    const long host = r.find("script at document start", at);
    ASSERT_GT(host, at) << r.all();
    EXPECT_NE(r.log[static_cast<std::size_t>(host)].find("the host interface"), std::string::npos);
    const long link = r.find("script at document start", host);
    ASSERT_GT(link, host);
    EXPECT_NE(r.log[static_cast<std::size_t>(link)].find("the link script"), std::string::npos);
    EXPECT_EQ(r.find("script at document start", link), -1);
    const long filter = r.find("filter http://zanfora.localhost/* context 0", at);
    EXPECT_GT(filter, at) << r.all();
    // The search for the removal starts at the line of the registration, so a handler removed
    // before it was added, or never removed, fails here.
    for (const char* event : {"WebResourceRequested", "WebMessageReceived", "NavigationStarting",
                              "FrameNavigationStarting", "NewWindowRequested", "ScriptDialogOpening", "ProcessFailed",
                              "DownloadStarting"}) {
        const long added = r.find(std::string("add ") + event, at);
        EXPECT_GT(added, at) << event;
        EXPECT_GT(r.find(std::string("remove ") + event, added), added) << event;
    }
    const long bounds = r.find("bounds 1280x800", at);
    const long visible = r.find("visible 1", at);
    const long navigate = r.find("navigate http://zanfora.localhost/index.html", at);
    EXPECT_GT(bounds, filter) << r.all();
    EXPECT_GT(visible, filter);
    // Navigation must come after the latest of the preparations. A page opened earlier could load
    // without the scripts or ask for files before the filter is in place.
    EXPECT_GT(navigate, std::max({bounds, visible, filter, link})) << "the page opened before it was set up";
    EXPECT_GT(r.find("controller closed", navigate), navigate);
    EXPECT_EQ(r.find("still subscribed"), -1) << r.all();
    EXPECT_EQ(r.find("unexpected"), -1) << r.all();
    EXPECT_EQ(r.find("no handler"), -1) << r.all();
    // The double's closing line counts references on both sides. It has to be the very last line,
    // so nothing may reach the journal after the count.
    EXPECT_EQ(r.log.back(), "end: 0 objects of the double left, 0 handlers of the program held") << r.all();
}

// The expected answers come from calling serve() directly in the test, so a difference points to
// the glue that carries the answer to the web view. Even /missing.png is expected to be answered
// with 200.
TEST_F(WebViewDouble, ServesEveryPackedFileWithItsHeaders) {
    const ProgramRun& r = *run;
    const auto urls = request_urls();
    for (std::size_t i = 0; i < urls.size(); ++i) {
        const Response expected = serve(urls[i]);
        std::string headers;
        // Headers are joined in the order serve() gives them, each closed by "|", so their order
        // is tested too. The space after the index in the line below keeps "response 1 " from
        // matching "response 10 ".
        for (const auto& [name, value] : expected.headers) headers += name + ": " + value + "|";
        const std::string line = "response " + std::to_string(i) + " 200 OK " + headers;
        EXPECT_NE(r.find(line), -1) << urls[i] << "\n" << r.all();
        EXPECT_EQ(file_text(r.out / (std::to_string(i) + ".body")), expected.body) << urls[i];
    }
    // The page itself, byte for byte from the built page folder.
    const std::string page = file_text(fs::path(ZANFORA_TEST_DIST_DIR) / "index.html");
    // Index size - 4 is the address "/", which must give the same bytes as index.html. Reading the
    // built file rather than the packed copy also catches a stale or altered packing.
    EXPECT_EQ(file_text(r.out / (std::to_string(urls.size() - 4) + ".body")), page);
    EXPECT_NE(r.find("response " + std::to_string(urls.size() - 2) +
                     " 200 OK Access-Control-Allow-Origin: http://zanfora.localhost|Content-Type: text/css|"),
              -1);
}

// Each call carries its own number, and the page finds its answer by it. Only the first call is
// accepted; the other four fail for their origin, their key or the command's permission, and each
// still gets an answer instead of silence.
TEST_F(WebViewDouble, BridgeAnswersThePageAndRefusesForgeries) {
    const ProgramRun& r = *run;
    const char* expected[] = {
        R"(posted {"__zanforaReply":1,"ok":true,"value":"Hello, World! You've been greeted from C++!"})",
        R"(posted {"__zanforaReply":2,"ok":false,"error":"calls from origin https://evil.example are not allowed"})",
        R"(posted {"__zanforaReply":3,"ok":false,"error":"invalid invoke key"})",
        R"(posted {"__zanforaReply":4,"ok":false,"error":"calls from origin http://zanfora.localhost.evil are not allowed"})",
        R"(posted {"__zanforaReply":5,"ok":false,"error":"Command window:close not allowed by ACL"})",
    };
    long at = -1;
    for (const char* line : expected) {
        // Continuing from the last match tests the order of the answers. When one is missing the
        // search begins at the top again, so one lost line gives one failure and not a row of
        // them.
        at = r.find(line, at);
        EXPECT_NE(at, -1) << line << "\n" << r.all();
    }
}

// The journal shows what the glue answered to each event, and the recorder's file shows what left
// the program. Both are needed: a cancelled navigation may or may not have been handed to the
// system.
TEST_F(WebViewDouble, NavigationsFramesAndNewWindowsByThePolicy) {
    const ProgramRun& r = *run;
    for (const char* line : {
             "navigation http://zanfora.localhost/index.html gesture 0: allowed",
             "navigation http://zanfora.localhost/index.html?again gesture 0: allowed",
             "navigation https://example.com/ gesture 1: cancelled",
             "navigation https://example.com/ gesture 0: cancelled",
             "navigation data:image/png;base64,AAAA gesture 0: allowed",
             "navigation file:///C:/windows/win.ini gesture 1: cancelled",
             "frame navigation https://example.com/ gesture 1: cancelled",
             "frame navigation http://zanfora.localhost/index.html gesture 0: allowed",
             "new window https://example.com/ gesture 1: handled",
             "new window http://zanfora.localhost/index.html gesture 1: handled",
         })
        EXPECT_NE(r.find(line), -1) << line << "\n" << r.all();
    // Only what the user asked for reached the system's handler: the browser (here the recorder) twice.
    const fs::path opened = double_folder() / ".." / "opened-urls.txt";
    std::string urls;
    // The recorder works outside the program and may write after the program has ended, so the
    // file is polled for up to 200 × 50 ms, ten seconds. The pause that follows gives a surplus
    // third address time to show up.
    for (int wait = 0; wait < 200 && lines_of(urls = file_text(opened)).size() < 2; ++wait)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(500ms);  // and nothing more after them
    EXPECT_EQ(file_text(opened), "https://example.com/\nhttps://example.com/\n");
}

// The double suggests full paths, one of them climbing with "..", and only the last part may
// survive. "thumbnail.png" is taken, so it gets the number 1; "story.webp" is free and keeps its
// name.
TEST_F(WebViewDouble, DownloadsGoToDownloadsNeverOverAFile) {
    const ProgramRun& r = *run;
    const std::string folder = narrow(downloads.wstring());
    // Only the suggested name counts: the folder is always the user's Downloads.
    EXPECT_NE(r.find("download C:\\users\\root\\Downloads\\thumbnail.png -> " + folder + "\\thumbnail (1).png"), -1)
        << r.all();
    EXPECT_NE(r.find("download C:\\elsewhere\\..\\..\\story.webp -> " + folder + "\\story.webp"), -1) << r.all();
}

TEST_F(WebViewDouble, AFailedPageProcessLoadsThePageAgain) {
    const ProgramRun& r = *run;
    const long failed = r.find("render process exited");
    ASSERT_NE(failed, -1) << r.all();
    const long again = r.find("navigate http://zanfora.localhost/index.html", failed);
    // The reload must be the very next line: no new environment or controller comes between, as
    // only the page's process was lost.
    EXPECT_EQ(again, failed + 1) << r.all();
}

TEST_F(WebViewDouble, SetsThePageUpAsAProgramNotASite) {
    const ProgramRun& r = *run;
    for (const char* setting : {"dev tools", "status bar", "host objects", "general autofill", "password autosave",
                                "pinch zoom", "swipe navigation"})
        EXPECT_NE(r.find(std::string("settings: ") + setting + " 0"), -1) << setting << "\n" << r.all();
    const long added = r.find("add ContextMenuRequested");
    EXPECT_NE(added, -1) << r.all();
    EXPECT_GT(r.find("remove ContextMenuRequested", added), added);
}

// A second start of the program finds the profile held: it brings the first run's window back and ends.
TEST(SecondStart, RaisesTheFirstRunsWindowAndEnds) {
    // Two processes have to live side by side, so this test starts them itself instead of using
    // run_double(), which returns only after the program has ended.
    const fs::path work = fs::temp_directory_path() / ("zanfora-second-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(work);
    fs::create_directories(work);
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_LOG", (work / "log.txt").wstring().c_str());
    SetEnvironmentVariableW(L"ZANFORA_DOUBLE_SCENARIO", L"stay");
    const std::wstring program = L"\"" + (double_folder() / "zanfora.exe").wstring() + L"\"";
    auto first = test::start(program, double_folder().wstring());
    ASSERT_TRUE(first);
    // A failed ASSERT leaves the test at once; this guard then ends the first process so that it
    // does not stay behind. It is declared after `first` and so destroyed before it, while the
    // handle is still open. After a normal end the call has no effect.
    struct End {
        HANDLE process;
        ~End() { TerminateProcess(process, 1); }
    } end{first->process.get()};
    HWND window = test::find_window(first->id, nullptr, L"com.pelluvia.zanfora.main", 60s);
    ASSERT_TRUE(window);
    // Waits up to 30 seconds for the first run to open its page, so that the second start meets a
    // program that is fully up.
    for (int wait = 0; wait < 600 && file_text(work / "log.txt").find("navigate ") == std::string::npos; ++wait)
        std::this_thread::sleep_for(50ms);
    // Minimising first makes the effect visible: only a restored window can pass the check after
    // the second start.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));

    auto second = test::start(program, double_folder().wstring());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->wait(60s), 0u);
    EXPECT_EQ(second->error_text(), "");
    EXPECT_FALSE(IsIconic(window)) << "the first run's window stayed minimised";
    // A wait of zero length only asks whether the process has ended.
    EXPECT_FALSE(first->wait(0ms)) << "the first run ended";

    // Closing by message lets the first run shut down in its normal way and write the end line;
    // ending the process from outside would lose it.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first->wait(60s), 0u);
    const auto log = lines_of(file_text(work / "log.txt"));
    ASSERT_FALSE(log.empty());
    // One environment only: the second start never reached the web view.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("create environment", 0) == 0; }), 1);
    EXPECT_EQ(log.back(), "end: 0 objects of the double left, 0 handlers of the program held");
}

struct FailureCase {
    const wchar_t* scenario;
    std::string error;
};

// GoogleTest finds this function by the argument's namespace, so it must stay beside the type.
// Without it a failing case would be printed as raw bytes instead of its scenario's name.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << narrow(c.scenario); }

class CreationFailure : public ::testing::TestWithParam<FailureCase> {};

// A failure at either step must end the program with its own exit code and one message, open no
// page, and still give back what was created up to that point.
TEST_P(CreationFailure, EndsWith101AndReleasesEverything) {
    const ProgramRun r = run_double(GetParam().scenario);
    EXPECT_EQ(r.code, 101u);
    EXPECT_EQ(r.error, "error while running application: creating the window main: " + GetParam().error + "\r\n");
    EXPECT_EQ(r.find("navigate"), -1) << r.all();
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log.back(), "end: 0 objects of the double left, 0 handlers of the program held") << r.all();
}

// The two cases stop the start-up at different depths: with no environment at all, and with an
// environment that has to be released again because the controller failed.
INSTANTIATE_TEST_SUITE_P(
    Steps, CreationFailure,
    ::testing::Values(FailureCase{L"environment-fails", "cannot create the WebView2 environment (0x80070002)"},
                      FailureCase{L"controller-fails", "cannot create the web view (0x80070005)"}));

}  // namespace
}  // namespace zanfora

namespace zanfora {
namespace {

// A program run of `scenario` that the test drives while it runs; its journal read at any time.
struct LiveRun {
    fs::path work;
    // Empty when the program could not be started, so a test must check it before use.
    std::optional<test::Child> child;

    // The variables are set before the start because the program takes them over when it is
    // created. The folder is emptied first, so a journal of an earlier live run cannot satisfy a
    // wait.
    explicit LiveRun(const wchar_t* scenario)
        : work(fs::temp_directory_path() / ("zanfora-live-" + std::to_string(GetCurrentProcessId()))) {
        fs::remove_all(work);
        fs::create_directories(work);
        SetEnvironmentVariableW(L"ZANFORA_DOUBLE_LOG", (work / "log.txt").wstring().c_str());
        SetEnvironmentVariableW(L"ZANFORA_DOUBLE_SCENARIO", scenario);
        child = test::start(L"\"" + (double_folder() / "zanfora.exe").wstring() + L"\"", double_folder().wstring());
    }
    ~LiveRun() {
        // Ends the program only when it is still running, as after a failed ASSERT; a run that
        // closed by itself is left alone.
        if (child && !child->wait(0ms)) TerminateProcess(child->process.get(), 1);
    }
    std::string journal() const { return file_text(work / "log.txt"); }
    // Waits until the journal holds `line`; false when it does not within a minute.
    bool wait_for(const std::string& line) const {
        // 1200 rounds of 50 ms make the minute. The journal is read anew each round and searched
        // anywhere in a line, unlike ProgramRun::find(), which matches only the start of a line.
        for (int wait = 0; wait < 1200; ++wait) {
            if (journal().find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
};

// One dialog as the user should see it and what the test does with it: the buttons it has, the one
// Enter presses, the one clicked here, and whether the page is then told that the user accepted.
struct Question {
    std::string message;
    std::vector<int> buttons;  // by their ids, locale-free
    int default_button;
    int pressed;
    bool accepted;
};

// The low four bits of a button's style hold its kind, so they are masked out before the
// comparison. The result 0 means no default button and differs from both IDOK (1) and IDCANCEL
// (2).
int default_button_of(const std::vector<test::Control>& controls) {
    for (const auto& control : controls)
        if (control.type == L"Button" && (GetWindowLongW(control.window, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
            return GetDlgCtrlID(control.window);
    return 0;
}

// The page asks; the dialog shows once the web view's handler has returned, says what the core
// gives, and its buttons answer the page, each question's deferral completed exactly once, also
// when the window closes while one is open.
TEST(Questions, AskedAfterTheHandlerReturnedAndAnsweredByTheirButtons) {
    const Question questions[] = {
        {"Open the sample project?", {IDOK, IDCANCEL}, IDOK, IDOK, true},
        // OK would erase the saved project: Enter answers Cancel.
        {"プロジェクトを初期化しますか？保存されたデータは完全に消去されます。", {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL,
         false},
        {"The picture is too large.", {IDOK}, IDOK, IDOK, false},
    };
    LiveRun run(L"ask");
    ASSERT_TRUE(run.child);
    // The dialogs share one title and class. Without waiting for the previous one to vanish, the
    // next search could return it again and the test would read the old question.
    HWND previous = nullptr;
    int number = 0;
    for (const Question& q : questions) {
        ++number;
        SCOPED_TRACE(q.message);
        const std::string n = "question " + std::to_string(number);
        for (int wait = 0; wait < 200 && previous && IsWindow(previous); ++wait) std::this_thread::sleep_for(50ms);
        HWND dialog = test::find_window(run.child->id, L"Zanfora Desktop", L"#32770", 60s);
        ASSERT_TRUE(dialog) << run.journal();
        previous = dialog;
        // Found while it is being made, it still has every button of the template: read it once shown.
        for (int wait = 0; wait < 200 && !IsWindowVisible(dialog); ++wait) std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(IsWindowVisible(dialog));
        // Looked up once the dialog is visible: the line must already be there, which shows that
        // the handler had returned, with no dialog open, before this one appeared.
        EXPECT_NE(run.journal().find(n + " handler returned: deferral taken, 0 dialogs open"), std::string::npos)
            << "the dialog showed inside the web view's handler\n" << run.journal();
        const auto controls = test::controls_of(dialog);
        std::vector<int> buttons;
        bool message_shown = false;
        HWND pressed = nullptr;
        for (const auto& control : controls) {
            if (control.text == wide(q.message)) message_shown = true;
            if (control.type != L"Button") continue;
            buttons.push_back(GetDlgCtrlID(control.window));
            if (buttons.back() == q.pressed) pressed = control.window;
        }
        // The order of the controls in the window does not matter here. The expected lists are in
        // rising order already, as IDOK is 1 and IDCANCEL is 2.
        std::sort(buttons.begin(), buttons.end());
        EXPECT_TRUE(message_shown);
        EXPECT_EQ(buttons, q.buttons);
        EXPECT_EQ(default_button_of(controls), q.default_button);
        ASSERT_TRUE(pressed);
        // Posted rather than sent, so the test does not block inside the click while the program
        // deals with it; the answer is then awaited in the journal.
        PostMessageW(pressed, BM_CLICK, 0, 0);
        EXPECT_TRUE(run.wait_for(n + " completed: accepted " + std::to_string(q.accepted ? 1 : 0))) << run.journal();
    }
    // The window closes while the last question is open: the page gets Cancel, nothing is left over.
    for (int wait = 0; wait < 200 && IsWindow(previous); ++wait) std::this_thread::sleep_for(50ms);
    // A fourth question, not in the table, is left unanswered on purpose. The zero wait for the
    // main window below is enough because that window has been there since the start.
    ASSERT_TRUE(test::find_window(run.child->id, L"Zanfora Desktop", L"#32770", 60s)) << run.journal();
    HWND window = test::find_window(run.child->id, nullptr, L"com.pelluvia.zanfora.main", 0ms);
    ASSERT_TRUE(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.child->wait(60s), 0u);
    const std::string journal = run.journal();
    EXPECT_NE(journal.find("question 4 completed: accepted 0"), std::string::npos) << journal;
    // These searches cover the whole journal, so a new text in this scenario that happens to
    // contain "again" would fail the test.
    EXPECT_EQ(journal.find("again"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("second deferral"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("question 3 accepted"), std::string::npos) << "an alert has nothing to accept";
    EXPECT_NE(journal.find("end: 0 objects of the double left, 0 handlers of the program held"), std::string::npos)
        << journal;
}

// Counts by the start of the line, so a shorter start counts more broadly. Comparing the two shows
// whether lines of another form exist.
long count_of(const ProgramRun& r, const std::string& start) {
    return std::count_if(r.log.begin(), r.log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// The browser process takes the whole web view with it: a new one with the same profile, its handlers
// registered anew after the old ones were removed, within the budget a page process's end also draws
// on (three a minute: one page reload and two new web views), then no more.
TEST(BrowserProcess, FailingMakesTheWebViewAnewWithinTheBudget) {
    // The failures are numbered through: 1 is the page process and costs a reload, 2 and 3 are
    // browser processes and cost a new web view each, and 4 finds the budget of three used up.
    // That gives three browser failures and three environments, the first one included.
    const ProgramRun r = run_double(L"browser-fails");
    EXPECT_EQ(r.code, 0u) << r.error;
    EXPECT_EQ(r.error, "the web view's browser process keeps failing; it is not made again\r\n");
    const long page = r.find("page process exited 1");
    ASSERT_NE(page, -1) << r.all();
    EXPECT_EQ(r.find("navigate http://zanfora.localhost/index.html", page), page + 1) << "no reload" << r.all();
    EXPECT_EQ(count_of(r, "browser process exited"), 3) << r.all();
    const std::string profile = narrow(known_folder(FOLDERID_LocalAppData)) + "\\com.pelluvia.zanfora";
    EXPECT_EQ(count_of(r, "create environment: browser folder none, user data " + profile + ", options none"), 3)
        << r.all();
    // The full line was counted three times above; the bare start also giving three shows that no
    // environment was made with another profile or other options.
    EXPECT_EQ(count_of(r, "create environment"), 3);
    long at = r.find("browser process exited 2");
    // Each round runs from one browser failure to the next: close, create, register, navigate,
    // then the next failure. After the round for 3, `at` stands on failure 4, and no environment
    // may follow it.
    for (int failure = 2; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        const long closed = r.find("controller closed", at);
        const long created = r.find("create environment", at);
        const long navigated = r.find("navigate ", created);
        ASSERT_GT(closed, at) << r.all();
        EXPECT_GT(created, closed) << "a new web view before the old one was closed";
        EXPECT_GT(r.find("add WebMessageReceived", created), created);
        ASSERT_GT(navigated, created);
        at = r.find("browser process exited " + std::to_string(failure + 1), navigated);
        ASSERT_GT(at, navigated) << r.all();
    }
    EXPECT_EQ(r.find("create environment", at), -1) << "made anew past the budget\n" << r.all();
    for (const char* event : {"WebResourceRequested", "WebMessageReceived", "ScriptDialogOpening", "ProcessFailed",
                              "ContextMenuRequested"}) {
        // Three web views lived, so each event is added and removed three times. A count of two
        // removals would mean that the handlers of a dead web view were left registered.
        EXPECT_EQ(count_of(r, std::string("add ") + event), 3) << event;
        EXPECT_EQ(count_of(r, std::string("remove ") + event), 3) << event;
    }
    EXPECT_EQ(r.find("second handler"), -1) << r.all();
    EXPECT_EQ(r.find("still subscribed"), -1) << r.all();
    EXPECT_EQ(r.find("unexpected"), -1) << r.all();
    EXPECT_EQ(r.log.back(), "end: 0 objects of the double left, 0 handlers of the program held") << r.all();
}

// The answer the page got to call `id`, and the window as the double saw it just before.
struct Answered {
    std::string answer;
    // The starting values mark "not found": a dpi of 0 or a maximized of -1 means the journal had
    // no window line before the answer.
    int width = 0, height = 0, dpi = 0, maximized = -1;
};

Answered answered(const ProgramRun& r, int id) {
    Answered a;
    // The comma after the number keeps call 1 from matching the answer to call 11.
    const std::string posted = "posted {\"__zanforaReply\":" + std::to_string(id) + ",";
    const long at = r.find(posted);
    if (at < 0) return a;
    // Cuts off "posted " with its seven characters and leaves the bare JSON.
    a.answer = r.log[static_cast<std::size_t>(at)].substr(7);
    static const std::regex window(R"(window: client (\d+)x(\d+) at (\d+) dpi, maximized (\d))");
    // Walks back from the answer to the nearest window line, which describes the window at the
    // time of this call and not at an earlier or later one.
    for (long i = at; i >= 0; --i) {
        std::smatch m;
        if (std::regex_match(r.log[static_cast<std::size_t>(i)], m, window)) {
            a.width = std::stoi(m[1]), a.height = std::stoi(m[2]), a.dpi = std::stoi(m[3]), a.maximized = std::stoi(m[4]);
            break;
        }
    }
    return a;
}

// Builds the expected answer from the physical size the double measured. MulDiv rounds to the
// nearest whole number: 1000 pixels at 144 dpi are 666.67 and become 667. The text is compared as
// a whole, so height has to stand before width.
std::string size_answer(int id, const Answered& a) {
    return "{\"__zanforaReply\":" + std::to_string(id) + ",\"ok\":true,\"value\":{\"height\":" +
           std::to_string(MulDiv(a.height, 96, a.dpi)) + ",\"width\":" + std::to_string(MulDiv(a.width, 96, a.dpi)) +
           "}}";
}

class Services : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new ProgramRun(run_double(L"services")); }
    static void TearDownTestSuite() { delete run; }
    static inline ProgramRun* run = nullptr;
};

// The calls form one story told by their numbers: the window starts at its normal size, is
// maximised by the time of call 15, and is back at normal by call 18. Each answer is held against
// the window the double saw just before it.
TEST_F(Services, TheWindowAnswersThePageThroughTheBridge) {
    const ProgramRun& r = *run;
    EXPECT_EQ(r.code, 0u) << r.error;
    EXPECT_EQ(answered(r, 11).answer, R"({"__zanforaReply":11,"ok":true,"value":"Zanfora"})") << r.all();
    // Logical pixels: the client area at the window's DPI, as the page's CSS pixels.
    const Answered normal = answered(r, 12);
    // Stops here when no window line was found, as the divisions below would otherwise divide by
    // zero.
    ASSERT_GT(normal.dpi, 0) << r.all();
    EXPECT_EQ(normal.answer, size_answer(12, normal));
    EXPECT_EQ(normal.width * 96 / normal.dpi, 1280);
    EXPECT_EQ(normal.height * 96 / normal.dpi, 800);
    EXPECT_EQ(answered(r, 13).answer, R"({"__zanforaReply":13,"ok":true,"value":false})");
    EXPECT_EQ(answered(r, 14).answer, R"({"__zanforaReply":14,"ok":true,"value":null})");
    const Answered zoomed = answered(r, 15);
    EXPECT_EQ(zoomed.maximized, 1) << r.all();
    EXPECT_EQ(zoomed.answer, R"({"__zanforaReply":15,"ok":true,"value":true})");
    const Answered big = answered(r, 16);
    EXPECT_EQ(big.answer, size_answer(16, big));
    EXPECT_GT(big.width, normal.width);
    EXPECT_EQ(answered(r, 18).maximized, 0);
    EXPECT_EQ(answered(r, 18).answer, R"({"__zanforaReply":18,"ok":true,"value":false})");
    // Uses the measurements from call 12 for the answer to call 19, so the window must have
    // returned to exactly its first size.
    EXPECT_EQ(answered(r, 19).answer, size_answer(19, normal));
    // The web view follows the window: its bounds are the client area each time.
    EXPECT_NE(r.find("bounds " + std::to_string(big.width) + "x" + std::to_string(big.height)), -1) << r.all();
}

// A file that is there goes to Explorer: one explorer.exe started by the program (what it was asked
// to show is not seen under wine); one that is not gets the message the Linux program gives.
TEST_F(Services, RevealsAFileThatIsThereAndSaysSoOfOneThatIsNot) {
    // The answer is JSON, so each backslash of the path appears doubled in this raw string.
    EXPECT_EQ(answered(*run, 20).answer,
              R"({"__zanforaReply":20,"ok":false,"error":"no such file: C:\\no such folder\\story.zanfora"})")
        << run->all();
    EXPECT_EQ(answered(*run, 21).answer, R"({"__zanforaReply":21,"ok":true,"value":null})") << run->all();
    EXPECT_NE(run->find("reveal started 1 explorer.exe"), -1) << run->all();
}

// The right button keeps only the editing entries, as on Linux: no Back, Reload, Save, Print,
// Inspect; outside a text field, or with nothing left, no menu at all.
TEST_F(Services, TheRightButtonMenuKeepsOnlyEditing) {
    const ProgramRun& r = *run;
    // Only the start of a line is compared. The page's line ends at the open bracket, so what is
    // left in that menu is not tested, only that the menu was suppressed; the last line demands an
    // empty list.
    for (const char* line : {
             "context menu text field: handled 0, left [spellCheck spellCheck - emoji - cut copy paste "
             "pasteAndMatchStyle selectAll]",
             "context menu page: handled 1, left [",
             "context menu text field, nothing to edit: handled 1, left []",
         })
        EXPECT_NE(r.find(line), -1) << line << "\n" << r.all();
    EXPECT_EQ(r.find("unexpected"), -1) << r.all();
    EXPECT_EQ(r.log.back(), "end: 0 objects of the double left, 0 handlers of the program held") << r.all();
}

}  // namespace
}  // namespace zanfora

namespace zanfora {
namespace {

// A picture in the one form all the readers below produce, so that they can be compared directly.
// Each value holds blue in its lowest byte and alpha in its highest.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> bgra;  // rows from the top, straight alpha
};

// Deletes the object at the end of its scope and accepts null. It must not be copied, since each
// copy would delete the same object.
struct Gdi {
    HGDIOBJ object;
    ~Gdi() {
        if (object) DeleteObject(object);
    }
};

std::optional<Pixels> icon_pixels(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return std::nullopt;
    // GetIconInfo() hands over copies of both bitmaps that the caller has to delete; the guards do
    // so on every return below.
    const Gdi colour{info.hbmColor}, mask{info.hbmMask};
    BITMAP bitmap{};
    if (!info.hbmColor || !GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) return std::nullopt;
    Pixels pixels{bitmap.bmWidth, bitmap.bmHeight, std::vector<std::uint32_t>(
                                                       static_cast<std::size_t>(bitmap.bmWidth * bitmap.bmHeight))};
    BITMAPINFO format{};
    // The negative height asks for rows from the top. At 32 bits a pixel the rows need no padding,
    // so they fill the vector without gaps.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.bmWidth, -bitmap.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.bgra.data(),
                               &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != bitmap.bmHeight) return std::nullopt;
    return pixels;
}

// Needs COM initialised on the calling thread. The steps are chained because each needs the object
// made by the one before; the first failure stops the chain and gives no picture. The conversion
// brings any PNG format to the layout of Pixels.
std::optional<Pixels> png_pixels(const fs::path& path) {
    win32::Com<IWICImagingFactory> factory;
    win32::Com<IWICBitmapDecoder> decoder;
    win32::Com<IWICBitmapFrameDecode> frame;
    win32::Com<IWICBitmapSource> converted;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))) ||
        FAILED(factory->CreateDecoderFromFilename(path.wstring().c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.out())))
        return std::nullopt;
    UINT width = 0, height = 0;
    converted->GetSize(&width, &height);
    Pixels pixels{static_cast<int>(width), static_cast<int>(height), std::vector<std::uint32_t>(width * height)};
    // The row length is width × 4 bytes: a 16 by 16 picture has rows of 64 bytes and 1024 bytes in
    // all.
    if (FAILED(converted->CopyPixels(nullptr, width * 4, width * height * 4,
                                     reinterpret_cast<BYTE*>(pixels.bgra.data()))))
        return std::nullopt;
    return pixels;
}

// The largest difference of one channel between two pictures; colour only where either is visible.
int largest_difference(const Pixels& a, const Pixels& b) {
    int largest = 0;
    // Compares as far as the shorter picture goes and returns 0 when either is empty. For example,
    // 0x80FF0000 against 0x80FA0000 gives 5.
    for (std::size_t i = 0; i < a.bgra.size() && i < b.bgra.size(); ++i) {
        const bool visible = (a.bgra[i] >> 24) || (b.bgra[i] >> 24);
        // Where both pixels are fully transparent the loop starts at the alpha byte, since the
        // colour stored under them cannot be seen and may differ between sources.
        for (int shift = visible ? 0 : 24; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a.bgra[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b.bgra[i] >> shift) & 0xFF)));
    }
    return largest;
}

// The dump is two 32-bit integers, width and height, followed by the pixels at four bytes each; 16
// by 16 pixels make 8 + 1024 = 1032 bytes. Any other length than the header promises is refused,
// so a half-written file does not pass as a picture.
std::optional<Pixels> dumped_pixels(const fs::path& path) {
    const std::string bytes = file_text(path);
    if (bytes.size() < 8) return std::nullopt;
    std::int32_t size[2];
    std::memcpy(size, bytes.data(), sizeof size);
    Pixels pixels{size[0], size[1], std::vector<std::uint32_t>(static_cast<std::size_t>(size[0] * size[1]))};
    if (bytes.size() != 8 + pixels.bgra.size() * 4) return std::nullopt;
    std::memcpy(pixels.bgra.data(), bytes.data() + 8, pixels.bgra.size() * 4);
    return pixels;
}

// The running window's title-bar icon is the packed 16-pixel PNG; the large one (Alt+Tab, the task
// bar) the executable's own icon. Read inside the program by the double: under wine another process
// gets no icon from WM_GETICON or the window class.
TEST_F(Services, TheWindowsIconsAreThePackedPngAndTheExecutables) {
    const ProgramRun& r = *run;
    // png_pixels() uses COM on this thread. Its objects are released inside that function, well
    // before COM is closed at the end of the test.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const auto small = dumped_pixels(r.out / "icon-small.bgra");
    const auto png = png_pixels(fs::path(ZANFORA_ICONS_DIR) / "zanfora-16.png");
    ASSERT_TRUE(small) << r.all();
    ASSERT_TRUE(png);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->height, 16);
    EXPECT_EQ(largest_difference(*small, *png), 0);

    const auto large = dumped_pixels(r.out / "icon-large.bgra");
    ASSERT_TRUE(large) << r.all();
    // Loaded as data, the program's resources can be read without running any of its code.
    HMODULE program = LoadLibraryExW((double_folder() / "zanfora.exe").wstring().c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(program);
    // Asks for the size found in the dump, so both pictures have the same dimensions and can be
    // compared pixel by pixel.
    HICON own = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(32512), IMAGE_ICON, large->width,
                                              large->height, 0));
    const auto expected = icon_pixels(own);
    // The pixels are already copied, so the icon and the module can go. This happens before the
    // ASSERT, which would otherwise leave the test with both still held.
    DestroyIcon(own);
    FreeLibrary(program);
    ASSERT_TRUE(expected);
    EXPECT_EQ(largest_difference(*large, *expected), 0);
    EXPECT_NE(r.find("large icon set on the window: 0"), -1) << "a large icon other than the class's\n" << r.all();
    CoUninitialize();
}

}  // namespace
}  // namespace zanfora

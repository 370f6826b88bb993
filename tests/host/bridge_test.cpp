/*
 * Drives the bridge between page and program by handing it calls and comparing the replies word
 * for word. A fake host takes the window's place and records what gets through, so a test can
 * check both the answer and whether the host was reached. Most cases are table rows run through a
 * fixture that fills in a valid key, origin and window; the authentication rows build their calls
 * themselves in order to spoil those. The last tests cover the drawing of the key and the lists of
 * granted and refused commands.
 */
#include "core/bridge/bridge.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "core/bridge/commands.hpp"

namespace zanfora {
namespace {

// Answers with fixed values and notes what it was asked to do. The tests read closes, opened and
// revealed directly to see which calls came through.
struct FakeHost : HostServices {
    bool maximized = false;
    int closes = 0;
    std::vector<std::string> opened, revealed;

    std::string window_title() override { return "Zanfora"; }
    InnerSize window_inner_size() override { return {1280, 800}; }
    bool window_is_maximized() override { return maximized; }
    void window_toggle_maximize() override { maximized = !maximized; }
    void window_close() override { ++closes; }
    Failure open_url(const std::string& url) override {
        opened.push_back(url);
        // An empty Failure means success.
        return std::nullopt;
    }
    Failure reveal_item(const std::string& path) override {
        revealed.push_back(path);
        // The one failure this host can give, so that a row can check that the host's own text
        // becomes the reply unchanged.
        return path.empty() ? Failure("no such file") : std::nullopt;
    }
};

constexpr const char* kKey = "0123456789abcdef";

// GoogleTest builds a new fixture for each test and each table row, so a maximised window or an
// opened URL does not carry over to the next.
class BridgeTest : public ::testing::Test {
protected:
    // Declared before the bridge, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    FakeHost host;
    Bridge bridge{host, kKey};

    // Sends a call that passes authentication, so a rejection seen through this helper comes from
    // the command's name, its arguments or the host.
    Reply call(std::string command, std::string args, bool bytes = false) {
        return bridge.dispatch(Call{kKey, std::move(command), std::move(args), bytes, APP_ORIGIN, "main"});
    }
};

// One call and its expected reply. With ok true, json is JSON text, so a string keeps its quotes;
// with ok false it is the bare message.
struct Case {
    std::string command;
    std::string args;
    bool bytes;
    bool ok;
    std::string json;
};

// GoogleTest finds this by the argument's type and uses it to show a row by its command and
// arguments when it names or reports it.
void PrintTo(const Case& c, std::ostream* os) { *os << c.command << " " << c.args << (c.bytes ? " (bytes)" : ""); }

class Replies : public BridgeTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Replies, Exact) {
    const Case& c = GetParam();
    const Reply r = call(c.command, c.args, c.bytes);
    EXPECT_EQ(r.ok, c.ok) << r.json;
    EXPECT_EQ(r.json, c.json);
}

// An unknown extra key is ignored, yet the whole text must still be valid: a lone surrogate in
// "other" or an oversized number in "n" rejects the call although "name" is good. Absent
// arguments, null and a bare 5 count as having no keys, so they get the missing-key answer, not a
// type error. A proper surrogate pair is accepted and comes back as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Greet, Replies,
    ::testing::Values(
        Case{"greet", R"({"name":"World"})", false, true, R"("Hello, World! You've been greeted from C++!")"},
        Case{"greet", R"({"name":""})", false, true, R"("Hello, ! You've been greeted from C++!")"},
        // Unchanged: no trimming, no escaping beyond what JSON needs.
        Case{"greet", R"({"name":" <b>\"日本\"</b> "})", false, true,
             R"("Hello,  <b>\"日本\"</b> ! You've been greeted from C++!")"},
        Case{"greet", R"({"name":"World","extra":1})", false, true,
             R"("Hello, World! You've been greeted from C++!")"},
        Case{"greet", "", false, false, "command greet missing required key name"},
        Case{"greet", "null", false, false, "command greet missing required key name"},
        Case{"greet", "{}", false, false, "command greet missing required key name"},
        Case{"greet", R"({"Name":"x"})", false, false, "command greet missing required key name"},
        Case{"greet", R"({"name":5})", false, false,
             "invalid args `name` for command `greet`: invalid type: integer `5`, expected a string"},
        Case{"greet", R"({"name":-2})", false, false,
             "invalid args `name` for command `greet`: invalid type: integer `-2`, expected a string"},
        Case{"greet", R"({"name":1.5})", false, false,
             "invalid args `name` for command `greet`: invalid type: floating point `1.5`, expected a string"},
        Case{"greet", R"({"name":true})", false, false,
             "invalid args `name` for command `greet`: invalid type: boolean `true`, expected a string"},
        Case{"greet", R"({"name":null})", false, false,
             "invalid args `name` for command `greet`: invalid type: null, expected a string"},
        Case{"greet", R"({"name":[]})", false, false,
             "invalid args `name` for command `greet`: invalid type: sequence, expected a string"},
        Case{"greet", R"({"name":{}})", false, false,
             "invalid args `name` for command `greet`: invalid type: map, expected a string"},
        Case{"greet", "", true, false,
             "command greet expected a value for key name but the IPC call used a bytes payload"},
        // Text that is no text is said to be so: never read as an object without keys.
        Case{"greet", R"({"name":"\ud800"})", false, false,
             "invalid args for command `greet`: the arguments are not valid text (a lone surrogate)"},
        Case{"greet", R"({"name":"x","other":"a\udc00b"})", false, false,
             "invalid args for command `greet`: the arguments are not valid text (a lone surrogate)"},
        Case{"greet", "{\"name\":\"\xff\"}", false, false,
             "invalid args for command `greet`: the arguments are not valid text (not UTF-8)"},
        Case{"greet", R"({"name":"\ud83d\ude00"})", false, true,
             "\"Hello, \xf0\x9f\x98\x80! You've been greeted from C++!\""},
        Case{"greet", "{\"name\":", false, false, "invalid args for command `greet`: the arguments are not JSON"},
        Case{"greet", "5", false, false, "command greet missing required key name"},
        // Found by the fuzzer: a number too large for a double once ended the program.
        Case{"greet", "1e10144066", false, false, "invalid args for command `greet`: the arguments are not JSON"},
        Case{"greet", R"({"name":"x","n":-1e999})", false, false,
             "invalid args for command `greet`: the arguments are not JSON"}));

// {"name":"x","deep":[[...[]...]]} with the object itself one level deep.
std::string nested_args(std::size_t depth) {
    // The object is the first level, so depth - 1 arrays follow: 3 gives {"name":"x","deep":[[]]}.
    // The depth must be at least 2, because 1 leaves "deep" without a value and 0 wraps round to a
    // huge count.
    return R"({"name":"x","deep":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

struct DepthCase {
    std::size_t depth;
    bool ok;
};

// Shows the number of levels alone; the arguments themselves can run to millions of brackets.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.depth << " levels"; }

class Depth : public BridgeTest, public ::testing::WithParamInterface<DepthCase> {};

// The rows sit on both sides of the limit: 64 levels pass and 65 do not. The message is compared
// only for rejected rows, since an accepted one answers with the greeting.
TEST_P(Depth, BoundedWithAClearRejection) {
    const Reply r = call("greet", nested_args(GetParam().depth));
    EXPECT_EQ(r.ok, GetParam().ok) << r.json;
    if (!GetParam().ok) {
        EXPECT_EQ(r.json, "invalid args for command `greet`: the arguments are nested more than 64 levels deep");
    }
}

// The deepest ones once overflowed the stack.
INSTANTIATE_TEST_SUITE_P(Args, Depth,
                         ::testing::Values(DepthCase{2, true}, DepthCase{64, true}, DepthCase{65, false},
                                           DepthCase{100000, false}, DepthCase{5000000, false}));

// The name holds 200 opening brackets, far over the limit of 64, then an escaped quote and a
// brace. The escaped quote must not end the string, or the brace after it would be counted as a
// level.
TEST_F(BridgeTest, BracketsInsideStringsDoNotCountAsDepth) {
    const std::string args = R"({"name":")" + std::string(200, '[') + R"(\"{"})";
    const Reply r = call("greet", args);
    EXPECT_TRUE(r.ok) << r.json;
}

// Two refusals are told apart here: a name the bridge knows but does not grant is "not allowed by
// ACL", and one it does not know is "not found". Case matters, so Window:close is unknown. The
// names with a NUL are built with an explicit length, 10 for greet, NUL and evil, because a string
// made from the literal alone would stop at the NUL and test plain greet.
INSTANTIATE_TEST_SUITE_P(
    Lookup, Replies,
    ::testing::Values(Case{"gret", "{}", false, false, "Command gret not found"},
                      Case{"", "{}", false, false, "Command  not found"},
                      Case{"window:close", "{}", false, false, "Command window:close not allowed by ACL"},
                      Case{"window:set_title", R"({"title":"x"})", false, false,
                           "Command window:set_title not allowed by ACL"},
                      Case{"window:destroy", "", false, false, "Command window:destroy not allowed by ACL"},
                      Case{"webview:set_webview_zoom", "", false, false,
                           "Command webview:set_webview_zoom not allowed by ACL"},
                      Case{"app:hide", "", false, false, "Command app:hide not allowed by ACL"},
                      Case{"window:no_such_thing", "", false, false, "Command window:no_such_thing not found"},
                      Case{"Window:close", "", false, false, "Command Window:close not found"},
                      // The whole name counts: nothing after a NUL is ignored, and the answer shows it.
                      Case{std::string("greet\0evil", 10), R"({"name":"x"})", false, false,
                           "Command greet\\u0000evil not found"},
                      Case{std::string("window:close\0", 13), "", false, false,
                           "Command window:close\\u0000 not found"},
                      Case{"app:name", "{}", false, true, R"("Zanfora Desktop")"},
                      Case{"app:version", "", false, true, R"("1.0.0")"},
                      Case{"window:title", "", false, true, R"("Zanfora")"},
                      Case{"window:inner_size", "", false, true, R"({"height":800,"width":1280})"},
                      Case{"window:is_maximized", "", false, true, "false"},
                      Case{"opener:open_url", R"({"url":"file:///etc/passwd"})", false, false,
                           "Not allowed to open url file:///etc/passwd"},
                      Case{"opener:open_url", R"j({"url":"javascript:alert(1)"})j", false, false,
                           "Not allowed to open url javascript:alert(1)"},
                      Case{"opener:open_url", "{}", false, false, "command opener:open_url missing required key url"},
                      Case{"opener:reveal_item", R"({"path":""})", false, false, "no such file"}));

// Looks only at the host's counter; the wording of the refusal is checked in the Lookup rows.
TEST_F(BridgeTest, TheCloseCommandNeverReachesTheWindow) {
    call("window:close", "{}");
    EXPECT_EQ(host.closes, 0);
}

// The first toggle is read back through the bridge and the second on the host itself, so both the
// command's answer and its effect are covered.
TEST_F(BridgeTest, MaximiseToggles) {
    EXPECT_TRUE(call("window:toggle_maximize", "").ok);
    EXPECT_EQ(call("window:is_maximized", "").json, "true");
    EXPECT_TRUE(call("window:toggle_maximize", "").ok);
    EXPECT_FALSE(host.maximized);
}

TEST_F(BridgeTest, OpenerHandsOnlyAllowedUrlsToTheSystem) {
    EXPECT_TRUE(call("opener:open_url", R"({"url":"https://example.com/a"})").ok);
    EXPECT_TRUE(call("opener:open_url", R"({"url":"mailto:a@b.c"})").ok);
    EXPECT_FALSE(call("opener:open_url", R"({"url":"ftp://example.com"})").ok);
    // Comparing the whole list shows two things at once: the allowed URLs arrived unaltered and in
    // order, and the ftp one never reached the host.
    EXPECT_EQ(host.opened, (std::vector<std::string>{"https://example.com/a", "mailto:a@b.c"}));
    EXPECT_TRUE(call("opener:reveal_item", R"({"path":"/tmp/x.png"})").ok);
    EXPECT_EQ(host.revealed, std::vector<std::string>{"/tmp/x.png"});
}

// The three credentials of a call and the message expected when one of them is wrong.
struct AuthCase {
    std::string key, origin, window, error;
};

void PrintTo(const AuthCase& c, std::ostream* os) { *os << "key=" << c.key << " " << c.origin << " " << c.window; }

class Authentication : public BridgeTest, public ::testing::WithParamInterface<AuthCase> {};

TEST_P(Authentication, RefusedBeforeTheCommandIsLookedUp) {
    const AuthCase& c = GetParam();
    // Even an unknown or refused command gets the authentication answer first.
    for (const char* command : {"greet", "no-such", "window:close"}) {
        const Reply r = bridge.dispatch(Call{c.key, command, R"({"name":"x"})", false, c.origin, c.window});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.json, c.error) << command;
    }
}

// The key is checked first: the row with a wrong key, origin and window gets the key's message.
// Near misses count as wrong, such as a last letter in the other case or one character too many.
// The origin must match as a whole, so one that merely starts with APP_ORIGIN is refused; that row
// joins the two texts at compile time, which needs APP_ORIGIN to be a string literal.
INSTANTIATE_TEST_SUITE_P(
    Checks, Authentication,
    ::testing::Values(AuthCase{"", APP_ORIGIN, "main", "invalid invoke key"},
                      AuthCase{"0123456789abcdeF", APP_ORIGIN, "main", "invalid invoke key"},
                      AuthCase{"0123456789abcdef0", APP_ORIGIN, "main", "invalid invoke key"},
                      AuthCase{"x", "https://evil.example", "other", "invalid invoke key"},
                      AuthCase{kKey, "https://evil.example", "main",
                               "calls from origin https://evil.example are not allowed"},
                      AuthCase{kKey, APP_ORIGIN ".evil", "main",
                               "calls from origin " APP_ORIGIN ".evil are not allowed"},
                      AuthCase{kKey, "", "main", "calls from origin  are not allowed"},
                      AuthCase{kKey, APP_ORIGIN, "other", "calls from window other are not allowed"}));

TEST(RunKey, DrawnFreshAndLongEnough) {
    const auto a = draw_run_key(), b = draw_run_key();
    // Stops the test here if either draw failed, since the lines below dereference both.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 64u);
    EXPECT_NE(*a, *b);
    FakeHost host;
    // Here the bridge comes from create, without a key passed in, and must end up with one of the
    // same 64 characters as a drawn key.
    const auto bridge = Bridge::create(host);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->key().size(), 64u);
}

// Guards the lists themselves, whatever dispatch does with them: adding the close command to
// either grant fails here.
TEST(Grants, NoWindowClosingCommand) {
    for (auto name : commands::core_grant) EXPECT_NE(name, commands::window_close);
    for (auto name : commands::opener_grant) EXPECT_NE(name, commands::window_close);
}

// Takes the names from the refused list, so a command added there is covered without a new row.
// Each must be absent from both grants and must also be turned away by dispatch, with the refusal
// text and not "not found".
TEST(Grants, NoRefusedCoreCommandIsGrantedOrRuns) {
    FakeHost host;
    const Bridge bridge(host, kKey);
    for (auto name : commands::core_refused) {
        for (auto granted : commands::core_grant) EXPECT_NE(name, granted);
        for (auto granted : commands::opener_grant) EXPECT_NE(name, granted);
        const Reply r = bridge.dispatch(Call{kKey, std::string(name), "{}", false, APP_ORIGIN, "main"});
        EXPECT_EQ(r.json, "Command " + std::string(name) + " not allowed by ACL");
    }
    // Checked after the loop, so it covers the whole refused list: none of those calls closed the
    // window.
    EXPECT_EQ(host.closes, 0);
}

}  // namespace
}  // namespace zanfora

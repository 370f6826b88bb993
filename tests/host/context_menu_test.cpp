#include "core/platform/context_menu.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zanfora {
namespace {

// A menu written as letters: '-' a separator, 'e' an editing entry, 'o' any other; what stays.
std::string kept(const std::string& menu) {
    std::vector<MenuEntry> entries;
    for (char c : menu)
        entries.push_back(c == '-' ? MenuEntry::Separator : c == 'e' ? MenuEntry::Editing : MenuEntry::Other);
    const std::vector<bool> keep = kept_menu_entries(entries);
    std::string out;
    for (std::size_t i = 0; i < menu.size(); ++i)
        if (keep[i]) out += menu[i];
    return out;
}

TEST(ContextMenu, KeepsTheEditingEntriesAndOnlySeparatorsBetweenThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"ooo", ""},             // a page's menu: nothing of it
        {"eee", "eee"},
        {"-e-", "e"},            // none at either end
        {"e--e", "e-e"},         // never two in a row
        {"e-o-e", "e-e"},        // the group between them was all the browser's
        {"oo-ee-oo-e-", "ee-e"},
        {"e-oo", "e"},           // a separator before browser entries only goes with them
        {"-", ""},
    };
    for (const auto& [menu, expected] : cases) EXPECT_EQ(kept(menu), expected) << menu;
}

}  // namespace
}  // namespace zanfora

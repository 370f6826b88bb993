/*
 * Filters the web view's context menu just before it is shown. The signal handler first drops the
 * menu outright where the click was not on editable content; otherwise each item is classed as
 * separator, editing or other, and the core decides which stay. The handler's return value settles
 * the rest: TRUE suppresses the menu, FALSE lets WebKit show what is left of it.
 */
#include "gtk/context_menu.hpp"

#include "core/platform/context_menu.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace zanfora::gtk {
namespace {

constexpr std::array kEditingActions{
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
    WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
    WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
};

// Matches on the stock action and not on the label, so the result does not depend on the language
// of the menu.
bool is_editing(WebKitContextMenuItem* item) {
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    return std::find(kEditingActions.begin(), kEditingActions.end(), action) != kEditingActions.end();
}

// Takes every item out of `menu` that kept_menu_entries() does not keep. The items are borrowed
// from the menu, which keeps them alive while it holds them.
void keep_editing_items(WebKitContextMenu* menu) {
    // Two passes, because removing an item changes the list being walked. Both vectors are filled
    // in step, so index i means the same item in each and in `kept`.
    std::vector<WebKitContextMenuItem*> items;
    std::vector<MenuEntry> entries;
    for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next) {
        auto* item = WEBKIT_CONTEXT_MENU_ITEM(node->data);
        items.push_back(item);
        entries.push_back(webkit_context_menu_item_is_separator(item) ? MenuEntry::Separator
                          : is_editing(item)                           ? MenuEntry::Editing
                                                                       : MenuEntry::Other);
    }
    const std::vector<bool> kept = kept_menu_entries(entries);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!kept[i]) webkit_context_menu_remove(menu, items[i]);
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
    if (!webkit_hit_test_result_context_is_editable(hit)) return TRUE;  // no menu at all
    keep_editing_items(menu);
    // A menu with nothing left in it is suppressed too, as an empty popup would otherwise open.
    return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace

void keep_editing_menu_only(WebKitWebView* view) {
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace zanfora::gtk

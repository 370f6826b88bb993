#include "gtk/context_menu.hpp"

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

bool is_editing(WebKitContextMenuItem* item) {
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    return std::find(kEditingActions.begin(), kEditingActions.end(), action) != kEditingActions.end();
}

// Takes every item but the editing ones out of `menu`, and the separators left at either end or
// next to each other. The items are borrowed from the menu, which keeps them alive while it holds them.
void keep_editing_items(WebKitContextMenu* menu) {
    std::vector<WebKitContextMenuItem*> items;
    for (GList* node = webkit_context_menu_get_items(menu); node; node = node->next)
        items.push_back(WEBKIT_CONTEXT_MENU_ITEM(node->data));
    bool after_entry = false;
    WebKitContextMenuItem* separator = nullptr;  // kept only if an entry follows it
    for (WebKitContextMenuItem* item : items) {
        if (webkit_context_menu_item_is_separator(item)) {
            if (separator || !after_entry) webkit_context_menu_remove(menu, item);
            else separator = item;
        } else if (is_editing(item)) {
            after_entry = true;
            separator = nullptr;
        } else {
            webkit_context_menu_remove(menu, item);
        }
    }
    if (separator) webkit_context_menu_remove(menu, separator);
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
    if (!webkit_hit_test_result_context_is_editable(hit)) return TRUE;  // no menu at all
    keep_editing_items(menu);
    return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace

void keep_editing_menu_only(WebKitWebView* view) {
    g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
}

}  // namespace zanfora::gtk

#include "core/platform/dialogs.hpp"

#include "core/identity.hpp"

#include <array>

namespace zanfora {
namespace {

// The page's questions whose OK removes the saved project and its whole history.
constexpr std::array<std::string_view, 1> kErasingQuestions{
    "プロジェクトを初期化しますか？保存されたデータは完全に消去されます。",
};

}  // namespace

bool erases_for_good(std::string_view question) {
    for (std::string_view erasing : kErasingQuestions)
        if (question == erasing) return true;
    return false;
}

ConfirmDialog confirm_dialog(std::string_view question) {
    return {std::string(identity::product_name), std::string(question),
            erases_for_good(question) ? DialogButton::Cancel : DialogButton::Ok};
}

}  // namespace zanfora

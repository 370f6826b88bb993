#include "win32/question.hpp"

#include "core/identity.hpp"
#include "core/platform/dialogs.hpp"
#include "win32/text.hpp"

namespace zanfora::win32 {

bool ask_user(HWND owner, QuestionKind kind, const std::string& message) {
    if (kind == QuestionKind::Alert) {
        MessageBoxW(owner, wide(message).c_str(), wide(identity::product_name).c_str(), MB_OK | MB_ICONINFORMATION);
        return true;
    }
    // The system's own OK and Cancel, in the system's language, as the GTK dialog shows GTK's.
    const ConfirmDialog dialog = confirm_dialog(message);
    const UINT default_button = dialog.default_button == DialogButton::Cancel ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    return MessageBoxW(owner, wide(dialog.message).c_str(), wide(dialog.title).c_str(),
                       MB_OKCANCEL | MB_ICONQUESTION | default_button) == IDOK;
}

}  // namespace zanfora::win32

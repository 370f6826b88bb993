// The NSIS installer of the Windows package (CPack: `make windows-package`), under wine: a silent
// install, the Start-menu entry, a silent uninstall that leaves nothing behind.
#include "core/identity.hpp"
#include "support.hpp"
#include "win32/text.hpp"

#include <gtest/gtest.h>

#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <filesystem>
#include <thread>

namespace zanfora {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::wstring known_folder(const KNOWNFOLDERID& id) {
    win32::TaskMem<wchar_t> path;
    SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, path.out());
    return path.get() ? path.get() : L"";
}

// Where the installer put its Start-menu entry: for all users, or for this one.
fs::path start_menu_entry() {
    for (const auto* folder : {&FOLDERID_CommonPrograms, &FOLDERID_Programs}) {
        const fs::path entry = fs::path(known_folder(*folder)) / L"Zanfora Desktop" / L"Zanfora Desktop.lnk";
        if (fs::exists(entry)) return entry;
    }
    return {};
}

std::wstring shortcut_target(const fs::path& link) {
    win32::Com<IShellLinkW> shell;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(shell.out()))))
        return L"";
    auto file = shell.query<IPersistFile>(IID_IPersistFile);
    if (!file || FAILED(file->Load(link.c_str(), STGM_READ))) return L"";
    wchar_t target[MAX_PATH] = {};
    shell->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(target, MAX_PATH, full, nullptr);
    return full;
}

TEST(Installer, InstallsSilentlyWithAStartMenuEntryAndUninstallsEveryFile) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const fs::path installer = fs::path(test::build_folder()) / ("zanfora-" + std::string(identity::version) + "-win64.exe");
    ASSERT_TRUE(fs::exists(installer)) << installer.string() << " is missing: run cpack in the build folder first";
    const fs::path folder = L"C:\\zanfora-installer-test\\Zanfora Desktop";
    fs::remove_all(folder.parent_path());

    // NSIS takes the folder as the last argument, unquoted.
    auto setup = test::start(L"\"" + installer.wstring() + L"\" /S /D=" + folder.wstring());
    ASSERT_TRUE(setup);
    ASSERT_EQ(setup->wait(120s), 0u);
    const fs::path files[] = {
        L"zanfora.exe", L"WebView2Loader.dll", L"Uninstall.exe", L"licenses\\zanfora.txt",
        L"licenses\\WebView2Loader.txt", L"licenses\\WebView2Loader-notice.txt", L"licenses\\brotli.txt",
        L"licenses\\libwebp.txt", L"licenses\\libwebp-patents.txt", L"licenses\\nlohmann-json.txt",
        L"licenses\\simdjson.txt",
    };
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) count += entry.is_regular_file();
    for (const auto& file : files) EXPECT_TRUE(fs::exists(folder / file)) << file.string();
    EXPECT_EQ(count, std::size(files));

    const fs::path entry = start_menu_entry();
    ASSERT_FALSE(entry.empty()) << "no Start-menu entry";
    EXPECT_EQ(shortcut_target(entry), (folder / L"zanfora.exe").wstring());

    // The uninstaller copies itself away and returns at once: its copy removes the folder and then the
    // Start-menu entries a little later, so all of them are waited for.
    auto uninstall = test::start(L"\"" + (folder / L"Uninstall.exe").wstring() + L"\" /S");
    ASSERT_TRUE(uninstall);
    ASSERT_EQ(uninstall->wait(60s), 0u);
    const auto anything_left = [&] { return fs::exists(folder) || fs::exists(entry) || fs::exists(entry.parent_path()); };
    for (int wait = 0; wait < 600 && anything_left(); ++wait) std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(fs::exists(folder)) << "left behind in " << folder.string();
    EXPECT_FALSE(fs::exists(entry)) << entry.string();
    EXPECT_FALSE(fs::exists(entry.parent_path())) << entry.parent_path().string();
    fs::remove_all(folder.parent_path());
    CoUninitialize();
}

}  // namespace
}  // namespace zanfora

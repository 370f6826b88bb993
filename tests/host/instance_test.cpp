/*
 * Checks the lock that lets one process own a profile folder, and the application ids built around
 * it. The owner writes its id into the lock file as a note; a later attempt fails to lock, reads
 * the note and so learns whom to address. Notes come from a file, so trusted_app_id must turn one
 * that isn't a usable name into an empty string before it goes to the bus.
 */
#include "core/platform/instance.hpp"
#include "gtk/bus_name.hpp"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace zanfora {
namespace {

class ProfileLocking : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folder, where they would find foreign locks.
        dir = std::filesystem::temp_directory_path() / ("zanfora-lock-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads the file directly and not through a second attempt, so it shows the exact bytes on
    // disk.
    std::string file_text() const {
        std::ifstream in(dir / std::string(kInstanceLockName));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir;
};

TEST_F(ProfileLocking, TheSecondAttemptFindsTheFirstsNote) {
    auto first = LockAttempt::acquire(dir);
    ASSERT_TRUE(std::holds_alternative<ProfileLock>(first));
    // Both attempts come from one process, so the lock must conflict there too. Classic fcntl
    // record locks would not, as they belong to the process.
    auto held = LockAttempt::acquire(dir);
    ASSERT_TRUE(std::holds_alternative<HeldElsewhere>(held));
    // Until the owner writes its note, a held lock reads as an empty id.
    EXPECT_EQ(std::get<HeldElsewhere>(held).app_id, "");

    ASSERT_TRUE(std::get<ProfileLock>(first).note("com.pelluvia.zanfora"));
    EXPECT_EQ(file_text(), "com.pelluvia.zanfora");
    held = LockAttempt::acquire(dir);
    ASSERT_TRUE(std::holds_alternative<HeldElsewhere>(held));
    EXPECT_EQ(std::get<HeldElsewhere>(held).app_id, "com.pelluvia.zanfora");

    // A shorter note replaces a longer one whole.
    ASSERT_TRUE(std::get<ProfileLock>(first).note("a.b"));
    // Without truncation the old tail would stay and give "a.b.pelluvia.zanfora", which still
    // looks like a proper name.
    EXPECT_EQ(file_text(), "a.b");
}

TEST_F(ProfileLocking, ReleasedWithItsOwner) {
    {
        auto first = LockAttempt::acquire(dir);
        ASSERT_TRUE(std::holds_alternative<ProfileLock>(first));
        // After the move the variant still holds an emptied ProfileLock. Ownership must have gone
        // to moved alone, and the lock is freed when the block ends.
        ProfileLock moved = std::move(std::get<ProfileLock>(first));
        EXPECT_TRUE(std::holds_alternative<HeldElsewhere>(LockAttempt::acquire(dir)));
    }
    EXPECT_TRUE(std::holds_alternative<ProfileLock>(LockAttempt::acquire(dir)));
}

TEST_F(ProfileLocking, ANoteThatIsNoBusNameIsNotTrusted) {
    auto first = LockAttempt::acquire(dir);
    ASSERT_TRUE(std::holds_alternative<ProfileLock>(first));
    // In turn: spaces, a unique connection name, an empty element between dots, and a good name
    // spoilt by a line end.
    for (const char* note : {"not a name", ":1.42", "com..x", "com.pelluvia.zanfora\n"}) {
        ASSERT_TRUE(std::get<ProfileLock>(first).note(note));
        const auto held = LockAttempt::acquire(dir);
        ASSERT_TRUE(std::holds_alternative<HeldElsewhere>(held));
        EXPECT_EQ(std::get<HeldElsewhere>(held).app_id, note);  // read as noted; the bus side judges it
        EXPECT_EQ(trusted_app_id(std::get<HeldElsewhere>(held).app_id), "") << note;
    }
    EXPECT_EQ(trusted_app_id("com.pelluvia.zanfora"), "com.pelluvia.zanfora");
}

TEST_F(ProfileLocking, AMissingFolderIsAnError) {
    // The folder isn't created on demand; the variant's third alternative carries an error text
    // that names the lock file.
    const auto attempt = LockAttempt::acquire((dir / "missing").string());
    ASSERT_TRUE(std::holds_alternative<std::string>(attempt));
    EXPECT_NE(std::get<std::string>(attempt).find("instance.lock"), std::string::npos);
}

TEST(InstanceAppId, PlainUnlessTakenThenPerProfile) {
    EXPECT_EQ(instance_app_id("/home/a/.local/share/com.pelluvia.zanfora", false), "com.pelluvia.zanfora");
    // With the plain id taken, the id must depend on the profile path alone: different for another
    // path, the same whenever this one is asked for again.
    const std::string a = instance_app_id("/home/a/.local/share/com.pelluvia.zanfora", true);
    const std::string b = instance_app_id("/home/b/.local/share/com.pelluvia.zanfora", true);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, instance_app_id("/home/a/.local/share/com.pelluvia.zanfora", true));
    EXPECT_TRUE(a.starts_with("com.pelluvia.zanfora.profile_"));
    // The suffix must pass both checks, since the id serves as application id and as bus name.
    EXPECT_TRUE(g_application_id_is_valid(a.c_str())) << a;
    EXPECT_TRUE(g_dbus_is_name(a.c_str())) << a;
}

}  // namespace
}  // namespace zanfora

#pragma once
// A fresh folder for one test, under the system's temporary folder, removed with everything in
// it when the object goes out of scope.
//
//   engine::testing::TempDir dir("vantile-profile");   // /tmp/vantile-profile-Ab12Cd
//   files->setWritablePath(dir.path());
//   dir.write("profile.plist", text);
//   EXPECT_EQ(dir.read("out.txt"), "done\n");
//
// A folder that cannot be created throws std::runtime_error with the reason, which fails the
// test (or the fixture that holds it) before anything is written to a wrong place. A folder
// that cannot be removed is reported on standard error.

#include <string>

namespace engine::testing {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "vantile");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // The path of an entry of the folder.
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes (replaces) a file of the folder; throws std::runtime_error if it cannot.
    void write(const std::string& name, const std::string& bytes) const;
    // A file's whole content, "" when it is missing.
    [[nodiscard]] std::string read(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace engine::testing

// A scratch path of one test: named by the process id and a counter, so concurrent test runs
// and builds never share one; removed, with anything under it, when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempPath {
public:
    // A path under the temporary folder, nothing there yet.
    explicit TempPath(std::string_view stem);
    // The same, made an empty folder.
    static TempPath Folder(std::string_view stem);
    ~TempPath();
    TempPath(TempPath&& other) noexcept;
    TempPath& operator=(TempPath&&) = delete;
    TempPath(const TempPath&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support

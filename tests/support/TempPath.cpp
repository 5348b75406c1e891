// Unique scratch paths for tests.
#include "support/TempPath.h"

#include <unistd.h>

#include <atomic>

namespace testing_support {

namespace {
std::atomic<int> counter{0};
}

TempPath::TempPath(std::string_view stem) {
    path_ =
        std::filesystem::temp_directory_path() /
        ("hive-" + std::string(stem) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // left by an earlier process of the same id
}

TempPath TempPath::Folder(std::string_view stem) {
    TempPath p(stem);
    std::filesystem::create_directories(p.path_);
    return p;
}

TempPath::TempPath(TempPath&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TempPath::~TempPath() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support

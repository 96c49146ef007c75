/*
 * Creates directories named by tag, process id and a counter, such as `t-4711-0` then `t-4711-1`,
 * so neither parallel processes nor several instances in one test collide.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace testing_support {

TempDir::TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() / "sniper-tests";
    path_ = base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so an earlier run may have left this path behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
}

}  // namespace testing_support

// services_test_support.h: a fixture with an engine whose stand-ins settle each frame, and a
// thread-safe recorder for what the services call back.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"

namespace platform::testing {

/// What a callback saw: a label, the thread it ran on and the frame of the services' clock.
struct Heard {
    std::string what;
    ThreadKind thread;
};

/// Collects callbacks from any thread.
class Recorder {
public:
    explicit Recorder(Services& services) : services_(services) {}

    void Add(std::string what) {
        ThreadKind kind = services_.CurrentThread();
        std::lock_guard lock(mutex_);
        heard_.push_back({std::move(what), kind});
    }
    std::vector<Heard> heard() const {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    std::vector<std::string> labels() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& h : heard_)
            out.push_back(h.what);
        return out;
    }
    bool Has(const std::string& what) const {
        std::lock_guard lock(mutex_);
        for (auto& h : heard_)
            if (h.what == what) return true;
        return false;
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return heard_.size();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        heard_.clear();
    }

private:
    Services& services_;
    mutable std::mutex mutex_;
    std::vector<Heard> heard_;
};

/// An in-memory engine with its Services module; every frame waits for the answers it released.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest()
        : services(engine.Module<Services>()), stand(services.standIns()), heard(services) {
        services.SetSettleEachFrame(true);
    }

    /// Runs frames of 1/60 s.
    void Frames(int n) { engine.RunFrames(n); }
    /// Runs frames until `seconds` of engine real time have passed.
    void Seconds(double seconds) { engine.RunFor(seconds); }

    Engine engine;
    Services& services;
    ServiceStandIns& stand;
    Recorder heard;
};

/// A directory unique to the running test, removed afterwards.
class TempDir {
public:
    TempDir() {
#ifdef SNIPER_TEST_TMP
        std::filesystem::path root(SNIPER_TEST_TMP);
#else
        std::filesystem::path root = std::filesystem::temp_directory_path();
#endif
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = root / "services" /
                (std::string(info->test_suite_name()) + "." + info->name() + "." +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const {
        return path_;
    }

private:
    std::filesystem::path path_;
};

}  // namespace platform::testing

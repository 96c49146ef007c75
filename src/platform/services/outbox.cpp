#include "platform/services/outbox.h"

#include <fmt/format.h>

#include "platform/services/service_names.h"

namespace platform {

namespace fs = std::filesystem;

Outbox::Outbox(fs::path dataDir, Log* log, size_t memoryCapacity)
    : dir_(dataDir.empty() ? fs::path() : dataDir / "outbox"),
      capacity_(memoryCapacity),
      log_(log) {}

fs::path Outbox::FileFor(const fs::path& dataDir, std::string_view service) {
    return dataDir / "outbox" / (std::string(service) + ".jsonl");
}

nlohmann::ordered_json Outbox::ToJson(const Entry& e) {
    nlohmann::ordered_json line;
    line["service"] = e.service;
    line["kind"] = e.kind;
    line["name"] = e.name;
    line["params"] = e.params;
    line["game_time"] = e.gameTime;
    line["thread"] = ThreadKindName(e.thread);
    return line;
}

void Outbox::Append(const Entry& entry) {
    nlohmann::ordered_json line = ToJson(entry);
    // Invalid UTF-8 in a parameter is replaced rather than thrown: an event must never be lost
    // to its own text.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    memory_.push_back(std::move(line));
    if (memory_.size() > capacity_) memory_.pop_front();
    if (dir_.empty()) return;
    auto it = files_.find(entry.service);
    if (it == files_.end()) {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        it = files_
                 .emplace(entry.service,
                          std::make_unique<AppendFile>(dir_ / (entry.service + ".jsonl")))
                 .first;
    }
    // One write per event: a killed run keeps every event it sent.
    text.push_back('\n');
    AppendFile& file = *it->second;
    if (!file.Append(text) && log_) {
        std::error_code ec;
        // "outbox" itself may be the problem (a file where the folder should be): said once.
        if (fs::exists(dir_, ec) && !fs::is_directory(dir_, ec))
            log_->ReportLostWrites(dir_.string(), "it is not a folder");
        else
            log_->ReportLostWrites(file.path().string(), file.error());
    }
}

std::vector<nlohmann::ordered_json> Outbox::Lines(std::string_view service) const {
    std::lock_guard lock(mutex_);
    if (service.empty()) return {memory_.begin(), memory_.end()};
    std::vector<nlohmann::ordered_json> out;
    for (auto& l : memory_)
        if (l.value("service", "") == service) out.push_back(l);
    return out;
}

namespace {

void PrintFile(const fs::path& file, std::string_view service, std::ostream& out) {
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        auto line = nlohmann::ordered_json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            out << service << "  (unreadable line) " << text << '\n';
            continue;
        }
        double t = line.value("game_time", 0.0);
        std::string params = line.contains("params") ? line["params"].dump() : "{}";
        out << fmt::format("{:<17} {:>9.3f}s  {:<7}  {:<19}  {}  {}\n", service, t,
                           line.value("thread", "?"), line.value("kind", "?"),
                           line.value("name", ""), params);
    }
}

}  // namespace

int PrintEvents(const fs::path& dataDir, const std::optional<std::string>& service,
                std::ostream& out) {
    if (service) {
        bool known = false;
        for (auto s : service_names::kOutboxServices)
            known = known || s == *service;
        if (!known) {
            out << "unknown service '" << *service << "'; known:";
            for (auto s : service_names::kOutboxServices)
                out << ' ' << s;
            out << '\n';
            return 2;
        }
    }
    bool any = false;
    for (auto s : service_names::kOutboxServices) {
        if (service && *service != s) continue;
        fs::path file = Outbox::FileFor(dataDir, s);
        if (!fs::exists(file)) continue;
        any = true;
        PrintFile(file, s, out);
    }
    if (!any) out << "no events recorded in " << (dataDir / "outbox").string() << '\n';
    return 0;
}

}  // namespace platform

/*
 * Keeps events as JSON lines in memory and in one append-only file per service, and turns such
 * files back into readable text. On the writing side, Append converts an entry with ToJson and
 * stores it under one mutex, which Lines also takes to read memory. The reading side needs no
 * Outbox object: PrintEvents picks the service files, PrintFile splits each into lines, and
 * FormatOutboxLine checks and lays out a single line. The two sides share only the file layout and
 * the JSON keys, so a change to either has to be made on both.
 */
#include "platform/services/outbox.h"

#include <fmt/format.h>

#include "platform/engine/content_reader.h"

#include "platform/services/service_names.h"

namespace platform {

namespace fs = std::filesystem;

Outbox::Outbox(fs::path dataDir, Log* log, size_t memoryCapacity)
    : dir_(dataDir.empty() ? fs::path() : dataDir / "outbox"),
      capacity_(memoryCapacity),
      log_(log) {}

// Append builds the same path from dir_ by itself; if the two differ, PrintEvents no longer finds
// what was written.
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
    // The text is already built, so line can be moved from and the lock is not held while
    // serialising. It is held through the file write, which keeps memory and file in the same
    // order and guards files_.
    std::lock_guard lock(mutex_);
    memory_.push_back(std::move(line));
    // Only the oldest line in memory is dropped; the files keep it. With a capacity of 0 each line
    // goes again at once.
    if (memory_.size() > capacity_) memory_.pop_front();
    if (dir_.empty()) return;
    auto it = files_.find(entry.service);
    // The file object is made on a service's first event and reused afterwards. The folder's error
    // code is ignored because a failed write is reported below.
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
    // The write comes first in the condition, so it also happens without a log.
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
    // Copies are returned, so the caller can use them after the lock is released.
    if (service.empty()) return {memory_.begin(), memory_.end()};
    std::vector<nlohmann::ordered_json> out;
    for (auto& l : memory_)
        if (l.value("service", "") == service) out.push_back(l);
    return out;
}

std::optional<std::string> FormatOutboxLine(std::string_view text, std::string_view service,
                                            const std::string& where,
                                            std::vector<ContentIssue>& problems) {
    // The caller's vector may already hold problems, so only growth counts: with 2 on entry and
    // one wrong field here, 3 != 2 rejects the line.
    const size_t before = problems.size();
    // The record itself is one level; its parameters may nest kOutboxMaxDepth more.
    auto line = ParseOrderedJson(text, where, problems, kOutboxMaxDepth + 1);
    if (!line) return std::nullopt;
    if (!line->is_object()) {
        problems.push_back({where, "", "", "expected an outbox record {...}"});
        return std::nullopt;
    }
    // A missing field keeps its default and is no error; a field of the wrong type is. Reading
    // goes on after a wrong type, so one pass reports them all.
    std::string kind = "?", name, thread = "?";
    auto read = [&](const char* key, std::string& v) {
        auto it = line->find(key);
        if (it == line->end()) return;
        if (it->is_string())
            v = it->get<std::string>();
        else
            problems.push_back({where, "", key, "expected a string"});
    };
    read("kind", kind);
    read("name", name);
    read("thread", thread);
    double t = 0;
    if (auto it = line->find("game_time"); it != line->end()) {
        if (it->is_number())
            t = it->get<double>();
        else
            problems.push_back({where, "", "game_time", "expected a number"});
    }
    std::string params = "{}";
    if (auto it = line->find("params"); it != line->end()) {
        if (it->is_object())
            params = it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        else
            problems.push_back({where, "", "params", "expected an object"});
    }
    if (problems.size() != before) return std::nullopt;
    // Widths are minimums: a time of 12.5 prints as 12.500 padded to nine characters, while longer
    // text is not cut and shifts the columns after it.
    return fmt::format("{:<17} {:>9.3f}s  {:<7}  {:<19}  {}  {}", service, t, thread, kind, name,
                       params);
}

namespace {

/// Prints one outbox file; a line that is not an outbox record is named (file and line) on
/// `err` and skipped. Returns the number skipped.
size_t PrintFile(const fs::path& file, std::string_view service, std::ostream& out,
                 std::ostream& err) {
    std::vector<ContentIssue> issues;
    auto text = ReadTextFile(file, issues);
    if (!text) {
        for (auto& i : issues)
            err << i.ToString() << '\n';
        // An unreadable file counts as one skipped line, which makes PrintEvents return 1.
        return 1;
    }
    size_t skipped = 0;
    size_t number = 0;
    std::string_view rest = *text;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view raw = rest.substr(0, end);
        // A last line without a newline must empty rest here: npos + 1 wraps to 0, so substr would
        // return the same text forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++number;
        if (raw.empty()) continue;
        std::vector<ContentIssue> problems;
        auto line =
            FormatOutboxLine(raw, service, fmt::format("{}:{}", file.string(), number), problems);
        if (!line) {
            for (auto& p : problems)
                err << p.ToString() << "; line skipped\n";
            ++skipped;
            continue;
        }
        out << *line << '\n';
    }
    return skipped;
}

}  // namespace

int PrintEvents(const fs::path& dataDir, const std::optional<std::string>& service,
                std::ostream& out) {
    return PrintEvents(dataDir, service, out, out);
}

int PrintEvents(const fs::path& dataDir, const std::optional<std::string>& service,
                std::ostream& out, std::ostream& err) {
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
    size_t skipped = 0;
    for (auto s : service_names::kOutboxServices) {
        if (service && *service != s) continue;
        fs::path file = Outbox::FileFor(dataDir, s);
        std::error_code ec;
        // The link itself is tested, not its target, so a dangling link still reaches PrintFile
        // instead of passing for a service without events.
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        any = true;
        skipped += PrintFile(file, s, out, err);
    }
    // An existing but empty file sets any, so nothing is printed for it; both cases return 0.
    if (!any) out << "no events recorded in " << (dataDir / "outbox").string() << '\n';
    return skipped > 0 ? 1 : 0;
}

}  // namespace platform

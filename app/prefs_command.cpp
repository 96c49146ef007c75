// prefs_command.cpp: `sniper prefs list | get KEY | set KEY TYPE VALUE`.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace app {

namespace {

// The last line throws std::bad_variant_access for a value that is neither int32_t, float nor
// string, so an alternative added to the variant needs its own branch here. fmt writes a float in
// the shortest form that reads back the same, so 0.1f prints as 0.1.
std::string Format(const platform::KeyValueStore::Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    return std::get<std::string>(v);
}

// The two number names are the words RunPrefsSet compares its type argument with, so a listed type
// can be handed back to it.
std::string_view TypeName(const platform::KeyValueStore::Value& v) {
    if (std::holds_alternative<int32_t>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

/// Tab, newline, carriage return and backslash escaped, so each entry stays one line of three
/// tab-separated columns whatever its key and value hold.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            // Escaping the backslash itself keeps the output reversible: a stored tab becomes \t,
            // while a stored backslash followed by t becomes \\t.
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

nlohmann::json JsonValue(const platform::KeyValueStore::Value& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
        // JSON has no NaN or infinity, and the library would dump them as null, so they go out as
        // strings; the entry's type still says float.
        if (std::isfinite(*f)) return *f;
        return std::isnan(*f) ? "nan" : (*f > 0 ? "inf" : "-inf");
    }
    return std::get<std::string>(v);
}

// Callers declare the log before the store, so the store is destroyed first and the log outlives
// it.
std::unique_ptr<platform::KeyValueStore> OpenStore(const GlobalOptions& global,
                                                   platform::Log& log) {
    log.AddStderrSink(platform::LogLevel::Warning);
    return platform::KeyValueStore::Open(global.dataDir, log);
}

}  // namespace

int RunPrefsList(const GlobalOptions& global, bool json) {
    platform::Log log;
    auto store = OpenStore(global, log);
    if (json) {
        // One entry per line. Bytes that are not UTF-8 (stored by other tools) cannot be JSON
        // text: they are replaced.
        std::string out = "[";
        for (auto& e : store->List()) {
            nlohmann::json entry{
                {"key", e.key}, {"type", TypeName(e.value)}, {"value", JsonValue(e.value)}};
            // Before the first entry, out holds just the opening bracket, so a size above 1 means
            // a comma is due. An empty store prints the two brackets on separate lines.
            out += (out.size() > 1 ? ",\n " : "\n ") +
                   entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        fmt::print("{}\n]\n", out);
        return 0;
    }
    for (auto& e : store->List())
        fmt::print("{}\t{}\t{}\n", Escape(e.key), TypeName(e.value), Escape(Format(e.value)));
    return 0;
}

int RunPrefsGet(const GlobalOptions& global, const std::string& key) {
    platform::Log log;
    auto store = OpenStore(global, log);
    for (auto& e : store->List())
        if (e.key == key) {
            // Unlike the list, the value goes out without Escape, so a string with newlines spans
            // several lines.
            fmt::print("{}\n", Format(e.value));
            return 0;
        }
    std::fprintf(stderr, "sniper: no stored value for key '%s'\n", key.c_str());
    return 1;
}

int RunPrefsSet(const GlobalOptions& global, const std::string& key, const std::string& type,
                const std::string& value) {
    platform::Log log;
    auto store = OpenStore(global, log);
    if (type == "int") {
        int32_t v = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // from_chars stops at the first character it cannot use, so p must have reached the end:
        // "12abc" parses as 12 and is refused. "2147483648" is refused through ec as out of range.
        if (ec != std::errc() || p != value.data() + value.size()) {
            std::fprintf(stderr, "sniper: '%s' is not a 32-bit whole number\n", value.c_str());
            return 2;
        }
        store->SetInt(key, v);
    } else if (type == "float") {
        float v = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || p != value.data() + value.size()) {
            std::fprintf(stderr, "sniper: '%s' is not a number\n", value.c_str());
            return 2;
        }
        store->SetFloat(key, v);
    } else {
        store->SetString(key, value);
    }
    // Status 1 means the save failed; status 2 above means the text did not parse, and then no
    // setter was called.
    if (!store->Save()) {
        std::fprintf(stderr, "sniper: the value was not stored: %s\n",
                     store->CommitError().c_str());
        return 1;
    }
    return 0;
}

}  // namespace app

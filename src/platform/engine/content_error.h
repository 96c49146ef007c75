// content_error.h: problems found in content files, each naming the file, object and field.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

struct ContentIssue {
    std::string file;
    std::string object;  // the object's id in the file, if any
    std::string field;   // "Component.field" or a top-level key, if any
    std::string message;
    /// "file: object 'x', field Y: message".
    std::string ToString() const;
};

/// Thrown where content is required to go on (a missing scene file, an unknown template).
class ContentError : public std::runtime_error {
public:
    explicit ContentError(ContentIssue issue)
        : std::runtime_error(issue.ToString()), issue_(std::move(issue)) {}
    const ContentIssue& issue() const { return issue_; }

private:
    ContentIssue issue_;
};

}  // namespace platform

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

/// Thrown where content is required to go on (a missing scene file, an unknown template, a
/// scenario with problems). Carries every problem found; what() lists them one per line.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(ContentIssue issue);
    /// `issues` must not be empty.
    explicit ContentError(std::vector<ContentIssue> issues);
    /// The first problem.
    const ContentIssue& issue() const { return issues_.front(); }
    /// Every problem, in the order found.
    const std::vector<ContentIssue>& issues() const { return issues_; }

private:
    std::vector<ContentIssue> issues_;
};

}  // namespace platform

/*
 * Turns a caught failure into text by rethrowing it, so that the catch clauses sort it by type; a
 * null pointer is answered first because std::rethrow_exception needs a real one.
 */
#include "platform/core/guarded_call.h"

namespace platform {

std::string ExceptionText(const std::exception_ptr& error) {
    if (!error) return "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text ? std::string(text) : std::string("unknown exception");
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace platform

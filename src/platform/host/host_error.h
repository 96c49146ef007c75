// host_error.h: the failure the Android host stand-ins throw, like the platform's exceptions.
#pragma once

#include <stdexcept>

namespace platform {

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform

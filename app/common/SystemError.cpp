/*
 * Wraps an errno value in std::system_error under the system category.
 */
#include "common/SystemError.h"

#include <cerrno>
#include <system_error>

void throwSystemError(int error)
{
    throw std::system_error(error ? error : EIO, std::system_category());
}

#pragma once

// Throws std::system_error for `error`, an errno value; 0 (a failure that set no errno) reads as EIO.
[[noreturn]] void throwSystemError(int error);

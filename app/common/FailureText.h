#pragma once

#include <QString>
#include <exception>

// A caught failure as the status line shows it: ReviewError's message, std::system_error's platform
// description, any other std::exception's what(), and `fallback` for anything else.
QString failureText(std::exception_ptr failure, const QString &fallback);

/*
 * Turns a captured exception into status-line text by rethrowing it and trying handlers from the
 * most specific down.
 */
#include "common/FailureText.h"

#include "common/ReviewError.h"

#include <system_error>

QString failureText(std::exception_ptr failure, const QString &fallback)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ReviewError &error) {
        // ReviewError derives from nothing, so it needs its own handler.
        return error.message;
    } catch (const std::system_error &error) {
        return QString::fromStdString(error.code().message());
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return fallback;
    }
}

#include "tools/JobErrors.h"

#include "common/FailureText.h"

JobFailure describeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError &) {
        return {true, {}};
    } catch (...) {
        return {false, failureText(std::current_exception(),
                                   QStringLiteral("The effect engine could not process this file."))};
    }
}

#pragma once

#include <QString>

// The one error case the reviewer sees as it is: `message` is exactly what the caller shows.
struct ReviewError {
    QString message;
};

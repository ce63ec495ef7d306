#pragma once

#include <QString>
#include <optional>

// The reviewer's name, kept with each new note: asked once and remembered in the user's settings
// (~/.config/Ostrivan/Ostrivan Media Viewer.conf). Empty when the reviewer chose to give none.
std::optional<QString> storedReviewerName();
void storeReviewerName(const QString &name);
void forgetReviewerName();
// What the question offers first: the account's full name, else its user name.
QString accountName();

#pragma once

#include "common/DialogProvider.h"

#include <functional>

class QWidget;

// The dialog seam as a controller gets it: the provider, and the window dialogs open over (none before the
// window is shown, when nothing may ask the reviewer anything).
class Dialogs {
public:
    Dialogs(DialogProvider &provider, std::function<QWidget *()> window)
        : provider(provider), windowOf(std::move(window))
    {
    }
    DialogProvider &provider;
    QWidget *window() const { return windowOf(); }

private:
    std::function<QWidget *()> windowOf;
};

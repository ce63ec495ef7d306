/*
 * Implements DialogProvider with real Qt dialogs. Each method returns at once and reports the
 * outcome later through its done callback, once the window-modal dialog finishes.
 */
#pragma once

#include "common/DialogProvider.h"

// The real dialogs: window-modal Qt dialogs opened with open().
class QtDialogProvider final : public DialogProvider {
public:
    void chooseOpenFile(QWidget *window, std::function<void(std::optional<QString>)> done) override;
    void chooseSaveFile(QWidget *window, const SaveRequest &request,
                        std::function<void(std::optional<QString>)> done) override;
    void showAlert(QWidget *window, const AlertRequest &request, std::function<void(AlertAnswer)> done) override;
    void askText(QWidget *window, const TextRequest &request, std::function<void(std::optional<QString>)> done) override;
};

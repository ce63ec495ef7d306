#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// An alert shown as a window-modal box. `buttons` are in order, the first being the default.
// With `choices`, a pop-up list (160 x 26) below the text offers them, `selectedChoice` chosen at first.
// With `fieldLabel`, a one-line text field so labelled comes below that, holding `fieldText` at first.
struct AlertRequest {
    QString message;
    QString informative;
    QStringList buttons{QStringLiteral("OK")};
    QStringList choices;
    int selectedChoice = 0;
    QString fieldLabel;
    QString fieldText;
};

// How an alert ended: the index of the button pressed (-1 when closed otherwise), the chosen pop-up item and
// the text field's text.
struct AlertAnswer {
    // Not an aggregate, so an answer written as {button, choice} leaves the field's text out without a warning.
    AlertAnswer(int button = -1, int choice = -1, QString fieldText = {})
        : button(button), choice(choice), fieldText(std::move(fieldText))
    {
    }
    int button;
    int choice;
    QString fieldText;
};

// A save panel proposing `proposedName`, restricted to `nameFilter` (e.g. "SubRip captions (*.srt)"), opening
// in `directory` (the panel's own choice when empty).
struct SaveRequest {
    QString proposedName;
    QString nameFilter;
    QString defaultSuffix;
    QString directory;
};

// A window-modal prompt for one line of text, with `text` filled in at first.
struct TextRequest {
    QString title;
    QString label;
    QString text;
};

// Every panel and alert the application shows goes through here, so tests can answer them.
// Completions run later, on the main thread, at most once; an empty completion is allowed.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;

    // Files only, one at a time; media files offered first, all files on request. Nothing when cancelled.
    virtual void chooseOpenFile(QWidget *window, std::function<void(std::optional<QString>)> done) = 0;
    virtual void chooseSaveFile(QWidget *window, const SaveRequest &request,
                                std::function<void(std::optional<QString>)> done) = 0;
    virtual void showAlert(QWidget *window, const AlertRequest &request, std::function<void(AlertAnswer)> done) = 0;
    // The text entered, or nothing when cancelled.
    virtual void askText(QWidget *window, const TextRequest &request, std::function<void(std::optional<QString>)> done) = 0;
};

#include "inspector/NoteField.h"

#include <QKeyEvent>
#include <algorithm>

NoteField::NoteField(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The plain text layout counts the document's height in shown lines, wrapped ones included.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    fitHeight();
}

QString NoteField::text() const
{
    if (!document()->isModified())
        return setWith;
    // toPlainText would also turn no-break spaces into plain ones.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void NoteField::setText(const QString &text)
{
    setWith = text;
    setPlainText(text);
    document()->setModified(false);
    moveCursor(QTextCursor::End); // an edit goes on where the note ends, as in a one-line field
}

void NoteField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ShiftModifier)
            insertPlainText(QStringLiteral("\n")); // a paragraph, not the soft break Qt makes of Shift+Return
        else
            emit returnPressed();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteField::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeight();
}

void NoteField::fitHeight()
{
    const int lines = std::clamp(int(document()->documentLayout()->documentSize().height()), 1, maxShownLines);
    const QMargins margins = contentsMargins() + viewportMargins();
    const int height = lines * fontMetrics().lineSpacing() + int(2 * document()->documentMargin()) + margins.top()
                       + margins.bottom();
    setFixedHeight(height);
}

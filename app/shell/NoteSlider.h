#pragma once

#include <QList>
#include <QSlider>
#include <QString>
#include <optional>

// A note's place on the position slider: its fraction of the length and its text.
struct SliderMark {
    double fraction = 0;
    QString text;
    std::optional<double> endFraction{}; // a range note: drawn as a bar to here

    friend bool operator==(const SliderMark &, const SliderMark &) = default;
};

// The position slider with a tick at each note (a bar for a range note): hovering a tick shows the note, a click on it asks for a
// jump there. Its accessible value is a time text ("1:05 of 3:20") rather than the raw 0..range value.
class NoteSlider : public QSlider {
    Q_OBJECT

public:
    explicit NoteSlider(QWidget *parent = nullptr);

    void setMarks(const QList<SliderMark> &marks);
    const QList<SliderMark> &marks() const { return markList; }
    void setValueText(const QString &text);
    const QString &valueText() const { return spokenValue; }
    // The tick under the x coordinate `x`, or -1.
    int markAt(int x) const;
    // Where the tick of `fraction` is drawn, in widget coordinates.
    int markX(double fraction) const;

signals:
    void markClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<SliderMark> markList;
    QString spokenValue;
};

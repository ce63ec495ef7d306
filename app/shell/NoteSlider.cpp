/*
 * A horizontal position slider that draws note marks, as ticks for single times and as bars for
 * ranges. Each mark is placed by a 0..1 fraction that markX maps onto the groove. markAt finds the
 * nearest mark within a few pixels. Clicks and tooltips use it: a left click on a mark emits
 * markClicked instead of moving the handle, and hovering shows the mark's text. An accessibility
 * factory, installed once, makes screen readers read the text from setValueText instead of the raw
 * number.
 */
#include "shell/NoteSlider.h"

#include "common/Colours.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int markReach = 4; // pixels either side of a tick that still count as on it

// Qt's own slider interface reports the raw value; this one reads out the time text instead.
class NoteSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NoteSliderAccessible(NoteSlider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override
    {
        // The value is spoken as the text last given to setValueText, not as the slider's integer.
        if (t == QAccessible::Value)
            return slider()->valueText();
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &v) override { slider()->setValue(v.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    NoteSlider *slider() const { return static_cast<NoteSlider *>(widget()); }
};

// Returning null for any other class leaves those objects to Qt's default interfaces.
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("NoteSlider") && object && object->isWidgetType())
        return new NoteSliderAccessible(static_cast<NoteSlider *>(object));
    return nullptr;
}

} // namespace

NoteSlider::NoteSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    // The function-local static installs the factory once per process, when the first NoteSlider
    // is built.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFor);
        return true;
    }();
    (void)installed;
    setMouseTracking(true);
}

void NoteSlider::setMarks(const QList<SliderMark> &marks)
{
    // An identical list causes no repaint.
    if (marks == markList)
        return;
    markList = marks;
    update();
}

void NoteSlider::setValueText(const QString &text)
{
    // Unchanged text sends no accessibility event, so the 200 ms refresh does not repeat it to
    // screen readers.
    if (text == spokenValue)
        return;
    spokenValue = text;
    QAccessibleValueChangeEvent change(this, text);
    QAccessible::updateAccessibility(&change);
}

int NoteSlider::markX(double fraction) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels over the groove minus one handle width. Example: groove left 0,
    // width 200, handle 20 gives a span of 180, so fraction 0.5 lands at 10 + 90 = 100. Fractions
    // outside 0..1 are clamped to the ends.
    const int span = groove.width() - handle.width();
    return groove.left() + handle.width() / 2 + int(std::clamp(fraction, 0.0, 1.0) * span + 0.5);
}

int NoteSlider::markAt(int x) const
{
    int best = -1;
    // Starting one past markReach admits only marks within 4 px. With the strict comparison, the
    // earlier mark wins a tie. The result is -1 when no mark is near.
    int bestDistance = markReach + 1;
    for (int i = 0; i < markList.size(); ++i) {
        const int distance = std::abs(markX(markList[i].fraction) - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void NoteSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (markList.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(isEnabled() ? colours::accent : colours::mutedText, 2));
    // Ticks run from 8 to 4 px above the middle, mirrored the same distance below it.
    const int top = height() / 2 - 8;
    const int bottom = height() / 2 - 4;
    for (const SliderMark &mark : markList) {
        const int x = markX(mark.fraction);
        if (mark.endFraction) {
            // A range: a bar above and below the groove from its in point to its out point.
            const int right = std::max(markX(*mark.endFraction), x + 2);
            const QColor colour = painter.pen().color();
            painter.fillRect(QRect(QPoint(x, top), QPoint(right, bottom)), colour);
            painter.fillRect(QRect(QPoint(x, height() - bottom), QPoint(right, height() - top)), colour);
            continue;
        }
        painter.drawLine(x, top, x, bottom);
        painter.drawLine(x, height() - top, x, height() - bottom);
    }
}

void NoteSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A click on a mark never reaches QSlider, so it does not move the handle or seek. All
        // other presses go to the slider as usual.
        if (const int index = markAt(int(event->position().x())); index >= 0) {
            event->accept();
            emit markClicked(index);
            return;
        }
    }
    QSlider::mousePressEvent(event);
}

bool NoteSlider::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const int index = markAt(help->pos().x()); index >= 0)
            QToolTip::showText(help->globalPos(), markList[index].text, this);
        else
            QToolTip::hideText();
        // The tooltip event is always consumed, and the tip is hidden when the pointer is not over
        // a mark.
        return true;
    }
    return QSlider::event(event);
}

#include "shell/DarkAppearance.h"
#include "common/Colours.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Fusion's own focus hints are faint on a dark palette and missing on sliders and tables, so one focus frame
// follows the keyboard focus and this style draws it as a ring in a colour used nowhere else.
class FocusRingStyle final : public QProxyStyle {
public:
    FocusRingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element != CE_FocusFrame) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(colours::focusRing, ringWidth));
        painter->setBrush(Qt::NoBrush);
        const qreal inset = ringWidth / 2.0 + 0.5;
        painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset), 4, 4);
        painter->restore();
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // The frame reaches a little outside the widget and, stacked above it, a little into it, so a widget at
        // its parent's edge (where the outer part is cut off) still shows the whole ring.
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask && widget) {
            if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData)) {
                const int band = ringWidth + 2;
                mask->region = QRegion(widget->rect()) - QRegion(widget->rect().adjusted(band, band, -band, -band));
            }
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    static constexpr int ringWidth = 3;
};

void followFocus(QWidget *, QWidget *now)
{
    static QPointer<QFocusFrame> frame; // lives under the focused widget's parent
    if (!now) {
        if (frame)
            frame->setWidget(nullptr);
        return;
    }
    if (!frame)
        frame = new QFocusFrame(now);
    frame->setWidget(now);
}

} // namespace

void applyDarkAppearance()
{
    QApplication::setStyle(new FocusRingStyle);
    QPalette p;
    using namespace colours;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternateBase);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, placeholder);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    QApplication::setPalette(p);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &followFocus);
}

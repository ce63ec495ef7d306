#include "inspector/LabelledPopUp.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

constexpr char labelledProperty[] = "ovAnnouncedByLabel";

// Qt's QAccessibleComboBox is private, so this covers what a screen reader asks of a closed pop-up: its role,
// label, current item, and the actions to open it or give it the focus.
class LabelledPopUpAccessible final : public QAccessibleWidget {
public:
    explicit LabelledPopUpAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return popUp()->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction())
            popUp()->showPopup();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QComboBox *popUp() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *labelledPopUpFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QComboBox") && object && object->property(labelledProperty).toBool())
        return new LabelledPopUpAccessible(static_cast<QComboBox *>(object));
    return nullptr;
}

} // namespace

void announceByLabel(QComboBox *popUp)
{
    static const bool installed = [] {
        QAccessible::installFactory(labelledPopUpFactory);
        return true;
    }();
    Q_UNUSED(installed);
    popUp->setProperty(labelledProperty, true);
}

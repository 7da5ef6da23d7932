// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "fonts.h"

#include <optional>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {
namespace {

bool isFocusMove(const QKeyEvent& key)
{
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    const Qt::KeyboardModifiers others =
        key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return tab && others == Qt::NoModifier;
}

bool isControlTab(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Tab &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Hands Tab and Shift+Tab to the box's parent, where the widget's own handling of the two keys
// moves the focus along the window's chain from the box; Ctrl+Tab reaches the box as a plain
// Tab, which it types.
class TabLeavesBox : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QWidget*>(watched);
        if (m_passingOn || event->type() != QEvent::KeyPress || !box || !box->parentWidget())
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (isFocusMove(key)) {
            QKeyEvent moveOn(QEvent::KeyPress, key.key(), key.modifiers());
            QCoreApplication::sendEvent(box->parentWidget(), &moveOn);
            return true;
        }
        if (isControlTab(key)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            m_passingOn = true;
            QCoreApplication::sendEvent(box, &tab);
            m_passingOn = false;
            return true;
        }
        return false;
    }

private:
    bool m_passingOn = false;
};

// A label draws inside its contents less its margin. A framed label without an indent of its
// own keeps half an 'x' from the frame on its aligned side; the room kept here is a whole 'x'
// across, as the label's own size hint counts it, so that the text also clears the far side.
bool labelCaptionFits(const QLabel& label, const QFont& font)
{
    const QFontMetrics metrics(font, &label);
    const int margin = label.margin();
    QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = metrics.horizontalAdvance(QLatin1Char('x')) - 2 * margin;
    if (indent > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            area.setWidth(area.width() - indent);
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            area.setHeight(area.height() - indent);
    }
    const int flags = int(align) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(area, flags, label.text());
    return needed.width() <= area.width() && needed.height() <= area.height();
}

// A button draws its caption centred in the contents rectangle of its style.
bool pushButtonCaptionFits(const QPushButton& button, const QFont& font)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button.isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect area =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QRect needed =
        QFontMetrics(font, &button)
            .boundingRect(area, Qt::AlignCenter | Qt::TextShowMnemonic, button.text());
    return needed.width() <= area.width() && needed.height() <= area.height();
}

// A check box draws its caption beside the indicator, in the contents rectangle of its style,
// as large as the style counts a caption to be.
bool checkBoxCaptionFits(const QCheckBox& box, const QFont& font)
{
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect area = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
    const QSize needed = box.style()
                             ->itemTextRect(QFontMetrics(font, &box), QRect(), Qt::TextShowMnemonic,
                                            false, box.text())
                             .size();
    return needed.width() <= area.width() && needed.height() <= area.height();
}

bool captionFits(const QWidget& control, const QFont& font)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text().isEmpty() || labelCaptionFits(*label, font);
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return button->text().isEmpty() || pushButtonCaptionFits(*button, font);
    if (const auto* box = qobject_cast<const QCheckBox*>(&control))
        return box->text().isEmpty() || checkBoxCaptionFits(*box, font);
    return true;
}

// What a fit depends on besides the font: the caption, the size, and how a label lays it out.
struct CaptionShape
{
    QString caption;
    QSize size;
    int layout = 0;
    int frame = 0;
    int margin = 0;
    int indent = 0;

    bool operator==(const CaptionShape&) const = default;
};

CaptionShape shapeOf(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return {label->text(),
                label->size(),
                int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                label->frameWidth(),
                label->margin(),
                label->indent()};
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return {button->text(), button->size()};
    return {};
}

bool showsCaption(const QWidget& control)
{
    return qobject_cast<const QLabel*>(&control) || qobject_cast<const QPushButton*>(&control) ||
           qobject_cast<const QCheckBox*>(&control);
}

// Puts the wanted font on the control, fitted to its caption, again whenever what that depends
// on changes. A caption or a layout set directly is seen at the latest when the control is next
// painted, before the painting reads the font.
class LookKeeper : public QObject
{
public:
    explicit LookKeeper(QWidget& control)
        : QObject(&control), m_control(control), m_wanted(windowDefaultFont(&control))
    {
        control.installEventFilter(this);
        fit();
    }

    void followWindowFont()
    {
        if (!m_followsWindowFont)
            return;
        m_wanted = windowDefaultFont(&m_control);
        fit();
    }

    void fit()
    {
        m_fitted = shapeOf(m_control);
        const QFont fitted =
            showsCaption(m_control)
                ? fittedFont(m_wanted,
                             [this](const QFont& font) { return captionFits(m_control, font); })
                : m_wanted;
        if (fitted == m_control.font() && fitted.resolveMask() == m_control.font().resolveMask())
            return;
        m_fitting = true;
        m_control.setFont(fitted);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
            if (!m_fitting) {
                m_wanted = m_control.font();
                m_followsWindowFont = false;
                fit();
            }
            break;
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            fit();
            break;
        case QEvent::Resize:
        case QEvent::ContentsRectChange:
        case QEvent::Paint:
            if (!(shapeOf(m_control) == m_fitted))
                fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& m_control;
    QFont m_wanted;
    bool m_followsWindowFont = true;
    CaptionShape m_fitted;
    bool m_fitting = false;
};

// A choice list with a name of its own: the name, the choice as value and as the text a reader
// reads (it can't be edited or selected), and the list of choices as its one child, opened by
// its press or menu action.
class NamedChoiceList : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit NamedChoiceList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return list()->accessibleName();
        case QAccessible::Value:
            return list()->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.expandable = true;
        shown.expanded = list()->view()->isVisible();
        return shown;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return list()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(list()->currentText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

const char* const namedChoiceProperty = "platform_namedChoiceList";

QAccessibleInterface* namedChoiceListFactory(const QString&, QObject* object)
{
    auto* list = qobject_cast<QComboBox*>(object);
    if (list && !list->isEditable() && list->property(namedChoiceProperty).toBool())
        return new NamedChoiceList(list);
    return nullptr;
}

const char* const keeperProperty = "platform_lookKeeper";
const char* const firstControlProperty = "platform_firstControl";

LookKeeper* keeperOf(const QWidget& control)
{
    return static_cast<LookKeeper*>(control.property(keeperProperty).value<QObject*>());
}

// Tells every kept control of a change of the window's default font. Qt tells the windows
// alone, which pass it on only to the controls without a font of their own.
class WindowFontWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationFontChange &&
            watched == QCoreApplication::instance()) {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (LookKeeper* keeper = keeperOf(*widget))
                    keeper->followWindowFont();
            }
        }
        return false;
    }
};

} // namespace

void keepLook(QWidget* control)
{
    static const bool watching = [] {
        QCoreApplication::instance()->installEventFilter(
            new WindowFontWatcher(QCoreApplication::instance()));
        return true;
    }();
    Q_UNUSED(watching);
    if (keeperOf(*control))
        return;
    control->setProperty(keeperProperty, QVariant::fromValue<QObject*>(new LookKeeper(*control)));
}

QFont frameCaptionFont()
{
    return designFont(msSansSerif(), 9.75, true);
}

QFont windowDefaultFont(const QWidget* control)
{
    QFont font = QApplication::font(control);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QLabel* makeLabel(const QString& name, const QString& caption, const QRect& geometry,
                  QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return place(label, name, geometry);
}

QColor designTextColour()
{
    return Qt::black;
}

void showAsValueBox(QLabel* label, const QColor& background)
{
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, designTextColour());
    label->setPalette(palette);
}

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry,
                        QWidget* parent)
{
    return place(new QPushButton(caption, parent), name, geometry);
}

void nameByLabel(QLabel* label, QWidget* box, const QString& accessibleName)
{
    label->setBuddy(box);
    box->setAccessibleName(accessibleName);
}

void nameByLabel(QLabel* label, QWidget* box)
{
    nameByLabel(label, box, label->text());
}

void nameChoiceList(QComboBox* list, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedChoiceListFactory);
        return true;
    }();
    Q_UNUSED(installed);
    list->setProperty(namedChoiceProperty, true);
    list->setAccessibleName(name);
    // Qt makes a control's interface once, maybe while the list was being built; one made
    // before the list had its name is replaced.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(list);
    if (made && !dynamic_cast<NamedChoiceList*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        QAccessible::queryAccessibleInterface(list);
    }
}

void showValue(QLabel* label, const QString& value)
{
    label->setText(value);
    label->setAccessibleDescription(value);
    if (LookKeeper* keeper = keeperOf(*label))
        keeper->fit();
}

void setFirstControl(QWidget* panel, QWidget* control)
{
    panel->setProperty(firstControlProperty, QVariant::fromValue<QObject*>(control));
}

QWidget* firstControl(const QWidget* panel)
{
    return qobject_cast<QWidget*>(panel->property(firstControlProperty).value<QObject*>());
}

void focusControl(QWidget* control)
{
    control->setFocus(Qt::OtherFocusReason);
    for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(holder))
            area->ensureWidgetVisible(control);
    }
}

void setTabChain(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QList<QKeySequence> standardKeys(QKeySequence::StandardKey command,
                                 const QList<QKeySequence>& usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    for (const QKeySequence& key : usual) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

void letTabLeave(QWidget* box)
{
    box->installEventFilter(new TabLeavesBox(box));
}

} // namespace platform

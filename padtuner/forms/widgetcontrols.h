#pragma once
// The touch-pad tool's controls on widgets: the tool's logic reads and sets
// items, texts and flags through these, the user sees the widgets.
#include "padtuner/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>

class QComboBox;
class QListWidget;
class QWidget;

namespace padtuner {

// The captions that name a file (the configuration in use, the object
// page's panels): the path whole while it fits the room the control has,
// else cut in its middle, with the whole path as the control's tip. Such a
// control never takes more room for the path than the screen has, so a long
// installation or project folder does not widen the window past it.
//
// A panel: its width follows its contents, never the path.
class PathPanel : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QString m_path;
};

// A label placed by hand: it grows with the path, as any caption does, as
// far as its window can grow on the screen.
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setPath(const QString& path);
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// A label, button, panel or text: caption and flags. "visible" is the
// control's own flag (not hidden), whether or not its page is on screen.
class WidgetControl : public Control {
public:
    explicit WidgetControl(QWidget* widget) : m_widget(widget) {}
    QString name() const override;
    void setVisible(bool on) override;
    [[nodiscard]] bool visible() const override;
    void setEnabled(bool on) override;
    [[nodiscard]] bool enabled() const override;
    void setCaption(const QString& text) override;
    QString caption() const override;
    QWidget* widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

// An editable combo box. Programmatic changes send no signal, so the
// option events run only for what the user does.
class WidgetCombo : public ComboControl {
public:
    explicit WidgetCombo(QComboBox* box) : m_box(box) {}
    QString name() const override;
    void setVisible(bool on) override;
    [[nodiscard]] bool visible() const override;
    void setEnabled(bool on) override;
    [[nodiscard]] bool enabled() const override;
    void setCaption(const QString& text) override;
    QString caption() const override;
    void clearItems() override;
    void addItem(const QString& text) override;
    void addItems(const QStringList& texts) override;
    int itemCount() const override;
    QString itemText(int i) const override;
    int itemIndex() const override;
    QComboBox* box() const { return m_box; }

private:
    QPointer<QComboBox> m_box;
};

class WidgetList : public ListControl {
public:
    explicit WidgetList(QListWidget* list) : m_list(list) {}
    QString name() const override;
    void setVisible(bool on) override;
    [[nodiscard]] bool visible() const override;
    void setEnabled(bool on) override;
    [[nodiscard]] bool enabled() const override;
    void setCaption(const QString&) override {}
    QString caption() const override { return QString(); }
    void clearItems() override;
    void addItem(const QString& text) override;
    int itemCount() const override;
    QString itemText(int i) const override;
    void setItemIndex(int i) override;
    int itemIndex() const override;
    void setSelected(int i, bool on) override;
    [[nodiscard]] bool isSelected(int i) const override;

private:
    QPointer<QListWidget> m_list;
};

} // namespace padtuner

#pragma once
#include "shared/prompter.h"

#include <QPointer>
#include <QWidget>

namespace korvan {

// The real dialogs, on the active window.
class QtPrompter : public Prompter {
public:
    Button messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons) override;
    Button messageDialog(Icon icon, const QString& text, Buttons buttons) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
    QString inputText(const QString& caption, const QString& label, const QString& text, bool* ok) override;
    [[nodiscard]] bool choosePrinter(QPrinter& printer) override;
    [[nodiscard]] bool chooseFont(QFont& font) override;
    [[nodiscard]] bool chooseColor(QColor& color) override;

    static QtPrompter& instance();
};

// While one lives, the boxes and dialogs belong to its window (when that is
// shown) rather than to the active window: a command of a window that stays
// on top shows its refusal in front of that window, where a box of the
// window the user clicked in would sit behind it.
class BoxOwner {
public:
    explicit BoxOwner(QWidget* window);
    ~BoxOwner();
    BoxOwner(const BoxOwner&) = delete;
    BoxOwner& operator=(const BoxOwner&) = delete;

private:
    QPointer<QWidget> m_previous;
};

} // namespace korvan

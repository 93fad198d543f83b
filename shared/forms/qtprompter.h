#pragma once
#include "shared/prompter.h"

class QWidget;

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
    bool choosePrinter(QPrinter& printer) override;
    bool chooseFont(QFont& font) override;
    bool chooseColor(QColor& color) override;

    static QtPrompter& instance();
};

} // namespace korvan

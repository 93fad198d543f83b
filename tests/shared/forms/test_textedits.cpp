// The programs' text edits and a clipboard that holds no data: an X
// clipboard that nobody owns shows as data without a single format, which
// the text control of Qt 6.4 reads past the end of. Every paste path leaves
// the text as it was; real text on the clipboard still pastes. The line
// edits of the programs (plain QLineEdit, which reads only the clipboard's
// text) take the same paths.
#include "shared/forms/textedits.h"

#include "support/testmain.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An empty clipboard as the X server shows it: data without formats.
void clipboardWithoutFormats()
{
    QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Clipboard);
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Selection);
}

struct Edit {
    QWidget* widget;
    std::function<QString()> text;
    std::function<void()> paste;
    std::function<QMenu*()> contextMenu;
    QWidget* viewport;
    std::function<void()> toEnd;
};

Edit makeEdit(const QString& kind, QWidget* parent)
{
    if (kind == QLatin1String("QLineEdit")) {
        auto* e = new QLineEdit(QStringLiteral("keep"), parent);
        return {e, [e] { return e->text(); }, [e] { e->paste(); }, [e] { return e->createStandardContextMenu(); }, e,
            [e] { e->end(false); }};
    }
    if (kind == QLatin1String("TextEdit")) {
        auto* e = new korvan::TextEdit(parent);
        e->setAcceptRichText(false);
        e->setPlainText(QStringLiteral("keep"));
        return {e, [e] { return e->toPlainText(); }, [e] { e->paste(); },
            [e] { return e->createStandardContextMenu(); }, e->viewport(), [e] { e->moveCursor(QTextCursor::End); }};
    }
    auto* e = new korvan::PlainTextEdit(parent);
    e->setPlainText(QStringLiteral("keep"));
    return {e, [e] { return e->toPlainText(); }, [e] { e->paste(); },
        [e] { return e->createStandardContextMenu(); }, e->viewport(), [e] { e->moveCursor(QTextCursor::End); }};
}

QAction* pasteAction(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
            return a;
    return nullptr;
}

} // namespace

class TextEditsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyClipboardPastesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("rich text edit") << QStringLiteral("TextEdit");
        QTest::newRow("plain text edit") << QStringLiteral("PlainTextEdit");
        QTest::newRow("line edit") << QStringLiteral("QLineEdit");
    }
    void emptyClipboardPastesNothing()
    {
        QFETCH(QString, kind);
        QWidget window;
        Edit e = makeEdit(kind, &window);
        window.show();
        e.widget->setFocus();
        clipboardWithoutFormats();

        e.paste();
        QTest::keyClick(e.widget, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e.widget, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::mouseClick(e.viewport, Qt::MiddleButton, {}, QPoint(5, 5));
        std::unique_ptr<QMenu> menu(e.contextMenu());
        QAction* paste = pasteAction(menu.get());
        QVERIFY(paste);
        QVERIFY(!paste->isEnabled());
        paste->trigger();
        QCOMPARE(e.text(), QStringLiteral("keep"));

        // Text on the clipboard pastes as before.
        QGuiApplication::clipboard()->setText(QStringLiteral("+"));
        e.toEnd();
        e.paste();
        QTest::keyClick(e.widget, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.text(), QStringLiteral("keep++"));
    }
};

KORVAN_TEST_MAIN(TextEditsTest)
#include "test_textedits.moc"

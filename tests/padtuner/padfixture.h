#pragma once
// Configuration fixtures for the touch-pad tool's tests: tree text written
// with one leading blank per level (turned into tabs), and a tool over a
// MemoryView with a body loaded from such text.
#include "support/memoryview.h"
#include "padtuner/touchpadtool.h"

#include "support/scriptedprompter.h"
#include "support/testmain.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace padtuner::test {

// " " per level at the start of each line becomes a tab; lines end in CR LF.
inline QByteArray cfgBytes(const QString& text)
{
    QByteArray out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        int depth = 0;
        while (depth < line.size() && line.at(depth) == QLatin1Char(' '))
            ++depth;
        out += QByteArray(depth, '\t') + line.mid(depth).toLatin1() + "\r\n";
    }
    return out;
}

// A configuration with one series holding the given bodies (each body text
// at depth 3 and below) and the record node.
inline QByteArray cfgWithBodies(const QString& bodies, const QString& last = QStringLiteral("defaultk04spi.cfg"),
    const QString& function = QStringLiteral("2"))
{
    return cfgBytes(QStringLiteral("touch pad configuration\n series\n  KP04SPI\n") + bodies
        + QStringLiteral("\n record\n  last configuration\n   ") + last + QStringLiteral("\n  function number\n   ")
        + function + QLatin1Char('\n'));
}

// The tool over a MemoryView with a scripted prompter.
struct ToolFixture {
    explicit ToolFixture(const BuildProfile& profile = BuildProfile::kp04spi())
        : tool(profile, view, prompter)
    {
        tool.formCreate();
    }
    // Loads the configuration text into selecttree and finds its body.
    bool loadBodies(const QString& bodies)
    {
        KORVAN_EXPECT(tool.st.selecttree.fromBytes(cfgWithBodies(bodies)));
        return tool.findselectedbody();
    }
    // Marks options shown and builds their controls (no loader runs without a body).
    void build(std::initializer_list<int> options)
    {
        for (int n : options)
            tool.st.optionshown[n] = QStringLiteral("true");
        for (int n : options)
            tool.buildoption(n);
    }
    QStringList items(const QString& box) const
    {
        MemoryControl* c = view.made(box);
        return c ? c->items() : QStringList{QStringLiteral("<no box>")};
    }
    QString text(const QString& box) const
    {
        MemoryControl* c = view.made(box);
        return c ? c->text() : QStringLiteral("<no box>");
    }
    bool visible(const QString& name) const
    {
        MemoryControl* c = view.made(name);
        return c && c->visible();
    }
    QStringList messages() const { return prompter.texts(); }

    MemoryView view;
    korvan::ScriptedPrompter prompter;
    TouchpadTool tool;
};

} // namespace padtuner::test

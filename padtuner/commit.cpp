// Save-time validation: the option boxes are editable, so before a save every
// shown box's text is looked up in its option's items and the index found
// is encoded again; the per-key values of every key likewise, and the
// all-keys pass copies the present key's values to every key.
#include "padtuner/touchpadtool.h"

namespace padtuner {

int TouchpadTool::validate(const QString& name)
{
    const Validator* v = m_profile.validator(name);
    if (!v)
        return -1;
    // A per-key column has a box for each of the eight keys of the group
    // on show: key k is in box k mod 8.
    ComboControl* box = v->perKey ? combo(columnBoxName(v->box, st.keypointer % kKeyRows)) : combo(v->box);
    const QString text = box ? box->text() : QString();
    const QStringList& list = st.*(v->list);
    const int bound = st.*(v->limit) + v->adjust;
    // Only the items that the current load made count: the lists keep
    // entries of earlier loads past them, and the ranges reach past the
    // lists, where an empty text must not pass as an item.
    const int made = box ? box->itemCount() : 0;
    for (int i = 0; i <= bound && i < made && i < list.size(); ++i)
        if (list.at(i) == text)
            return i;
    m_prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("error"), v->message, korvan::Prompter::Ok);
    return -1;
}

int TouchpadTool::commitoptions()
{
    int result = 1;
    for (const CommitStep& step : *m_profile.commitSteps) {
        if (!isShown(step.option) || result != 1)
            continue;
        const int v = validate(step.validator);
        if (v < 0)
            result = 0;
        else if (step.type < 0)
            setmaxkeynumber(v);
        else {
            encodeoption(v, step.section, QStringLiteral("data"), step.type);
            forcekeytypereset();
        }
    }
    st.saveok = result;
    return result;
}

int TouchpadTool::commitkeyvalues()
{
    int result = 1;
    const int saved = st.keypointer;
    for (const CommitStep& block : *m_profile.keyBlocks) {
        const Validator* check = m_profile.validator(block.validator);
        if (check && isShown(block.option) && result == 1) {
            const int v = validate(block.validator);
            if (v < 0) {
                result = 0;
            } else {
                encodekeyoption(v, block.section, QStringLiteral("data"), block.type);
                // The boxes hold the keys of the group on show (the data
                // line written); each key of it that exists is checked once.
                const int group = st.keynumberpointer / kKeyRows * kKeyRows;
                for (int k = group; k <= st.maxkeynumbervalue && k < group + kKeyRows; ++k) {
                    if (k % kKeyRows == saved % kKeyRows || !combo(columnBoxName(check->box, k % kKeyRows)))
                        continue;
                    st.keypointer = k;
                    const int kv = validate(block.validator);
                    if (kv < 0)
                        result = 0;   // every failing key is reported
                    else
                        encodekeyoption(kv, block.section, QStringLiteral("data"), block.type);
                }
            }
        }
        st.keypointer = saved;
    }
    if (m_profile.keyPassesSetSaveok)
        st.saveok = result;
    return result;
}

int TouchpadTool::copykeytoall()
{
    int result = 1;
    const int saved = st.keypointer;
    for (const CommitStep& block : *m_profile.keyBlocks) {
        if (isShown(block.option) && result == 1) {
            const int v = validate(block.validator);
            if (v < 0) {
                result = 0;
            } else {
                encodekeyoption(v, block.section, QStringLiteral("data"), block.type);
                for (int k = 0; k <= st.maxkeynumbervalue; ++k) {
                    if (k == saved)
                        continue;
                    st.keynumberpointer = k;
                    st.keypointer = k;
                    encodekeyoption(v, block.section, QStringLiteral("data"), block.type);
                }
                // The boxes show the copied values.
                if (block.reloadOption >= 0)
                    loadoption(block.reloadOption);
            }
        }
        st.keynumberpointer = saved;
        st.keypointer = saved;
    }
    if (m_profile.keyPassesSetSaveok)
        st.saveok = result;
    return result;
}

} // namespace padtuner

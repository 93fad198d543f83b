#pragma once
// The touch-pad tool's commands as data: which encoder each option box
// runs when an item is picked, what each save-time validator compares, the
// order of the commit passes and the rows that a key change shows again.
// One set per build; the code that runs them is shared.
#include "padtuner/padstate.h"

#include <QList>
#include <QString>

namespace padtuner {

// What picking an item in a single option box does.
struct BoxEvent {
    enum Kind {
        Nothing,       // the box writes nothing
        MaxKeyNumber,  // setmaxkeynumber(i)
        Option,        // encodeoption(i, section, "data", type)
        KeyOption,     // encodekeyoption(i, section, "data", type) for keypointer
    };
    QString box;
    Kind kind = Nothing;
    QString section;
    int type = 0;
    bool enablesEnhanceButton = false;   // before anything else, whatever i is
};

// A per-key column: a change moves the key pointer and, with an item
// picked, writes key k; entering a box moves the pointer only.
struct ColumnEvent {
    QString column;
    QString section;   // empty: a change writes nothing
    int type = 0;
    bool hasEnter = true;
};

// A save-time validator: the text of its box compared with the entries
// 0 .. (limit + adjust) of its list.
struct Validator {
    QString name;
    QString box;                  // the box, or for a per-key one its column
    bool perKey = false;
    QStringList PadState::*list = nullptr;
    int PadState::*limit = nullptr;
    int adjust = 0;
    QString message;
};

// A step of commitoptions or a block of commitkeyvalues / copykeytoall.
struct CommitStep {
    int option = 0;               // runs only while this option is shown
    QString validator;
    QString section;
    int type = 0;                 // -1: setmaxkeynumber(v)
    int reloadOption = -1;        // copykeytoall: the loader run after the block
};

// A row of showkeyoptions: option, section and decoder type.
struct KeyRow {
    int option = 0;
    QString section;
    int type = 0;
};

const QList<BoxEvent>& kp04BoxEvents();
const QList<ColumnEvent>& kp04ColumnEvents();
const QList<Validator>& kp04Validators();
const QList<CommitStep>& kp04CommitSteps();
const QList<CommitStep>& kp04KeyBlocks();
const QList<KeyRow>& kp04KeyRows();

// The kp01 build's: the output type in a section of its own, no key limit,
// the key type called the key suppression.
const QList<BoxEvent>& kp01BoxEvents();
const QList<Validator>& kp01Validators();
const QList<CommitStep>& kp01CommitSteps();

} // namespace padtuner

#pragma once
// The target-emulation windows created at start-up: the 72-key matrix, the
// ICE LCD window (its own header) and the LCD graph. The key matrix and the
// graph get their behaviour with the key-matrix and LCD graph work.
#include "emudesk/targetemu/forms/tpmainlcd.h"

#include <QWidget>

namespace emudesk {

class TKeyPad : public QWidget {
    Q_OBJECT
public:
    explicit TKeyPad(QWidget* parent = nullptr);
};

class Tplcddisplay : public QWidget {
    Q_OBJECT
public:
    explicit Tplcddisplay(QWidget* parent = nullptr);
};

} // namespace emudesk

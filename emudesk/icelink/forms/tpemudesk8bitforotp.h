#pragma once
// The OTP transfer window ("pemudesk8bitforotp"): the image of the 8-bit
// body's OTP area as it was built, and over it the same image as reloaded
// from "otptemp.dat", which the 8-bit download sends and the compare reads.
// Hidden until "View for otp transfer file" shows it; no commands.
#include <QStringList>
#include <QWidget>

class QListWidget;
class QStackedWidget;

namespace emudesk {

class Tpemudesk8bitforotp : public QWidget {
    Q_OBJECT
public:
    explicit Tpemudesk8bitforotp(QWidget* parent = nullptr);

    QListWidget* body8bitotplistbox() const { return m_body8bitotplistbox; }
    QListWidget* otpdownloadwritebox() const { return m_otpdownloadwritebox; }
    QStringList otpdownloadlines() const;

private:
    QStackedWidget* m_place;
    QListWidget* m_body8bitotplistbox;
    QListWidget* m_otpdownloadwritebox;
};

} // namespace emudesk

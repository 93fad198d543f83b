#pragma once
// What emudesk's start-up shows that the Assembler command shows too: the
// warning texts on the selected chip's keys and the default version record.
#include "shared/prompter.h"

#include <QString>
#include <QStringList>

namespace emudesk {

// Warning texts of the start-up.
namespace startuptext {
inline const QString kLoadedFileNotFound = QStringLiteral("\n loaded file not found.\n please confirm.\n");
inline const QString kEmbeddedFileNotFound = QStringLiteral("\n embedded file not found.\n please confirm.\n");
inline const QString kKeyValueCaption = QStringLiteral("key value error");
inline const QString kNoChipCaption = korvan::prompts::kNoChipCaption;
QString notANumber(const QString& path, const QString& key, const QString& value);
QString noChipSelected(const QString& path);
inline const QString kNoChipRemedy = QStringLiteral("please select a chip in rigdesk.");
} // namespace startuptext

// The version record the read-back texts start with.
QStringList defaultVersionRecord();

} // namespace emudesk
